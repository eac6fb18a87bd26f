// What changed in the simulated street, as the world saw it happen: rounds
// set and taken away, weapons dropped and put in hand, switches thrown. The
// report and the plot are made from this record and the world's state alone,
// never from the order of the plug-in's calls.
#pragma once

#include <cstdint>
#include <vector>

#include "host/natives.h"

namespace sandbox {

// Why a ped's weapon left its hands, told from the ped's state at that moment.
enum class DropReason {
    Down,        // dead, dying, fatally injured, or run down at over 50 m/s
    WoundedArm,  // below 30 % health, last hit in the right hand or arm
    Grappled,    // below 30 % health, dragged, grappled or grappling
    Dry,         // out of ammunition for it
    Other,
};
inline constexpr int kDropReasons = 5;

struct Change {
    enum class Kind {
        RoundsSet,        // SET_PED_AMMO_BY_TYPE: before, after, whether it had run dry
        RoundsRemoved,    // _REMOVE_AMMO_FROM_PED_BY_TYPE: before, after
        ClipSet,          // SET_AMMO_IN_CLIP: after
        InfiniteAmmoOff,  // a ped's infinite ammunition switched off
        WeaponDropped,    // reason, attach point, whether it fell (physics and gravity on)
        WeaponPutInHand,  // SET_CURRENT_PED_WEAPON took effect
        WeaponSwapped,    // TASK_SWAP_WEAPON took effect
        WeaponsReplaced,  // its weapons replaced by its kind's collection
        PickedUp,         // picked its dropped weapons up again
        PlayerDropped,    // the player dropped the weapon in hand
    };
    Kind kind = Kind::RoundsSet;
    std::int32_t frame = 0;
    std::size_t ped = 0;  // index into World::peds(); unused for the player's changes
    Hash weapon = 0;
    Hash ammoType = 0;
    std::int32_t before = 0;
    std::int32_t after = 0;
    DropReason reason = DropReason::Other;
    std::int32_t attachPoint = 0;
    bool fell = false;
    bool ranDry = false;  // RoundsSet: no rounds of the type left when the frame began
};

using Chronicle = std::vector<Change>;

const char* dropReasonName(DropReason reason);

}  // namespace sandbox
