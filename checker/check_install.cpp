#include <system_error>

#include "checker/checks.h"
#include "checker/text.h"
#include "settings/settings_file.h"

namespace checker {
namespace fs = std::filesystem;

namespace {

// A program or library dragged onto the checker stands for its folder.
bool standsForItsFolder(const fs::path& file) {
    const std::string extension = lowerAscii(shown(file.extension()));
    return extension == ".exe" || extension == ".dll" || extension == ".asi";
}

}  // namespace

Report checkInstall(const fs::path& given) {
    Report report;
    std::error_code error;
    // A folder given with a trailing separator, as a shell completes it, is
    // the folder itself: its parent is one level up, not the folder again.
    fs::path folder =
        given.has_filename() || !given.has_relative_path() ? given : given.parent_path();
    fs::path settingsFile;
    if (!fs::is_directory(given, error)) {
        folder = given.parent_path();
        if (!standsForItsFolder(given)) {
            settingsFile = given;
        }
    }
    const std::optional<GameFolder> game = findGameFolder(folder);
    if (!game) {
        Section& section = report.section("Game folder: " + shown(folder));
        section.findings.push_back(
            {Level::Fix, std::string("there is no ") + kGameExecutable +
                             " here, nor one or two folders up: this is not the game folder. "
                             "Put " +
                             std::string(kCheckerFile) + " beside " + kGameExecutable +
                             " and start it there, or drag the game folder onto it."});
    } else {
        Section& section = report.section("Game folder: " + shown(game->path));
        if (game->levelsUp > 0) {
            section.findings.push_back(
                {Level::Ok, shown(folder) + " is a folder inside the game folder: what follows "
                                            "is about the game folder"});
        }
        checkGameFolder(game->path, section);
        checkPlugin(game->path, section);
    }
    // The settings file flintcache reads: beside RDR2.exe, or, where there
    // is no game, in the folder given, if there is one.
    const fs::path settingsFolder = game ? game->path : folder;
    const bool fileGiven = !settingsFile.empty();
    const bool givenIsRead = fileGiven && sameFileName(settingsFile, kSettingsFileName) &&
                             settingsFile.parent_path() == settingsFolder;
    if (game || (fileGiven && givenIsRead) ||
        (!fileGiven && fs::exists(folder / kSettingsFileName, error))) {
        checkSettings(settingsFolder, fileGiven && !givenIsRead ? settingsFile : fs::path(),
                      report);
    }
    if (!fileGiven || givenIsRead) {
        return report;
    }
    // A file flintcache does not read: what it holds, told apart, so that it
    // hides neither the settings file nor its absence.
    std::vector<std::string> notRead;
    if (game && game->levelsUp > 0) {
        notRead.push_back(std::string("it is not beside ") + kGameExecutable +
                          ", so flintcache does not read it: move it into " + shown(game->path) +
                          ". Below: what it holds");
    }
    if (!sameFileName(settingsFile, kSettingsFileName)) {
        notRead.push_back(std::string("flintcache reads only a file named ") + kSettingsFileName +
                          " beside " + kGameExecutable +
                          ": this one is read below as if it were named so. Name it so, beside " +
                          kGameExecutable + ", for flintcache to read it.");
    }
    checkGivenFile(settingsFile, notRead, report);
    return report;
}

}  // namespace checker
