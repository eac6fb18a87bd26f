// The checks, item by item. None of them changes anything on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checker/findings.h"
#include "checker/settings_inspection.h"
#include "checker/zip_files.h"

namespace checker {

inline constexpr char kGameExecutable[] = "RDR2.exe";
inline constexpr char kHostLibrary[] = "ScriptHookRDR2.dll";

// The game folder: the folder itself, or the one or two above it that hold
// RDR2.exe (a zip unpacked into a folder of its own); nothing when none does.
struct GameFolder {
    std::filesystem::path path;
    int levelsUp = 0;
};
std::optional<GameFolder> findGameFolder(const std::filesystem::path& folder);

// RDR2.exe and ScriptHookRDR2.dll with their versions, and an ASI loader.
void checkGameFolder(const std::filesystem::path& game, Section& section);

// flintcache.asi beside RDR2.exe, the copies a player may have made (told
// by their version resources, whatever their names), and the zip's other
// files beside RDR2.exe.
void checkPlugin(const std::filesystem::path& game, Section& section);

// The settings file in the folder (beside RDR2.exe), its settings and what
// flintcache ignores in it; `toldApart`, a file of that folder given to the
// checker, is told in a section of its own.
void checkSettings(const std::filesystem::path& folder, const std::filesystem::path& toldApart,
                   Report& report);

// A file given to the checker that flintcache does not read, for the
// reasons in `notRead`: what it holds, read as if it were the settings file.
void checkGivenFile(const std::filesystem::path& file, const std::vector<std::string>& notRead,
                    Report& report);

// What flintcache makes of the file once it has its bytes (if `pathFits`,
// and it reads them at all): the lines it passes over, under `fileSection`,
// and a section under `heading` with each setting's value and where that
// comes from.
void tellSettings(const SettingsInspection& inspection, bool pathFits, Section& fileSection,
                  Report& report, const std::string& heading);

// The zip's copy of the default file beside RDR2.exe, changed: flintcache
// never reads it, so it is told against the settings file there, or against
// the values flintcache uses without one.
Finding editedExample(const std::filesystem::path& game, const std::filesystem::path& example);

// A file beside the one in force that flintcache does not read, read
// instead: one sentence that names each setting the two give apart, if any.
struct Comparison {
    std::string text;
    bool differs = false;
};
Comparison comparedWithTheFileInForce(const std::filesystem::path& copy,
                                      const SettingsInspection& inForce);

// "The four settings", by the settings table's count.
std::string settingsHeading();

// Everything, for a folder or a file given on the command line.
Report checkInstall(const std::filesystem::path& given);

}  // namespace checker
