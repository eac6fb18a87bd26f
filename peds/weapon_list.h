// The 51 weapon hashes that the ammunition and drop rules treat apart.
#pragma once

#include <array>
#include <cstdint>

#include <tsl/robin_set.h>

inline constexpr std::array<std::uint32_t, 51> kListedWeaponHashes = {
    0xA6FE9435, 0x1EAA7376, 0xC9622757, 0x8FAE73BB, 0xC9095426, 0x49F6BE32, 0x8384D5FE, 0x3EECE288,
    0x16D655F7, 0xF5E4207F, 0x6DFE44AB, 0xCFF731A2, 0xFA4B2D47, 0xD44A5A04, 0xE195D259, 0x99496406,
    0x0247E783, 0x23C706CD, 0x02300C65, 0x00D427AD, 0x514B39A1, 0x4AAE5FFA, 0x7BD9C820, 0xBE76397C,
    0xD853C801, 0x2250E150, 0x8BA6AF0A, 0xBE8D2666, 0xFD9B510B, 0x53944780, 0x4E328256, 0x21556EC2,
    0x791BBD2C, 0x39B815A2, 0xCE3C31A4, 0xB4774D3D, 0x2C8DBB17, 0xCACE760E, 0xFA66468E, 0x1086D041,
    0x1D7D0737, 0x2F3ECD37, 0x9DD839AE, 0xE9245D38, 0xAF5EEF08, 0x0C45B2DE, 0x64514239, 0x46E97B10,
    0x14D3F94D, 0xDA54DD53, 0x2BC12CDA,
};

using WeaponHashSet = tsl::robin_set<std::uint32_t>;

inline WeaponHashSet WeaponList;

// Inserts the 51 hashes; inserting them again changes nothing.
void fillWeaponList();

inline bool isListedWeapon(std::uint32_t weapon) {
    return WeaponList.contains(weapon);
}
