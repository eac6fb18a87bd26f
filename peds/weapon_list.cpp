/*
 * Copies the compile-time hash array into the set that isListedWeapon searches.
 */
#include "peds/weapon_list.h"

void fillWeaponList() {
    for (const std::uint32_t weapon : kListedWeaponHashes) {
        WeaponList.insert(weapon);
    }
}
