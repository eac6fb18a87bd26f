// The plug-in's settings, one process-wide value for each row of the
// settings table, and the one function that reads them from
// kvr.flintcache.ini beside the game's executable.
#pragma once

#include <array>
#include <cstdint>

#include "settings/settings_file.h"

// AmmoMin, AmmoMax, DropKey1, ...: built-in values, in force from load until
// loadSettings replaces them.
#define FLINTCACHE_SETTING_VALUE(settingName, ...) \
    inline std::int32_t settingName = settingSpec(SettingId::settingName).builtIn;
FLINTCACHE_SETTINGS(FLINTCACHE_SETTING_VALUE)
#undef FLINTCACHE_SETTING_VALUE

// The values, in the order of kSettingSpecs.
inline std::array<std::int32_t*, kSettingSpecs.size()> settingValues() {
#define FLINTCACHE_SETTING_ADDRESS(settingName, ...) &settingName,
    return {FLINTCACHE_SETTINGS(FLINTCACHE_SETTING_ADDRESS)};
#undef FLINTCACHE_SETTING_ADDRESS
}

// The values in force, in the order of kSettingSpecs.
inline SettingValues heldSettings() {
    SettingValues held{};
    const auto values = settingValues();
    for (std::size_t i = 0; i < held.size(); ++i) {
        held[i] = *values[i];
    }
    return held;
}

// Puts these values in force; builtInValues() gives them as at load.
inline void holdSettings(const SettingValues& held) {
    const auto values = settingValues();
    for (std::size_t i = 0; i < held.size(); ++i) {
        *values[i] = held[i];
    }
}

// Reads the settings file, or writes the default one when there is none.
// Runs at every script start, before the frame loop, while the ped ledger
// and the hot-key's clock persist; reports nothing.
void loadSettings();

// What loadSettings does with the file's document once it has read it:
// each setting takes its number there, or its fallback.
void applySettings(const IniDocument& ini);
