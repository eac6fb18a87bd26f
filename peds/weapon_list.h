// The 51 weapons whose peds get six times the supply and never drop them:
// story characters' personal weapons and unique variants.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <tsl/robin_set.h>

#include "host/natives.h"

// isListedWeapon goes by the hash; the name serves the compile-time check below and the sandbox's
// catalogue, which builds its own entry for a nameless row.
struct ListedWeapon {
    Hash hash;
    std::string_view name;  // as the game names it; empty where that is not public
};

// Change the 51 together with the rows. One row too many does not compile, but one too few does:
// the array fills the gap with hash 0 and an empty name, which the check below passes over, and
// hash 0 would then count as a listed weapon.
inline constexpr std::array<ListedWeapon, 51> kListedWeapons = {{
    {0xA6FE9435, "WEAPON_REVOLVER_CATTLEMAN_HOSEA"},
    {0x1EAA7376, "WEAPON_REVOLVER_CATTLEMAN_HOSEA_DUALWIELD"},
    {0xC9622757, "WEAPON_REVOLVER_CATTLEMAN_JOHN"},
    {0x8FAE73BB, "WEAPON_REVOLVER_CATTLEMAN_KIERAN"},
    {0xC9095426, "WEAPON_REVOLVER_CATTLEMAN_LENNY"},
    {0x49F6BE32, "WEAPON_REVOLVER_CATTLEMAN_SADIE"},
    {0x8384D5FE, "WEAPON_REVOLVER_CATTLEMAN_SADIE_DUALWIELD"},
    {0x3EECE288, "WEAPON_REVOLVER_CATTLEMAN_SEAN"},
    {0x16D655F7, "WEAPON_REVOLVER_CATTLEMAN_MEXICAN"},
    {0xF5E4207F, "WEAPON_REVOLVER_CATTLEMAN_PIG"},
    {0x6DFE44AB, "WEAPON_REVOLVER_SCHOFIELD_BILL"},
    {0xCFF731A2, {}},  // the one name that is not public
    {0xFA4B2D47, "WEAPON_REVOLVER_SCHOFIELD_DUTCH"},
    {0xD44A5A04, "WEAPON_REVOLVER_SCHOFIELD_DUTCH_DUALWIELD"},
    {0xE195D259, "WEAPON_REVOLVER_SCHOFIELD_GOLDEN"},
    {0x99496406, "WEAPON_REVOLVER_SCHOFIELD_UNCLE"},
    {0x0247E783, "WEAPON_REVOLVER_SCHOFIELD_CALLOWAY"},
    {0x23C706CD, "WEAPON_REVOLVER_DOUBLEACTION_EXOTIC"},
    {0x02300C65, "WEAPON_REVOLVER_DOUBLEACTION_MICAH"},
    {0x00D427AD, "WEAPON_REVOLVER_DOUBLEACTION_MICAH_DUALWIELD"},
    {0x514B39A1, "WEAPON_REVOLVER_DOUBLEACTION_JAVIER"},
    {0x4AAE5FFA, "WEAPON_PISTOL_MAUSER_DRUNK"},
    {0x7BD9C820, "WEAPON_REPEATER_CARBINE_SADIE"},
    {0xBE76397C, "WEAPON_REPEATER_WINCHESTER_JOHN"},
    {0xD853C801, "WEAPON_RIFLE_BOLTACTION_BILL"},
    {0x2250E150, "WEAPON_SHOTGUN_DOUBLEBARREL_EXOTIC"},
    {0x8BA6AF0A, "WEAPON_SHOTGUN_DOUBLEBARREL_UNCLE"},
    {0xBE8D2666, "WEAPON_SHOTGUN_SAWEDOFF_CHARLES"},
    {0xFD9B510B, "WEAPON_SHOTGUN_SEMIAUTO_HOSEA"},
    {0x53944780, "WEAPON_SNIPERRIFLE_CARCANO"},
    {0x4E328256, "WEAPON_SNIPERRIFLE_ROLLINGBLOCK_EXOTIC"},
    {0x21556EC2, "WEAPON_SNIPERRIFLE_ROLLINGBLOCK_LENNY"},
    {0x791BBD2C, "WEAPON_BOW_CHARLES"},
    {0x39B815A2, "WEAPON_THROWN_THROWING_KNIVES_JAVIER"},
    {0xCE3C31A4, "WEAPON_MELEE_KNIFE_BILL"},
    {0xB4774D3D, "WEAPON_MELEE_KNIFE_CHARLES"},
    {0x2C8DBB17, "WEAPON_MELEE_KNIFE_DUTCH"},
    {0xCACE760E, "WEAPON_MELEE_KNIFE_HOSEA"},
    {0xFA66468E, "WEAPON_MELEE_KNIFE_JAVIER"},
    {0x1086D041, "WEAPON_MELEE_KNIFE_JAWBONE"},
    {0x1D7D0737, "WEAPON_MELEE_KNIFE_JOHN"},
    {0x2F3ECD37, "WEAPON_MELEE_KNIFE_KIERAN"},
    {0x9DD839AE, "WEAPON_MELEE_KNIFE_LENNY"},
    {0xE9245D38, "WEAPON_MELEE_KNIFE_MICAH"},
    {0xAF5EEF08, "WEAPON_MELEE_KNIFE_SADIE"},
    {0x0C45B2DE, "WEAPON_MELEE_KNIFE_MINER"},
    {0x64514239, "WEAPON_MELEE_KNIFE_SEAN"},
    {0x46E97B10, "WEAPON_MELEE_KNIFE_UNCLE"},
    {0x14D3F94D, "WEAPON_MELEE_KNIFE_VAMPIRE"},
    {0xDA54DD53, "WEAPON_MELEE_KNIFE_CIVIL_WAR"},
    {0x2BC12CDA, "WEAPON_MELEE_KNIFE_BEAR"},
}};

// Runs while compiling, so a mistyped hash or name stops the build. A row without a name, such as
// 0xCFF731A2, is skipped, and its hash goes unchecked.
static_assert(
    [] {
        for (const ListedWeapon& weapon : kListedWeapons) {
            if (!weapon.name.empty() && joaat(weapon.name) != weapon.hash) {
                return false;
            }
        }
        return true;
    }(),
    "a listed weapon's hash is not the hash of its name");

// The hashes alone, in the order fillWeaponList inserts them.
inline constexpr std::array<Hash, kListedWeapons.size()> kListedWeaponHashes = [] {
    // Sized and filled from the table, so the two cannot drift apart: index 0 holds 0xA6FE9435 and
    // index 50 holds 0x2BC12CDA.
    std::array<Hash, kListedWeapons.size()> hashes{};
    for (std::size_t i = 0; i < kListedWeapons.size(); ++i) {
        hashes[i] = kListedWeapons[i].hash;
    }
    return hashes;
}();

using WeaponHashSet = tsl::robin_set<Hash>;

// One set shared by every file that includes this header. It starts empty, and until
// fillWeaponList has run isListedWeapon answers false for every weapon, so processPed would give
// listed weapons the plain supply and let peds drop them.
inline WeaponHashSet WeaponList;

// Inserts the 51 hashes; inserting them again changes nothing.
void fillWeaponList();

// processPed asks this once per call and passes the answer on as inList. For a listed weapon a
// first draw of 10 rounds becomes 60, and 120 if the ped is also of the doubled kind.
inline bool isListedWeapon(Hash weapon) {
    return WeaponList.contains(weapon);
}
