#include "peds/kind_step.h"

#include "peds/ped_ledger.h"

Hash kindKeyOf(Ped ped) {
    return getDefaultPedWeaponCollection(getEntityModel(ped));
}

void applyKindStepOnce(Ped ped) {
    // The drop bursts may have changed the weapon since processPed asked, so
    // ask again; the answer is used whatever the query reports.
    OutSlot weaponSlot;
    getCurrentPedWeapon(ped, weaponSlot, true, kPrimaryHand, false);
    const Hash weapon = weaponSlot.value();
    const Hash kindKey = kindKeyOf(ped);

    LedgerEntry& kindEntry = PedLedger[ped][kindKey];
    // As far as the natives' names tell, no stock weapon is all three at once,
    // so in an unmodded game the step keeps waiting.
    if (!kindEntry.kindStepDone && isWeaponAGun(weapon) && isWeaponMeleeWeapon(weapon) &&
        isWeaponThrowable(weapon)) {
        removeAllPedWeapons(ped, true, true);
        giveWeaponCollectionToPed(ped, kindKey);
        kindEntry.kindStepDone = true;
    }

    setPedInfiniteAmmo(ped, false, 0);
    setPedInfiniteAmmoClip(ped, false);
}
