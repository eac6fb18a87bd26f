// A settings file as flintcache would read it at the game's next start.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "settings/settings_explained.h"

namespace checker {

struct SettingsInspection {
    enum class State {
        Missing,     // nothing there: flintcache writes the default file
        Folder,      // a folder of that name
        Unreadable,  // there, but it does not open for reading
        Read,        // read as flintcache reads it
    };
    State state = State::Missing;
    std::string bytes;
    SettingsText text;
    // In the order of kSettingSpecs; built-in values unless State::Read.
    std::array<SettingExplained, kSettingSpecs.size()> settings{};
};

// Opens and reads the file as flintcache does. At a game's start the keys
// hold their built-in values, so those are their fallbacks.
SettingsInspection inspectSettings(const std::filesystem::path& file);

// The same for a file's bytes, once read: what the plug-in's reading makes
// of them, line by line and setting by setting.
SettingsInspection inspectSettingsText(std::string bytes);

// The bytes the INI library reads from an open file: as many as the file's
// size says, or none when that size cannot be found or read whole.
std::string bytesAsTheLibraryReads(std::FILE* file);

}  // namespace checker
