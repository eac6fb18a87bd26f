#include "peds/process_ped.h"

#include <algorithm>
#include <array>
#include <limits>

#include "host/invoke_native.h"
#include "peds/kind_step.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"

namespace {

constexpr int kBurstLength = 14;
constexpr std::int32_t kListedWeaponFactor = 6;
constexpr std::uint32_t kDoubledKind = 0xEA0BCD20;
constexpr std::int32_t kDoubledKindFactor = 2;
constexpr std::array<std::uint32_t, 3> kRatioDropCodes = {0x590E, 0xB3F1, 0xD3AB};

constexpr std::uint64_t kDropCall = 0xCEF4C65DE502D367;
constexpr std::uint64_t kBurstPrelude = 0x78030C7867D8B9B6;
constexpr std::uint64_t kAmountNative = 0xD53343AA4FB7DD28;
constexpr std::uint64_t kGiveWeaponTo = 0xADF692B254977C0C;
constexpr std::uint64_t kFallbackStep = 0xA21C51255B205245;

bool asked(std::uint64_t hash, std::int32_t ped) {
    return invokeNative<std::int32_t>(hash, ped) != 0;
}

// Both burst kinds open with the same prelude and make 14 drop calls; the
// ratio-gated one keeps the third argument at 0, the direct one counts it up.
void dropBurst(std::int32_t ped, bool counting) {
    invokeNative<void>(kBurstPrelude, ped, 1);
    for (std::int32_t i = 0; i < kBurstLength; ++i) {
        invokeNative<void>(kDropCall, ped, 1, counting ? i : 0, 1, 1);
    }
}

// The ammunition handed over ends with the same two calls for grant and refill.
void finishAmmunition(std::int32_t ped, std::uint32_t ammoType, std::int32_t amount,
                      std::uint32_t weapon) {
    invokeNative<void>(0x5FD1E1F011E76D7E, ped, ammoType, amount);
    invokeNative<void>(0x3EDCB0505123623B, ped, 0, weapon);
    invokeNative<void>(0xFBAA1E06B6BCA741, ped, 0);
}

void firstGrant(std::int32_t ped, std::uint32_t weapon, bool inList, std::uint32_t ammoType,
                std::int32_t ammoMin, std::int32_t ammoMax, bool pedFlag, LedgerEntry& entry) {
    const std::uint32_t kindKey = kindKeyOf(ped);
    std::int32_t amount = invokeNative<std::int32_t>(kAmountNative, ammoMin, ammoMax);
    if (inList) {
        amount = scaledAmount(amount, kListedWeaponFactor);
    }
    if (kindKey == kDoubledKind) {
        amount = scaledAmount(amount, kDoubledKindFactor);
    }
    invokeNative<void>(0xB6CFEC32E3742779, ped, ammoType, 999, 0xA07362E6U);
    invokeNative<void>(0xDCD2A934D65CB497, ped, weapon, amount);
    finishAmmunition(ped, ammoType, amount, weapon);
    entry.flagAtGrant = pedFlag;
    entry.granted = true;
    entry.grantedAmount = amount;
}

// Runs while the ammunition test answers zero after the first grant.
void followUp(std::int32_t ped, std::uint32_t weapon, bool inList, std::uint32_t ammoType,
              std::int32_t ammoMin, std::int32_t ammoMax, bool pedFlag, LedgerEntry& entry) {
    if (invokeNative<std::int32_t>(0x39D22031557946C1, ped, ammoType) != 0) {
        return;
    }
    if (!entry.refilled && entry.flagAtGrant && pedFlag) {
        const auto amount = invokeNative<std::int32_t>(kAmountNative, ammoMin, ammoMax);
        finishAmmunition(ped, ammoType, amount, weapon);
        entry.refilled = true;
        entry.grantedAmount = amount;
        return;
    }
    if (asked(0x460BC76A0E10655E, ped)) {
        invokeNative<void>(kFallbackStep, ped, 0, 1, 0, 0);
        return;
    }
    const bool g = invokeNative<std::int32_t>(0x0556E9D2ECF39D01, weapon) != 0;
    if (!inList) {
        if (!g) {
            return;
        }
        invokeNative<void>(kDropCall, ped, 1, 0, 1, 1);
        std::uint32_t t = groupWeapon(ped, "group_thrown");
        if (t == 0) {
            t = groupWeapon(ped, "group_melee");
        }
        if (t != 0) {
            invokeNative<void>(kGiveWeaponTo, ped, t, 1, 0, 0, 0);
        }
        return;
    }
    invokeNative<void>(kFallbackStep, ped, 0, 1, 0, 0);
    const std::uint32_t thrown = groupWeapon(ped, "group_thrown");
    invokeNative<void>(kGiveWeaponTo, ped, thrown, 1, 0, 0, 0);
    const std::uint32_t melee = groupWeapon(ped, "group_melee");
    invokeNative<void>(kGiveWeaponTo, ped, melee, 1, 0, 0, 0);
}

}  // namespace

