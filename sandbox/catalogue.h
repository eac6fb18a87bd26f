// What the sandbox knows of the game's weapons, ammunition, attach points
// and bones: every weapon of facts/weapons.tsv with its group and
// ammunition type, WEAPON_UNARMED, and the listed weapon no public table
// names; what the game's weapon tests answer for each, by its group. Scenarios
// add weapons of their own (a modded weapon, say) through the same entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/natives.h"

namespace sandbox {

struct WeaponInfo {
    std::string name;  // as the game names it (WEAPON_REPEATER_CARBINE); may be empty
    Hash hash = 0;
    Hash group = 0;     // its weapon group (group_thrown), as GET_HASH_KEY hashes it; 0: none
    Hash ammoType = 0;  // 0: none (melee weapons, held items)
    bool twoHanded = false;
    // What IS_WEAPON_A_GUN, IS_WEAPON_MELEE_WEAPON and _IS_WEAPON_THROWABLE
    // answer; a modded weapon may be all three.
    bool gun = false;
    bool melee = false;
    bool thrown = false;
    bool knife = false;
    std::int32_t clipSize = 0;
};

// The weapon groups flintcache asks for, as GET_HASH_KEY hashes their names.
inline constexpr Hash GROUP_THROWN = joaat("group_thrown");
inline constexpr Hash GROUP_MELEE = joaat("group_melee");

// What the game's tests answer for a weapon of a group, and the sandbox's
// guesses for it: named `name` (a knife is a melee weapon with KNIFE in its
// name), in `group` (0 for none: then every answer is no).
WeaponInfo describeWeapon(std::string_view name, Hash hash, Hash group);

class Catalogue {
  public:
    // Every weapon of facts/weapons.tsv, WEAPON_UNARMED and the unnamed
    // listed one.
    Catalogue();

    // Adds a weapon, or replaces the one with its hash.
    void add(const WeaponInfo& weapon);
    const WeaponInfo* weapon(Hash hash) const;
    const std::vector<WeaponInfo>& weapons() const { return weapons_; }

    // A weapon's name, or its hash as 0x and 8 digits when it has none.
    std::string weaponName(Hash hash) const;
    // An ammunition type's name as facts/ammo_types.tsv has it
    // (AMMO_REPEATER), or its hash.
    static std::string ammoName(Hash hash);

  private:
    std::vector<WeaponInfo> weapons_;
    std::unordered_map<Hash, std::size_t> byHash_;
};

// A weapon a ped carries without holding it, at an attach point
// (facts/attach_points.tsv: PISTOL_R, SATCHEL, ...).
struct CarriedWeapon {
    Hash weapon = 0;
    std::int32_t point = 0;

    bool operator==(const CarriedWeapon&) const = default;
};

// Where a ped carries a weapon it does not hold: the attach point its group
// goes to, and the one it takes when that is taken (-1: none).
struct HomePoints {
    std::int32_t point = 0;
    std::int32_t alternate = -1;
};
HomePoints homePointsOf(const WeaponInfo* weapon);
// The point a weapon goes to beside the weapons carried: where its group
// goes, else the alternate; -1 when both are taken.
std::int32_t freePointFor(const WeaponInfo* weapon, const std::vector<CarriedWeapon>& carried);
// "PISTOL_R and PISTOL_L are taken", "LASSO is taken": why a weapon found no
// free point.
std::string takenText(const WeaponInfo* weapon);

// An attach point by its short name (PISTOL_R), in any letter case; -1 for
// a name the public record does not have.
std::int32_t attachPointNamed(std::string_view name);
// How the report names an attach point: "hand" for the hand that holds the
// current weapon, else its short name (PISTOL_R), else its number.
std::string attachPointName(std::int32_t point);

// The bones a scenario may name: the right arm's, which the plug-in asks for.
std::optional<std::int32_t> boneNamed(std::string_view name);

// "0x" and 8 upper-case hexadecimal digits.
std::string hex32(std::uint32_t value);

}  // namespace sandbox
