#include <algorithm>
#include <array>
#include <vector>

#include "checker/checks.h"
#include "checker/system.h"
#include "checker/text.h"

#ifndef FLINTCACHE_VERSION
#error "FLINTCACHE_VERSION must name this release"
#endif

namespace checker {
namespace fs = std::filesystem;

namespace {

struct Loader {
    const char* file;
    const char* whose;
};
// ScriptHookRDR2 comes with an ASI loader named dinput8.dll; other loaders
// take the names of other system libraries the game loads.
constexpr std::array<Loader, 5> kLoaders = {{
    {"dinput8.dll", "the one ScriptHookRDR2 comes with"},
    {"version.dll", "a name other ASI loaders use"},
    {"winmm.dll", "a name other ASI loaders use"},
    {"dsound.dll", "a name other ASI loaders use"},
    {"winhttp.dll", "a name other ASI loaders use"},
}};
// Folders some ASI loaders look in besides the game folder.
constexpr std::array<const char*, 2> kLoaderFolders = {"scripts", "plugins"};

std::string versionOf(const fs::path& file) {
    const auto info = versionInfo(file);
    return info ? info->fileVersion : "";
}

// A copy of flintcache under another name: its name begins with
// "flintcache", or its version resource says what it was.
bool isRenamedPlugin(const fs::path& file) {
    const std::string name = lowerAscii(shown(file.filename()));
    if (lowerAscii(shown(file.extension())) != ".asi" || name == kPluginFile) {
        return false;
    }
    if (name.rfind("flintcache", 0) == 0) {
        return true;
    }
    const auto info = versionInfo(file);
    return info && lowerAscii(info->originalFilename) == kPluginFile;
}

std::string folderShown(const fs::path& relative) {
    return shown(relative) + shown(fs::path("/").make_preferred());
}

// flintcache.asi in the folders one and two below the game folder, apart
// from the loaders' own folders.
std::vector<fs::path> pluginsBelow(const fs::path& game) {
    std::vector<fs::path> found;
    for (const fs::path& first : entriesOf(game)) {
        if (!isFolder(first) ||
            std::any_of(kLoaderFolders.begin(), kLoaderFolders.end(),
                        [&first](const char* name) { return sameFileName(first, name); })) {
            continue;
        }
        if (isFile(first / kPluginFile)) {
            found.push_back(first.filename());
        }
        for (const fs::path& second : entriesOf(first)) {
            if (isFolder(second) && isFile(second / kPluginFile)) {
                found.push_back(first.filename() / second.filename());
            }
        }
    }
    return found;
}

}  // namespace

std::optional<GameFolder> findGameFolder(const fs::path& folder) {
    fs::path candidate = folder;
    for (int levelsUp = 0; levelsUp <= 2; ++levelsUp) {
        if (isFile(candidate / kGameExecutable)) {
            return GameFolder{candidate, levelsUp};
        }
        if (!candidate.has_relative_path()) {
            break;
        }
        candidate = candidate.parent_path();
    }
    return std::nullopt;
}

void checkGameFolder(const fs::path& game, Section& section) {
    const std::string gameVersion = versionOf(game / kGameExecutable);
    const std::string gameShown =
        std::string(kGameExecutable) +
        (gameVersion.empty() ? " (no version information)" : " " + gameVersion);
    if (isFile(game / kHostLibrary)) {
        const std::string hostVersion = versionOf(game / kHostLibrary);
        section.findings.push_back(
            {Level::Ok,
             gameShown + " and " + kHostLibrary +
                 (hostVersion.empty() ? " (no version information)" : " " + hostVersion) +
                 ": after a game update, check in ScriptHookRDR2's release notes that "
                 "they still go together"});
    } else {
        section.findings.push_back(
            {Level::Fix, gameShown + ", but no " + kHostLibrary +
                             ": flintcache runs only under ScriptHookRDR2. Install it beside " +
                             kGameExecutable + "."});
    }

    std::vector<std::string> loaders;
    for (const Loader& loader : kLoaders) {
        if (isFile(game / loader.file)) {
            loaders.push_back(std::string(loader.file) + " (" + loader.whose + ")");
        }
    }
    if (!loaders.empty()) {
        section.findings.push_back({Level::Ok, "ASI loader: " + listed(loaders)});
    } else {
        section.findings.push_back(
            {Level::Fix,
             "no ASI loader: neither dinput8.dll, which comes with ScriptHookRDR2, nor a loader "
             "under another name (version.dll, winmm.dll, dsound.dll, winhttp.dll). Without one "
             "the game loads no .asi file: install ScriptHookRDR2 with its dinput8.dll."});
    }
}

void checkPlugin(const fs::path& game, Section& section) {
    const bool beside = isFile(game / kPluginFile);
    std::vector<fs::path> renamed;      // in the game folder, under another name
    std::vector<fs::path> inLoaderDir;  // relative to the game folder
    for (const fs::path& entry : entriesOf(game)) {
        if (isFile(entry) && isRenamedPlugin(entry)) {
            renamed.push_back(entry.filename());
        }
        const bool loaderFolder =
            std::any_of(kLoaderFolders.begin(), kLoaderFolders.end(),
                        [&entry](const char* name) { return sameFileName(entry, name); });
        if (loaderFolder && isFolder(entry)) {
            for (const fs::path& file : entriesOf(entry)) {
                if (isFile(file) && (sameFileName(file, kPluginFile) || isRenamedPlugin(file))) {
                    inLoaderDir.push_back(entry.filename() / file.filename());
                }
            }
        }
    }

    if (beside) {
        const std::string version = versionOf(game / kPluginFile);
        if (version.empty() || version.rfind(FLINTCACHE_VERSION ".", 0) == 0) {
            section.findings.push_back({Level::Ok, std::string(kPluginFile) +
                                                       (version.empty() ? "" : " " + version) +
                                                       " beside " + kGameExecutable});
        } else {
            section.findings.push_back(
                {Level::Note, std::string(kPluginFile) + " " + version + " beside " +
                                  kGameExecutable + ": this checker is for version " +
                                  FLINTCACHE_VERSION + ", so what it says may not fit"});
        }
    }
    // The game loads every .asi file beside RDR2.exe: the first copy under
    // another name works, every further one doubles the rules.
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        const std::string name = shown(renamed[i]);
        if (!beside && i == 0) {
            section.findings.push_back(
                {Level::Note, name +
                                  " is flintcache under another name, and the game loads it "
                                  "all the same. Renaming it to " +
                                  kPluginFile +
                                  " keeps a later update from adding a second copy."});
        } else {
            section.findings.push_back(
                {Level::Fix, name +
                                 " is a second copy of flintcache: the game loads every .asi "
                                 "file beside " +
                                 kGameExecutable +
                                 ", so flintcache's rules would run twice each frame. Delete " +
                                 name + "."});
        }
    }
    for (const fs::path& copy : inLoaderDir) {
        const std::string folder = folderShown(copy.parent_path());
        if (beside || !renamed.empty()) {
            section.findings.push_back(
                {Level::Fix, shown(copy) + " is a second copy: an ASI loader that also looks in " +
                                 folder + " loads flintcache twice. Delete one of them."});
        } else {
            section.findings.push_back(
                {Level::Note, shown(copy) + ": only ASI loaders that look in " + folder +
                                  " load it from there. If flintcache does nothing in the game, "
                                  "move it beside " +
                                  kGameExecutable + ". Its settings file belongs beside " +
                                  kGameExecutable + " either way."});
        }
    }
    if (beside || !renamed.empty() || !inLoaderDir.empty()) {
        return;
    }
    const std::vector<fs::path> below = pluginsBelow(game);
    for (const fs::path& folder : below) {
        const bool twoDown = folder.has_parent_path();
        section.findings.push_back(
            {Level::Fix,
             std::string(kPluginFile) + " is in " + folderShown(folder) + ", not beside " +
                 kGameExecutable + ": ASI loaders do not look there. Move it" +
                 (twoDown ? " two folders" : " one folder") + " up, into " + shown(game) +
                 " (the zip's files all belong beside " + kGameExecutable + ")."});
    }
    if (below.empty()) {
        section.findings.push_back({Level::Fix, std::string("no ") + kPluginFile + " beside " +
                                                    kGameExecutable +
                                                    ": copy it there from the zip."});
    }
}

}  // namespace checker
