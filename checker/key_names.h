// Windows virtual-key codes by the names on the keys, for telling a player
// which keys the hot-key settings name, and which code a key's name stands
// for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace checker {

// "left Alt" for 164, "X" for 88; empty for a code with no key of its own.
std::string keyName(std::int32_t virtualKey);

// The code of a key written by name, in any letter case: as keyName gives
// it ("left Alt"), as Windows names it ("VK_LMENU"), or in a common short
// form ("LAlt"). Nothing for any other text.
std::optional<std::int32_t> keyCodeNamed(const std::string& typed);

// A code from 1 to 254 that Windows assigns to no key: Microsoft's list of
// virtual-key codes has it reserved, unassigned or undefined.
bool assignedToNoKey(std::int32_t virtualKey);

}  // namespace checker
