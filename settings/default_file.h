// Writing the default settings file when the game folder has none.
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "settings/settings_file.h"

// Writes the settings as they stand, with the key-code reference, to
// `settingsPath`, whose folder part is `folderLength` characters. The file
// appears whole or not at all, and never over one that appeared meanwhile.
void writeDefaultFile(const platform::PathChar (&settingsPath)[kMaxPath], std::size_t folderLength);
