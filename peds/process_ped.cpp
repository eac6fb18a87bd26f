#include "peds/process_ped.h"

#include <algorithm>
#include <limits>

#include "peds/kind_step.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"

namespace {

constexpr std::int32_t kListedWeaponFactor = 6;
constexpr std::int32_t kDoubledKindFactor = 2;
// Meant to take away all a ped carries before its supply is set: that no ped
// carries more is our guess.
constexpr std::int32_t kRemoveAllRounds = 999;
constexpr float kFatalSpeed = 50.0F;   // m/s by our reading; not public
constexpr double kBadlyWounded = 0.3;  // of maximum health: flintcache's own
// The weapon groups a dry ped falls back on, by the names the game hashes.
constexpr char kThrownGroup[] = "group_thrown";
constexpr char kMeleeGroup[] = "group_melee";

// What processPed has learnt about the ped when its ammunition rules run.
struct ArmedPed {
    Ped ped;
    Hash weapon;
    bool inList;    // one of the 51 listed weapons
    Hash ammoType;  // of that weapon
    bool pedFlag;   // on a mount, as the frame loop saw it
};

bool isRightArmBone(std::int32_t bone) {
    return bone == SKEL_R_Hand || bone == SKEL_R_UpperArm || bone == SKEL_R_Forearm;
}

// The ped lets go of the weapon in its hand, asked once per attach point but
// always for the hand.
void dropWeaponInHand(Ped ped) {
    setAllowAnyWeaponDrop(ped, true);
    for (std::int32_t call = 0; call < kAttachPointCount; ++call) {
        makePedDropWeapon(ped, true, kPrimaryHand, true, true);
    }
}

// The ped drops what it holds at every attach point.
void dropEverything(Ped ped) {
    setAllowAnyWeaponDrop(ped, true);
    for (std::int32_t attachPoint = 0; attachPoint < kAttachPointCount; ++attachPoint) {
        makePedDropWeapon(ped, true, attachPoint, true, true);
    }
}

// A limited supply: the rounds carried and infinite ammunition off.
void setSupply(const ArmedPed& armed, std::int32_t amount) {
    setPedAmmoByType(armed.ped, armed.ammoType, amount);
    setPedInfiniteAmmo(armed.ped, false, armed.weapon);
    setPedInfiniteAmmoClip(armed.ped, false);
}

// First sight of this ped with this weapon: whatever it carries is replaced
// by a supply drawn from the settings' range, six times as much for a listed
// weapon and twice as much for the doubled kind.
void firstGrant(const ArmedPed& armed, std::int32_t ammoMin, std::int32_t ammoMax,
                LedgerEntry& entry) {
    const Hash kindKey = kindKeyOf(armed.ped);
    std::int32_t amount = getRandomIntInRange(ammoMin, ammoMax);
    if (armed.inList) {
        amount = scaledAmount(amount, kListedWeaponFactor);
    }
    if (kindKey == kDoubledKind) {
        amount = scaledAmount(amount, kDoubledKindFactor);
    }
    removeAmmoFromPedByType(armed.ped, armed.ammoType, kRemoveAllRounds, REMOVE_REASON_DEBUG);
    setAmmoInClip(armed.ped, armed.weapon, amount);
    setSupply(armed, amount);
    entry.flagAtGrant = armed.pedFlag;
    entry.granted = true;
    entry.grantedAmount = amount;
}

// Every later sight; acts only once the ped has run dry.
void followUp(const ArmedPed& armed, std::int32_t ammoMin, std::int32_t ammoMax,
              LedgerEntry& entry) {
    const Ped ped = armed.ped;
    if (getPedAmmoByType(ped, armed.ammoType) != 0) {
        return;
    }
    // A ped that rode in when it got its supply and rides now gets one new
    // supply, never scaled.
    if (!entry.refilled && entry.flagAtGrant && armed.pedFlag) {
        const std::int32_t amount = getRandomIntInRange(ammoMin, ammoMax);
        setSupply(armed, amount);
        entry.refilled = true;
        entry.grantedAmount = amount;
        return;
    }
    if (isPedOnMount(ped)) {
        taskSwapWeapon(ped, 0, 1, 0, 0);
        return;
    }
    const bool twoHanded = isWeaponTwoHanded(armed.weapon);
    if (!armed.inList) {
        // A dry rifle or shotgun goes to the ground for a thrown weapon, else
        // a melee one; a dry one-handed gun stays in hand.
        if (!twoHanded) {
            return;
        }
        makePedDropWeapon(ped, true, kPrimaryHand, true, true);
        Hash fallbackWeapon = groupWeapon(ped, kThrownGroup);
        if (fallbackWeapon == 0) {
            fallbackWeapon = groupWeapon(ped, kMeleeGroup);
        }
        if (fallbackWeapon != 0) {
            setCurrentPedWeapon(ped, fallbackWeapon, true, kPrimaryHand, false, false);
        }
        return;
    }
    // A listed weapon is kept: the ped swaps to its thrown weapon, then its
    // melee one, each asked for even when it has none.
    taskSwapWeapon(ped, 0, 1, 0, 0);
    const Hash thrownWeapon = groupWeapon(ped, kThrownGroup);
    setCurrentPedWeapon(ped, thrownWeapon, true, kPrimaryHand, false, false);
    const Hash meleeWeapon = groupWeapon(ped, kMeleeGroup);
    setCurrentPedWeapon(ped, meleeWeapon, true, kPrimaryHand, false, false);
}

}  // namespace

