/*
 * Answers native calls from a table that setUpStreet fills beforehand, so the benchmarks need no
 * game. Each call runs through nativeInit, nativePush64 for each argument, then nativeCall; the
 * three share one pending call in plain globals, so calls cannot overlap or come from two threads
 * at once. Between startRecording and stopRecording, nativeCall also appends each call to the
 * caller's vector for replay.
 */
#include "bench/null_host.h"
#include "host/natives.h"

#include <array>
#include <cstring>

#include "host/host_api.h"
#include "peds/weapon_list.h"

namespace bench {
namespace {

// Answers are found by the low bits of the native's hash: a direct-mapped
// table, checked to be free of collisions when it is built.
constexpr std::size_t kTableBits = 9;
// A hash of 0 marks an empty slot; put relies on that to tell a free slot from a collision.
struct Slot {
    std::uint64_t hash = 0;
    std::uint64_t value = 0;
    std::uint8_t special = 0;
};
std::array<Slot, std::size_t{1} << kTableBits> table;

// Picks how nativeCall makes its answer. specialCodeQuery returns the stored value and writes
// nothing through its pointer; it differs from kPlain only in that recording replaces that
// address.
enum Special : std::uint8_t {
    kPlain = 0,
    specialItemAtIndex,
    specialPedOfItem,
    specialWeaponQuery,
    specialAmmoTest,
    kRatioTerm,
    specialCodeQuery,
};

// Must stay a power of two, because pedIndex uses kMaxPeds - 1 as a bit mask.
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

// Folds the bits from 29 up into the low nine: 0x20000001 gives 1 ^ 1, so slot 0.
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

// Handle 2 gives index 0 and 1025 gives 1023; 1026 wraps to 0, so the index stays inside the
// arrays whatever the handle.
int pedIndex(std::uint64_t word) {
    return static_cast<int>(static_cast<std::uint32_t>(word) - 2U) & (kMaxPeds - 1);
}

}  // namespace

void setUpStreet(const StreetSetup& setup) {
    table = {};
    put(natives::PLAYER_PED_ID, 1);      // the player
    put(natives::GET_ENTITY_COORDS, 0);  // at the origin
    put(natives::CREATE_ITEMSET, 77);    // the item set
    put(natives::GET_ENTITIES_NEAR_POINT, static_cast<std::uint32_t>(setup.peds));
    put(natives::GET_INDEXED_ITEM_IN_ITEMSET, 0,
        specialItemAtIndex);  // item handles: the index itself
    put(natives::GET_ENTITY_FROM_ITEM, 0, specialPedOfItem);
    for (const std::uint64_t valid :
         {natives::DOES_ENTITY_EXIST, natives::IS_ENTITY_A_PED, natives::IS_PED_HUMAN}) {
        put(valid, 1);
    }
    put(natives::GET_CURRENT_PED_WEAPON, 1, specialWeaponQuery);
    put(natives::GET_CURRENT_PED_WEAPON_ENTITY_INDEX, 5);
    put(natives::IS_PED_ON_MOUNT, 1);
    put(natives::IS_WEAPON_KNIFE, 1);
    put(natives::GET_ENTITY_HEALTH, 1);
    put(natives::GET_ENTITY_MAX_HEALTH, 10);  // ratio 0.1
    put(natives::GET_AMMO_TYPE_FOR_WEAPON, 0x3001);
    put(natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, 0);
    put(natives::GET_ENTITY_SPEED, 0);
    put(natives::IS_PED_BEING_DRAGGED, 0, kRatioTerm);
    put(natives::GET_PED_IS_BEING_GRAPPLED, 0);
    put(natives::GET_PED_IS_GRAPPLING, 0);
    put(natives::IS_PED_DEAD_OR_DYING, 0);
    put(natives::IS_PED_FATALLY_INJURED, 0);
    put(natives::GET_PED_LAST_DAMAGE_BONE, 0, specialCodeQuery);
    put(natives::GET_ENTITY_MODEL, 9);
    put(natives::GET_DEFAULT_PED_WEAPON_COLLECTION, 0x1111);
    put(natives::IS_WEAPON_A_GUN, 1);
    put(natives::IS_WEAPON_MELEE_WEAPON, 1);
    put(natives::IS_WEAPON_THROWABLE, 1);
    put(natives::GET_RANDOM_INT_IN_RANGE, 20);
    put(natives::GET_PED_AMMO_BY_TYPE, 1, specialAmmoTest);
    for (int i = 0; i < kMaxPeds; ++i) {
        // Index 4 takes a listed hash; index 5 gets 0x1005 and, as 5 % 16 is 5, a burst. Burst
        // indices leave 1 when divided by 4, so they never take the listed branch.
        pedWeapon[static_cast<std::size_t>(i)] =
            i % 4 == 0
                ? kListedWeaponHashes[static_cast<std::size_t>(i) % kListedWeaponHashes.size()]
                : 0x1000U + static_cast<std::uint32_t>(i % 7);
        pedBursts[static_cast<std::size_t>(i)] = (i % 16 == 5) ? 1 : 0;
    }
}

// The vector is borrowed: it must outlive the recording, and calls are added after what it already
// holds.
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
    // The record has room for eight words; further ones are left out of it, though pushed still
    // counts them.
    if (recording != nullptr && current.count < 8) {
        current.words[current.count++] = word;
    }
    ++pushed;
}

std::uint64_t* nativeCall() {
    const Slot& slot = table[slotOf(pendingHash)];
    result[0] = slot.hash == pendingHash ? slot.value : 0;
    switch (slot.special) {
        case specialItemAtIndex:
            result[0] = firstWord;
            break;
        case specialPedOfItem:
            result[0] = firstWord + 2;  // ped handles 2, 3, ...
            break;
        case specialWeaponQuery: {
            // Handle 1 is the player and has no entry of its own: pedIndex would turn it into
            // 1023, another ped's weapon.
            const std::uint32_t weapon =
                firstWord == 1 ? 0x1B83E2AD
                               : pedWeapon[static_cast<std::size_t>(pedIndex(firstWord))];
            std::memcpy(reinterpret_cast<void*>(secondWord), &weapon, sizeof weapon);
            break;
        }
        case specialAmmoTest:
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
        if (slot.special == specialWeaponQuery || slot.special == specialCodeQuery) {
            current.words[1] = reinterpret_cast<std::uint64_t>(&scratch);
        }
        recording->push_back(current);
    }
    // Points into the shared buffer, so the caller must read the answer before the next nativeCall
    // overwrites it.
    return result.data();
}

}  // extern "C"
