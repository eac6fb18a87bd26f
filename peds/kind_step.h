#pragma once

#include <cstdint>

// Once per ped and kind, when the held weapon passes three weapon tests, makes
// the kind's weapon step; every call ends with the same two closing calls.
void applyKindStepOnce(std::int32_t ped);

// The ped's kind key: native 0xD42514C182121C23 of native 0xDA76A9F39210D365.
std::uint32_t kindKeyOf(std::int32_t ped);
