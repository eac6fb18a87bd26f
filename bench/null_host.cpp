#include "bench/null_host.h"

#include <array>
#include <cstring>

#include "host/host_api.h"
#include "peds/weapon_list.h"

namespace bench {
namespace {

// Answers are found by the low bits of the native's hash: a direct-mapped
// table, checked to be free of collisions when it is built.
constexpr std::size_t kTableBits = 9;
struct Slot {
    std::uint64_t hash = 0;
    std::uint64_t value = 0;
    std::uint8_t special = 0;
};
std::array<Slot, std::size_t{1} << kTableBits> table;

enum Special : std::uint8_t {
    kPlain = 0,
    kItemAtIndex,
    kPedOfItem,
    kWeaponQuery,
    kAmmoTest,
    kRatioTerm,
    kCodeQuery,
};

constexpr int kMaxPeds = 1024;
std::array<std::uint32_t, kMaxPeds> pedWeapon{};
std::array<std::uint8_t, kMaxPeds> pedBursts{};

std::uint64_t pendingHash = 0;
std::uint64_t firstWord = 0;
std::uint64_t secondWord = 0;
int pushed = 0;
std::array<std::uint64_t, 3> result{};

std::vector<RecordedCall>* recording = nullptr;
RecordedCall current{};
std::uint64_t scratch = 0;

std::size_t slotOf(std::uint64_t hash) {
    return (hash ^ (hash >> 29)) & ((std::size_t{1} << kTableBits) - 1);
}

void put(std::uint64_t hash, std::uint64_t value, std::uint8_t special = kPlain) {
    Slot& slot = table[slotOf(hash)];
    if (slot.hash != 0 && slot.hash != hash) {
        __builtin_trap();  // two natives in one slot: pick other bits
    }
    slot = {hash, value, special};
}

int pedIndex(std::uint64_t word) {
    return static_cast<int>(static_cast<std::uint32_t>(word) - 2U) & (kMaxPeds - 1);
}

}  // namespace

void setUpStreet(const StreetSetup& setup) {
    table = {};
    put(0x096275889B8E0EE0, 1);   // the player
    put(0xA86D5F069399F44D, 0);   // at the origin
    put(0xA1AF16083320065A, 77);  // the item set
    put(0x59B57C4B06531E1E, static_cast<std::uint32_t>(setup.peds));
    put(0x275A2E2C0FAB7612, 0, kItemAtIndex);  // item handles: the index itself
    put(0xEE04C0AFD4EFAF0E, 0, kPedOfItem);
    for (const std::uint64_t valid :
         {0xD42BD6EB2E0F1677ULL, 0xCF8176912DDA4EA5ULL, 0xB980061DA992779DULL}) {
        put(valid, 1);
    }
    put(0x3A87E44BB9A01D54, 1, kWeaponQuery);
    put(0x3B390A939AF0B5FC, 5);
    put(0x460BC76A0E10655E, 1);
    put(0x792E3EF76C911959, 1);
    put(0x82368787EA73C0F7, 1);
    put(0x15D757606D170C3C, 10);  // ratio 0.1
    put(0x5C2EA6C44F515F34, 0x3001);
    put(0x695D7C26DE65C423, 0);
    put(0xFB6BA510A533DF81, 0);
    put(0xEF3A8772F085B4AA, 0, kRatioTerm);
    put(0x3BDFCF25B58B0415, 0);
    put(0x0E99E3BF11BB6367, 0);
    put(0x3317DEDB88C95038, 0);
    put(0xD839450756ED5A80, 0);
    put(0xD75960F6BD9EA49C, 0, kCodeQuery);
    put(0xDA76A9F39210D365, 9);
    put(0xD42514C182121C23, 0x1111);
    put(0x705BE297EEBDB95D, 1);
    put(0x959383DCD42040DA, 1);
    put(0x30E7C16B12DA8211, 1);
    put(0xD53343AA4FB7DD28, 20);
    put(0x39D22031557946C1, 1, kAmmoTest);
    for (int i = 0; i < kMaxPeds; ++i) {
        pedWeapon[static_cast<std::size_t>(i)] =
            i % 4 == 0
                ? kListedWeaponHashes[static_cast<std::size_t>(i) % kListedWeaponHashes.size()]
                : 0x1000U + static_cast<std::uint32_t>(i % 7);
        pedBursts[static_cast<std::size_t>(i)] = (i % 16 == 5) ? 1 : 0;
    }
}

void startRecording(std::vector<RecordedCall>* into) {
    recording = into;
}
void stopRecording() {
    recording = nullptr;
}

}  // namespace bench

using namespace bench;

extern "C" {

void scriptRegister(ModuleHandle, ScriptEntry) {}
void scriptUnregister(ModuleHandle) {}
void scriptWait(std::uint32_t) {}

void nativeInit(std::uint64_t hash) {
    pendingHash = hash;
    pushed = 0;
    if (recording != nullptr) {
        current = {};
        current.hash = hash;
    }
}

void nativePush64(std::uint64_t word) {
    if (pushed == 0) {
        firstWord = word;
    } else if (pushed == 1) {
        secondWord = word;
    }
    if (recording != nullptr && current.count < 8) {
        current.words[current.count++] = word;
    }
    ++pushed;
}

std::uint64_t* nativeCall() {
    const Slot& slot = table[slotOf(pendingHash)];
    result[0] = slot.hash == pendingHash ? slot.value : 0;
    switch (slot.special) {
        case kItemAtIndex:
            result[0] = firstWord;
            break;
        case kPedOfItem:
            result[0] = firstWord + 2;  // ped handles 2, 3, ...
            break;
        case kWeaponQuery: {
            const std::uint32_t weapon =
                firstWord == 1 ? 0x1B83E2AD
                               : pedWeapon[static_cast<std::size_t>(pedIndex(firstWord))];
            std::memcpy(reinterpret_cast<void*>(secondWord), &weapon, sizeof weapon);
            break;
        }
        case kAmmoTest:
            result[0] = 1;
            break;
        case kRatioTerm:
            result[0] = pedBursts[static_cast<std::size_t>(pedIndex(firstWord))];
            break;
        default:
            break;
    }
    if (recording != nullptr) {
        // Addresses of the plug-in's stack mean nothing on replay.
        if (slot.special == kWeaponQuery || slot.special == kCodeQuery) {
            current.words[1] = reinterpret_cast<std::uint64_t>(&scratch);
        }
        recording->push_back(current);
    }
    return result.data();
}

}  // extern "C"
