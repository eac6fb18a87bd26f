// The game folder an end-to-end check runs in: the folder of the running
// driver, which plays the game's executable, so the plug-in keeps its
// settings file here.
#pragma once

#include <string>

namespace e2e {

// kvr.flintcache.ini in this folder.
std::wstring settingsPath();
std::string readSettingsFile();
void writeSettingsFile(const std::string& bytes);
void removeSettingsFile();

// The default settings file as a player downloads it, which the plug-in must
// write byte for byte.
std::string expectedDefaultSettings();
// Where that file is, from the command line (--default-settings=PATH).
void setExpectedDefaultSettingsPath(const std::wstring& path);

// Runs the current check again, in a fresh game folder of that name;
// answers its exit code.
int rerunInFolderNamed(const std::wstring& name);

// Every file name in the folder, sorted.
std::string folderListing();

}  // namespace e2e
