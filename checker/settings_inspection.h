// A settings file as flintcache would read it at the game's next start.
#pragma once

#include <array>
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

// Opens and reads the file through the plug-in's own functions. At a game's
// start the keys hold their built-in values, so those are their fallbacks.
SettingsInspection inspectSettings(const std::filesystem::path& file);

}  // namespace checker
