// The plug-in's four settings and the one function that reads them from
// kvr.flintcache.ini beside the game's executable.
#pragma once

#include <array>
#include <cstdint>

#include "settings/settings_file.h"

// Built-in values, in force from load until loadSettings replaces them.
inline std::int32_t AmmoMin = kAmmoMinSetting.builtIn;
inline std::int32_t AmmoMax = kAmmoMaxSetting.builtIn;
inline std::int32_t DropKey1 = kDropKey1Setting.builtIn;  // VK_LMENU, the left Alt key
inline std::int32_t DropKey2 = kDropKey2Setting.builtIn;  // 'X'

// The four values, in the order of kSettingSpecs.
inline std::array<std::int32_t*, kSettingSpecs.size()> settingValues() {
    return {&AmmoMin, &AmmoMax, &DropKey1, &DropKey2};
}

// Reads the settings file, or writes the default one when there is none.
// Runs once, before the frame loop; reports nothing.
void loadSettings();