std::int32_t scaledAmount(std::int32_t amount, std::int32_t factor) {
    const std::int64_t product = static_cast<std::int64_t>(amount) * factor;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

Hash groupWeapon(Ped ped, const char* groupName) {
    return getBestPedWeaponInGroup(ped, getHashKey(groupName), false, true);
}

void processPed(Ped ped, std::int32_t ammoMin, std::int32_t ammoMax, bool pedFlag) {
    OutSlot weaponSlot;
    if (!getCurrentPedWeapon(ped, weaponSlot, true, kPrimaryHand, false)) {
        return;
    }
    const Hash weapon = weaponSlot.value();
    const bool inList = isListedWeapon(weapon);
    // A deque-backed entry keeps its place when the kind step adds another.
    LedgerEntry& entry = PedLedger[ped][weapon];

    const std::int32_t health = getEntityHealth(ped);
    const std::int32_t maxHealth = getEntityMaxHealth(ped, true);
    // IEEE single precision on purpose: a maximum health of 0 gives an
    // infinity or NaN.
    const float ratio = static_cast<float>(health) / static_cast<float>(maxHealth);
    const Hash ammoType = getAmmoTypeForWeapon(weapon);
    const bool pairHolds =
        hasEntityBeenDamagedByAnyVehicle(ped) && hasEntityBeenDamagedByAnyPed(ped);
    const float measure = getEntitySpeed(ped);

    // Peds with a listed weapon never drop it.
    bool ratioDrop = false;
    bool directDrop = false;
    if (!inList) {
        // Dragged or in a grapple: the gun goes if the ped is badly wounded too.
        ratioDrop = isPedBeingDragged(ped) || getPedIsBeingGrappled(ped) || getPedIsGrappling(ped);
        // Hurt by both a vehicle and a ped while moving faster than 50 (m/s
        // by our reading), dead or dying, or fatally injured: everything goes.
        directDrop = (pairHolds && measure > kFatalSpeed) || isPedDeadOrDying(ped, true) ||
                     isPedFatallyInjured(ped);
    }

    // A wounded ped hit in the right arm lets go of its gun.
    OutSlot boneSlot;
    if (getPedLastDamageBone(ped, boneSlot)) {
        const auto reportedCode = static_cast<std::int32_t>(boneSlot.value());
        if (isRightArmBone(reportedCode)) {
            ratioDrop = !inList;
        }
    }

    // Below 30 % health; NaN (0 of 0) counts as below, as it compares false.
    if (ratioDrop && !(static_cast<double>(ratio) >= kBadlyWounded)) {
        dropWeaponInHand(ped);
    }
    if (directDrop) {
        dropEverything(ped);
    }

    applyKindStepOnce(ped);

    const ArmedPed armed{ped, weapon, inList, ammoType, pedFlag};
    if (!entry.granted) {
        firstGrant(armed, ammoMin, ammoMax, entry);
    } else {
        followUp(armed, ammoMin, ammoMax, entry);
    }
}
