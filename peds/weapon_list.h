// The 51 weapon hashes that the ammunition and drop rules treat apart.
#pragma once

#include <cstdint>

#include <tsl/robin_set.h>

using WeaponHashSet = tsl::robin_set<std::uint32_t>;

inline WeaponHashSet WeaponList;

// Inserts the 51 hashes; inserting them again changes nothing.
void fillWeaponList();

inline bool isListedWeapon(std::uint32_t weapon) { return WeaponList.contains(weapon); }
