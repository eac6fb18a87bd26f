// What changed in the simulated street, as the world saw it happen: rounds
// set and taken away, weapons dropped and put in hand, switches thrown, and
// the tasks a ped was given that left it as it was. The report and the plot
// are made from this record and the world's state alone, never from the
// order of the plug-in's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "host/natives.h"

namespace sandbox {

// Why a ped's weapon left its hands, told from the ped's state at that
// moment: each reason with its name in the report. The enum, the count and
// the names all come from this one list.
#define FLINTCACHE_DROP_REASONS(X)                                                     \
    X(Down, "down")                    /* dead, dying, fatally injured, or run down */ \
    X(WoundedArm, "wounded arm")       /* below 30 % health, hit in the right arm */   \
    X(Grappled, "dragged or grappled") /* below 30 % health, in a grapple */           \
    X(Dry, "dry")                      /* out of ammunition for it */                  \
    X(Other, "other")

enum class DropReason {
#define FLINTCACHE_DROP_REASON(reason, name) reason,
    FLINTCACHE_DROP_REASONS(FLINTCACHE_DROP_REASON)
#undef FLINTCACHE_DROP_REASON
};

inline constexpr const char* kDropReasonNames[] = {
#define FLINTCACHE_DROP_REASON(reason, name) name,
    FLINTCACHE_DROP_REASONS(FLINTCACHE_DROP_REASON)
#undef FLINTCACHE_DROP_REASON
};
inline constexpr std::size_t kDropReasons = std::size(kDropReasonNames);

constexpr const char* dropReasonName(DropReason reason) {
    return kDropReasonNames[static_cast<std::size_t>(reason)];
}

struct Change {
    enum class Kind {
        // SET_PED_AMMO_BY_TYPE: before, after, whether it had run dry; the
        // weapon is the one in hand as the frame began.
        RoundsSet,
        RoundsRemoved,    // _REMOVE_AMMO_FROM_PED_BY_TYPE: before, after
        ClipSet,          // SET_AMMO_IN_CLIP: after
        InfiniteAmmoOff,  // a ped's infinite ammunition switched off
        WeaponDropped,    // reason, attach point, whether it fell (physics and gravity on)
        WeaponPutInHand,  // SET_CURRENT_PED_WEAPON took effect
        WeaponSwapped,    // TASK_SWAP_WEAPON took effect
        WeaponsReplaced,  // its weapons replaced by its kind's collection
        PickedUp,         // picked its dropped weapons up again
        PlayerDropped,    // the player dropped the weapon in hand
        // Asked of a ped, and nothing changed:
        NothingToSwapTo,  // TASK_SWAP_WEAPON with nothing better carried
        HandUnchanged,   // SET_CURRENT_PED_WEAPON for weapon 0, the one in hand, or one not carried
        RoundsOfNoType,  // SET_PED_AMMO_BY_TYPE for ammunition type 0, as RoundsSet
    };
    Kind kind = Kind::RoundsSet;
    std::int32_t frame = 0;
    std::size_t ped = 0;  // index into World::peds(); unused for the player's changes
    Hash weapon = 0;
    Hash ammoType = 0;
    std::int32_t before = 0;
    std::int32_t after = 0;
    DropReason reason = DropReason::Other;
    std::int32_t attachPoint = 0;  // where the dropped weapon was
    bool fell = false;
    bool ranDry = false;  // RoundsSet: no rounds of the type left when the frame began
};

using Chronicle = std::vector<Change>;

}  // namespace sandbox
