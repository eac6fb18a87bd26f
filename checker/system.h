// The checker's only contact with the operating system besides the file
// functions of the standard library and of the plug-in's own platform seam:
// version resources, folder rights and the console.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace checker {

struct VersionInfo {
    std::string fileVersion;       // "1.0.1491.50", from the fixed part of the resource
    std::string originalFilename;  // as the resource names the file; may be empty
};

// A program's or library's version resource; nothing when it has none.
std::optional<VersionInfo> versionInfo(const std::filesystem::path& file);

// What a path given on the command line names, as far as the checker goes.
enum class PathKind {
    FolderOrFile,
    Missing,
    TooLong,  // longer than this system allows
    Device,   // NUL, CON, /dev/zero: no file to read nor folder to list
};
PathKind kindOfPath(const std::filesystem::path& path);

// The folder this program's executable is in.
std::filesystem::path programFolder();

// Whether this process may create a file in the folder. Nothing is created.
bool folderTakesNewFiles(const std::filesystem::path& folder);

// Writes UTF-8 text to standard output: to a console as its own characters,
// elsewhere (a pipe, a file) as UTF-8 bytes.
void writeOut(const std::string& text);
// The same to standard error.
void writeError(const std::string& text);

// Whether the console this program writes to is its own, as when Explorer
// started it with a double-click: it closes when the program ends.
bool ownsConsole();

// Waits until the player presses Enter.
void waitForEnter();

}  // namespace checker
