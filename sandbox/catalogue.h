// What the sandbox knows of the game's weapons, ammunition and bones: the
// common weapons and the plug-in's 51 listed ones, with what the game's
// weapon tests answer for each. Scenarios add weapons of their own (a
// modded weapon, say) through the same entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/natives.h"

namespace sandbox {

struct WeaponInfo {
    std::string name;  // as the game names it (WEAPON_REPEATER_CARBINE); may be empty
    Hash hash = 0;
    Hash ammoType = 0;  // 0: fires nothing (melee weapons, the lasso)
    bool twoHanded = false;
    // What IS_WEAPON_A_GUN, IS_WEAPON_MELEE_WEAPON and _IS_WEAPON_THROWABLE
    // answer; a modded weapon may be all three.
    bool gun = false;
    bool melee = false;
    bool thrown = false;
    bool knife = false;
    std::int32_t clipSize = 0;
};

// The weapon groups, as GET_HASH_KEY hashes "group_thrown" and "group_melee".
inline constexpr Hash GROUP_THROWN = joaat("GROUP_THROWN");
inline constexpr Hash GROUP_MELEE = joaat("GROUP_MELEE");
static_assert(GROUP_THROWN == 0x5C4C5883 && GROUP_MELEE == 0xD49321D4);

class Catalogue {
  public:
    // The common weapons and the 51 listed ones.
    Catalogue();

    // Adds a weapon, or replaces the one with its hash.
    void add(const WeaponInfo& weapon);
    const WeaponInfo* weapon(Hash hash) const;
    const std::vector<WeaponInfo>& weapons() const { return weapons_; }

    // A weapon's name, or its hash as 0x and 8 digits when it has none.
    std::string weaponName(Hash hash) const;
    // An ammunition type's name (AMMO_REPEATER), or its hash.
    std::string ammoName(Hash hash) const;

  private:
    std::vector<WeaponInfo> weapons_;
};

// The bones a scenario may name: the right arm's, which the plug-in asks for.
std::optional<std::int32_t> boneNamed(std::string_view name);

// "0x" and 8 upper-case hexadecimal digits.
std::string hex32(std::uint32_t value);

}  // namespace sandbox
