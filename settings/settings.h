// The plug-in's four settings and the one function that reads them from
// kvr.flintcache.ini beside the game's executable.
#pragma once

#include <cstdint>

// Built-in values, in force from load until loadSettings replaces them.
inline std::int32_t AmmoMin = 10;
inline std::int32_t AmmoMax = 30;
inline std::int32_t DropKey1 = 164;  // VK_LMENU, the left Alt key
inline std::int32_t DropKey2 = 88;   // 'X'

inline constexpr char kSettingsFileName[] = "kvr.flintcache.ini";

// Reads the settings file, or writes the default one when there is none.
// Runs once, before the frame loop; reports nothing.
void loadSettings();
