// A game folder in /tmp for the settings fuzzers: the plug-in takes it for
// the game's, and each input becomes its settings file.
#pragma once

#include <string>

namespace fuzz {

// Makes the folder and points the plug-in's executable path into it.
void useGameFolder(const char* name);

// The settings file's path in it.
const std::string& settingsFile();

// Writes the input as the settings file; aborts, saying why, if it cannot.
void writeSettingsFile(const std::string& bytes);

// Aborts with a message when `condition` is false.
void require(bool condition, const char* what);

}  // namespace fuzz
