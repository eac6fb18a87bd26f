#pragma once

#include <cstdint>

// Applies the ammunition and drop rules to one armed ped.
void processPed(std::int32_t ped, std::int32_t ammoMin, std::int32_t ammoMax, bool pedFlag);

// The ped's weapon of a weapon group ("group_thrown", "group_melee"); 0 for none.
std::uint32_t groupWeapon(std::int32_t ped, const char* groupName);

// amount x factor, saturated to the signed 32-bit range instead of wrapping.
std::int32_t scaledAmount(std::int32_t amount, std::int32_t factor);