std::int32_t scaledAmount(std::int32_t amount, std::int32_t factor) {
    const std::int64_t product = static_cast<std::int64_t>(amount) * factor;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t groupWeapon(std::int32_t ped, const char* groupName) {
    const auto group = invokeNative<std::uint32_t>(0xFD340785ADF8CFB7, groupName);
    return invokeNative<std::uint32_t>(0x9F67929D98E7C6E8, ped, group, 0, 1);
}

void processPed(std::int32_t ped, std::int32_t ammoMin, std::int32_t ammoMax, bool pedFlag) {
    OutSlot weaponSlot;
    if (invokeNative<std::int32_t>(0x3A87E44BB9A01D54, ped, weaponSlot.pointer(), 1, 0, 0) == 0) {
        return;
    }
    const std::uint32_t weapon = weaponSlot.value();
    const bool inList = isListedWeapon(weapon);
    // A deque-backed entry keeps its place when the kind step adds another.
    LedgerEntry& entry = PedLedger[ped][weapon];

    const auto n = invokeNative<std::int32_t>(0x82368787EA73C0F7, ped);
    const auto m = invokeNative<std::int32_t>(0x15D757606D170C3C, ped, 1);
    // IEEE single precision on purpose: m = 0 gives an infinity or NaN.
    const float ratio = static_cast<float>(n) / static_cast<float>(m);
    const auto ammoType = invokeNative<std::uint32_t>(0x5C2EA6C44F515F34, weapon);
    const bool pairHolds = asked(0x695D7C26DE65C423, ped) && asked(0x9934E9C42D52D87E, ped);
    const auto measure = invokeNative<float>(0xFB6BA510A533DF81, ped);

    bool ratioDrop = false;
    bool directDrop = false;
    if (!inList) {
        ratioDrop = asked(0xEF3A8772F085B4AA, ped) || asked(0x3BDFCF25B58B0415, ped) ||
                    asked(0x0E99E3BF11BB6367, ped);
        directDrop = (pairHolds && measure > 50.0F) ||
                     invokeNative<std::int32_t>(0x3317DEDB88C95038, ped, 1) != 0 ||
                     asked(0xD839450756ED5A80, ped);
    }

    OutSlot codeSlot;
    if (invokeNative<std::int32_t>(0xD75960F6BD9EA49C, ped, codeSlot.pointer()) != 0) {
        const std::uint32_t reportedCode = codeSlot.value();
        if (std::find(kRatioDropCodes.begin(), kRatioDropCodes.end(), reportedCode) !=
            kRatioDropCodes.end()) {
            ratioDrop = !inList;
        }
    }

    // NaN compares false, so !(ratio >= 0.3) lets a NaN ratio through.
    if (ratioDrop && !(static_cast<double>(ratio) >= 0.3)) {
        dropBurst(ped, false);
    }
    if (directDrop) {
        dropBurst(ped, true);
    }

    applyKindStepOnce(ped);

    if (!entry.granted) {
        firstGrant(ped, weapon, inList, ammoType, ammoMin, ammoMax, pedFlag, entry);
    } else {
        followUp(ped, weapon, inList, ammoType, ammoMin, ammoMax, pedFlag, entry);
    }
}
