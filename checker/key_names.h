// Windows virtual-key codes by the names on the keys, for telling a player
// which keys the hot-key settings name.
#pragma once

#include <cstdint>
#include <string>

namespace checker {

// "left Alt" for 164, "X" for 88; empty for a code with no key of its own.
std::string keyName(std::int32_t virtualKey);

// The codes a key can have: 1 to 254.
constexpr bool isKeyCode(std::int32_t code) {
    return code >= 1 && code <= 254;
}

}  // namespace checker
