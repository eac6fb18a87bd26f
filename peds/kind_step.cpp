#include "peds/kind_step.h"

#include "host/invoke_native.h"
#include "peds/ped_ledger.h"

std::uint32_t kindKeyOf(std::int32_t ped) {
    const auto kind = invokeNative<std::uint32_t>(0xDA76A9F39210D365, ped);
    return invokeNative<std::uint32_t>(0xD42514C182121C23, kind);
}

void applyKindStepOnce(std::int32_t ped) {
    // The drop bursts may have changed the weapon since processPed asked, so
    // ask again; the answer is used whatever the query reports.
    OutSlot weaponSlot;
    invokeNative<std::int32_t>(0x3A87E44BB9A01D54, ped, weaponSlot.pointer(), 1, 0, 0);
    const std::uint32_t weapon = weaponSlot.value();
    const std::uint32_t kindKey = kindKeyOf(ped);

    LedgerEntry& kindEntry = PedLedger[ped][kindKey];
    if (!kindEntry.kindStepDone && invokeNative<std::int32_t>(0x705BE297EEBDB95D, weapon) != 0 &&
        invokeNative<std::int32_t>(0x959383DCD42040DA, weapon) != 0 &&
        invokeNative<std::int32_t>(0x30E7C16B12DA8211, weapon) != 0) {
        invokeNative<void>(0xF25DF915FA38C5F3, ped, 1, 1);
        invokeNative<void>(0x899A04AFCC725D04, ped, kindKey);
        kindEntry.kindStepDone = true;
    }

    invokeNative<void>(0x3EDCB0505123623B, ped, 0, 0);
    invokeNative<void>(0xFBAA1E06B6BCA741, ped, 0);
}
