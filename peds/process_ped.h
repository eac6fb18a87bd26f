#pragma once

#include <cstdint>

#include "host/natives.h"

// The weapon collection whose peds get twice the supply; its name, and which
// models have it, are not public.
inline constexpr Hash kDoubledKind = 0xEA0BCD20;

// Applies the ammunition and drop rules to one armed ped. pedFlag: the ped
// is on a mount, as the frame loop saw it just before.
void processPed(Ped ped, std::int32_t ammoMin, std::int32_t ammoMax, bool pedFlag);

// The ped's best weapon of a weapon group ("group_thrown", "group_melee");
// 0 for none.
Hash groupWeapon(Ped ped, const char* groupName);

// amount x factor, saturated to the signed 32-bit range instead of wrapping.
std::int32_t scaledAmount(std::int32_t amount, std::int32_t factor);
