// The game folder an end-to-end check runs in: the folder of the running
// driver, which plays the game's executable, so the plug-in keeps its
// settings file here.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace e2e {

// kvr.flintcache.ini in this folder.
std::wstring settingsPath();
std::string readSettingsFile();
// A failure to write it fails the test.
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

// Every file and folder below this one, with each file's bytes, or for a
// large file its size and a digest, so that a failure does not print it.
std::map<std::wstring, std::string> folderContents();
std::string describeFile(const std::string& bytes);

// The row of a table check that this run is for (--row=NAME); "" when it
// runs the whole table.
const std::string& row();
void setRow(const std::string& name);

// Runs one row of the current check in a new game folder below this one,
// named `name`, or, when `length` is not 0, named so that its path with its
// trailing backslash is that many characters; removes the folder again.
// Answers the row's exit code.
int runRowInNewFolder(const std::string& row, const std::wstring& name, std::size_t length);

}  // namespace e2e
