// What the settings file holds and how each value is read from it: the one
// reading that the plug-in uses at its start and that the checker asks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "settings/ini_document.h"
#include "settings/settings_table.h"

inline constexpr char kSettingsFileName[] = "kvr.flintcache.ini";
// The default file is written under a name of the same length first, so
// every path that fits the settings file fits its temporary file too. A
// start cut short may leave one behind; the next takes the next number,
// up to ~09.
inline constexpr char kTemporaryFileName[] = "kvr.flintcache.~00";
inline constexpr int kTemporaryNames = 10;
static_assert(sizeof kTemporaryFileName == sizeof kSettingsFileName);
// MAX_PATH: the settings file's path, its terminating zero included, fits in
// this many path characters (UTF-16 units on Windows).
inline constexpr std::size_t kMaxPath = 260;

// Whether a folder whose path, trailing separator included, is this many
// path characters long leaves room for the settings file's name.
constexpr bool settingsPathFits(std::size_t folderLength) {
    return folderLength + sizeof kSettingsFileName <= kMaxPath;  // the size counts the zero
}

// Loads the whole file into the document; a file that cannot be read whole
// leaves it empty.
void loadDocument(std::FILE* file, IniDocument& ini);

struct SettingRead {
    std::int32_t value;        // what flintcache uses
    bool fromFile;             // false: the file gives no usable number, so the fallback
    bool outside = false;      // the file's number is outside its kind's range, which
                               // makes it take the fallback
    std::int32_t written = 0;  // that number, when `outside`
};

// One setting as flintcache reads it: the number its entry in its own
// section gives, clamped to 32 bits, or `fallback` when there is none or
// its kind takes the fallback for a number outside its range.
SettingRead readSetting(const IniDocument& ini, const SettingSpec& spec, std::int32_t fallback);

// The fallback of a setting that holds `held` when the file is read.
constexpr std::int32_t fallbackOf(const SettingSpec& spec, std::int32_t held) {
    return spec.fallback == Fallback::BuiltIn ? spec.builtIn : held;
}
