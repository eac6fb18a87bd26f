#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <vector>

#include "checker/checks.h"
#include "checker/system.h"
#include "checker/text.h"
#include "settings/default_file.h"
#include "text/quoted.h"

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
    {"dinput8.dll", "by our reading, the one ScriptHookRDR2 comes with"},
    {"version.dll", "by our reading, a name other ASI loaders use"},
    {"winmm.dll", "by our reading, a name other ASI loaders use"},
    {"dsound.dll", "by our reading, a name other ASI loaders use"},
    {"winhttp.dll", "by our reading, a name other ASI loaders use"},
}};
// Folders some ASI loaders look in besides the game folder.
constexpr std::array<const char*, 2> kLoaderFolders = {"scripts", "plugins"};

// The bytes the plug-in writes as its default file, as the zip has them;
// nothing when the file cannot be read.
std::optional<bool> holdsTheDefaultFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string defaultText = defaultFileText();
    std::string bytes(defaultText.size() + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes == defaultText;
}

std::string versionOf(const fs::path& file) {
    const auto info = versionInfo(file);
    return info ? info->fileVersion : "";
}

const std::string kPlugin(kPluginFile);

// flintcache under any name or ending: its version resource names it
// flintcache.asi. The zip's other files, and any other program, name
// themselves.
bool isPlugin(const fs::path& file) {
    const auto info = versionInfo(file);
    return info && lowerAscii(info->originalFilename) == kPlugin;
}

// A file named flintcache.asi is flintcache unless its version resource
// names it otherwise: then it is another program under that name.
bool isForeign(const std::optional<VersionInfo>& info) {
    return info && !info->originalFilename.empty() && lowerAscii(info->originalFilename) != kPlugin;
}
bool isNamedPlugin(const fs::path& file) {
    return isFile(file) && sameFileName(file, kPlugin) && !isForeign(versionInfo(file));
}

// What is said of a copy of flintcache that no ASI loader loads, while
// another copy is there to load or to mend.
const std::string kNeverLoaded =
    " is a copy of flintcache that the game does not load (by our reading, ASI loaders load only "
    "files ending in .asi): delete it.";

bool endsInAsi(const fs::path& file) {
    return lowerAscii(shown(file.extension())) == ".asi";
}

std::string folderShown(const fs::path& relative) {
    return shown(relative) + shown(fs::path("/").make_preferred());
}

bool isLoaderFolderName(const fs::path& folder) {
    return std::any_of(kLoaderFolders.begin(), kLoaderFolders.end(),
                       [&folder](const char* name) { return sameFileName(folder, name); });
}

// flintcache.asi in the folders one and two below the game folder, apart
// from the loaders' own folders. A folder the checker cannot look in goes
// to `unseen`, relative to the game folder.
std::vector<fs::path> pluginsBelow(const std::vector<fs::path>& gameEntries,
                                   std::vector<fs::path>& unseen) {
    std::vector<fs::path> found;
    for (const fs::path& first : gameEntries) {
        if (!isFolder(first) || isLoaderFolderName(first)) {
            continue;
        }
        const auto seconds = listing(first);
        if (!seconds || !canLookFor(first / kPlugin)) {
            unseen.push_back(first.filename());
            continue;
        }
        if (isNamedPlugin(first / kPlugin)) {
            found.push_back(first.filename());
        }
        for (const fs::path& second : *seconds) {
            if (!isFolder(second)) {
                continue;
            }
            // Windows may find a file by its name in a folder it may not
            // list: such a folder is told all the same.
            if (!canList(second) || !canLookFor(second / kPlugin)) {
                unseen.push_back(first.filename() / second.filename());
            } else if (isNamedPlugin(second / kPlugin)) {
                found.push_back(first.filename() / second.filename());
            }
        }
    }
    return found;
}

// Copies of flintcache one or two folders down, where ASI loaders do not
// look: the first to be moved up when no other copy is there to load or to
// mend, else old copies to delete. That there is no copy anywhere is told
// when `tellNone`.
void pluginsDown(const fs::path& game, const std::vector<fs::path>& below, bool otherCopy,
                 bool tellNone, Section& section) {
    for (const fs::path& folder : below) {
        if (otherCopy || folder != below.front()) {
            section.findings.push_back(
                {Level::Note, kPlugin + " in " + folderShown(folder) +
                                  " is a copy that the game does not load (by our reading, ASI "
                                  "loaders do not look there): delete it" +
                                  (otherCopy ? std::string(".")
                                             : " once the one in " + folderShown(below.front()) +
                                                   " is in place.")});
            continue;
        }
        const bool twoDown = folder.has_parent_path();
        section.findings.push_back(
            {Level::Fix,
             kPlugin + " is in " + folderShown(folder) + ", not beside " + kGameExecutable +
                 ": by our reading, ASI loaders do not look there. Move it" +
                 (twoDown ? " two folders" : " one folder") + " up, into " + shown(game) +
                 " (the zip's files all belong beside " + kGameExecutable + ")."});
    }
    if (below.empty() && !otherCopy && tellNone) {
        section.findings.push_back({Level::Fix, std::string("no ") + kPlugin + " beside " +
                                                    kGameExecutable +
                                                    ": copy it there from the zip."});
    }
}

// A folder the checker could not look in: what it may hold is not told.
Finding couldNotLook(const std::string& folder, const std::string& untold) {
    return {Level::CouldNotLook,
            "the checker could not look in " + folder +
                ": it could not see what the folder holds, so it does not tell " + untold +
                ". Give your user the right to list that folder, or look in it yourself."};
}

// A folder one or two down: a copy there is never loaded, and is a note
// beside another copy; with none, the line that none is there stands. So
// what it holds cannot change whether flintcache runs as set.
Finding couldNotLookBelow(const std::string& folder) {
    return {Level::Note, "the checker could not look in " + folder +
                             ": it could not see what the folder holds, but a copy of flintcache "
                             "there is one the game does not load (by our reading, ASI loaders "
                             "do not look there). Give your user the right to list that folder, "
                             "or look in it yourself, if you want to know."};
}

// The zip's files beside RDR2.exe, with what each is; the plug-in has lines
// of its own. The copy of the default file is told apart when the player
// has edited it, as flintcache never reads it.
void listZipFiles(const fs::path& game, Section& section) {
    for (const ZipFile& file : kZipFiles) {
        const fs::path path = game / file.name;
        if (file.name == kPluginFile || !isFile(path)) {
            continue;
        }
        const std::optional<bool> asInTheZip =
            file.name == kSettingsExampleFile ? holdsTheDefaultFile(path) : true;
        if (!asInTheZip) {
            section.findings.push_back(
                {Level::Note, "the checker cannot read " + std::string(file.name) +
                                  " (another program keeps it open, or this user may not read "
                                  "it), so it cannot tell whether it is as the zip has it; "
                                  "flintcache never reads it."});
            continue;
        }
        if (!*asInTheZip) {
            section.findings.push_back(editedExample(game, path));
            continue;
        }
        section.findings.push_back(
            {Level::Ok, std::string(file.name) + ": " + std::string(file.what)});
    }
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
                             ": flintcache runs only under ScriptHookRDR2. Install it as its "
                             "readme says (by our reading, beside " +
                             kGameExecutable + ")."});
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
             "under another name (version.dll, winmm.dll, dsound.dll, winhttp.dll). By our "
             "reading, without one the game loads no .asi file: install ScriptHookRDR2 with its "
             "dinput8.dll."});
    }
}

void checkPlugin(const fs::path& game, Section& section) {
    const bool there = isFile(game / kPlugin);
    const auto info = there ? versionInfo(game / kPlugin) : std::nullopt;
    const bool foreign = isForeign(info);
    const bool beside = there && !foreign;
    std::vector<fs::path> renamed;        // in the game folder, ending in .asi
    std::vector<fs::path> notLoaded;      // in the game folder, with another ending
    std::vector<fs::path> inLoaderDir;    // relative to the game folder, ending in .asi
    std::vector<fs::path> unloadedThere;  // relative to the game folder, another ending
    std::vector<fs::path> unseen;         // folders below it the checker cannot look in
    const auto gameEntries = listing(game);
    std::vector<fs::path> loaderFolders;
    if (gameEntries) {
        for (const fs::path& entry : *gameEntries) {
            if (isFile(entry) && !sameFileName(entry, kPlugin) && isPlugin(entry)) {
                (endsInAsi(entry) ? renamed : notLoaded).push_back(entry.filename());
            }
            if (isLoaderFolderName(entry) && isFolder(entry)) {
                loaderFolders.push_back(entry);
            }
        }
    } else {
        // Windows finds a folder by its name in any letter case.
        for (const char* name : kLoaderFolders) {
            if (isFolder(game / name)) {
                loaderFolders.push_back(game / name);
            }
        }
    }
    for (const fs::path& folder : loaderFolders) {
        const auto files = listing(folder);
        if (!files) {
            unseen.push_back(folder.filename());
            continue;
        }
        for (const fs::path& file : *files) {
            if (isNamedPlugin(file) || (isFile(file) && endsInAsi(file) && isPlugin(file))) {
                inLoaderDir.push_back(folder.filename() / file.filename());
            } else if (isFile(file) && isPlugin(file)) {
                unloadedThere.push_back(folder.filename() / file.filename());
            }
        }
    }

    // The game loads every .asi file beside RDR2.exe: the first copy under
    // another name works, every further one doubles the rules.
    const bool loaded = beside || !renamed.empty();
    std::vector<fs::path> below;
    if (gameEntries) {
        below = pluginsBelow(*gameEntries, unseen);
    }
    // With none loaded, one copy is to be put in place, the first of: one
    // under another ending beside RDR2.exe, one in the loaders' folders (as
    // .asi, then another ending), one a folder or two down. The others go.
    const bool toPlace = !loaded && (!notLoaded.empty() || !inLoaderDir.empty() ||
                                     !unloadedThere.empty() || !below.empty());
    if (foreign && loaded) {
        section.findings.push_back(
            {Level::Note, kPlugin + " beside " + kGameExecutable +
                              " is not flintcache: its version resource names it " +
                              oneLine(info->originalFilename) +
                              ", and by our reading the game loads flintcache from " +
                              shown(renamed[0]) +
                              ". Give that program another name ending in .asi, so that "
                              "unpacking a later flintcache zip does not overwrite it."});
    } else if (foreign) {
        section.findings.push_back(
            {Level::Fix, kPlugin + " beside " + kGameExecutable +
                             " is not flintcache: its version resource names it " +
                             oneLine(info->originalFilename) +
                             ". Give that program another name ending in .asi, then " +
                             (toPlace ? std::string("put flintcache in its place as a line below "
                                                    "says.")
                                      : "copy " + kPlugin + " from flintcache's zip beside " +
                                            kGameExecutable + ".")});
    } else if (beside) {
        const std::string version = info ? info->fileVersion : "";
        if (version.empty() || version.rfind(FLINTCACHE_VERSION ".", 0) == 0) {
            section.findings.push_back(
                {Level::Ok,
                 kPlugin + (version.empty() ? "" : " " + version) + " beside " + kGameExecutable});
        } else {
            section.findings.push_back(
                {Level::Note, kPlugin + " " + version + " beside " + kGameExecutable +
                                  ": this checker is for version " + FLINTCACHE_VERSION +
                                  ", so what it says may not fit"});
        }
    }
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        const std::string name = shown(renamed[i]);
        if (!beside && i == 0) {
            // Another program has the name while it is there.
            section.findings.push_back(
                {Level::Note, name +
                                  " is flintcache under another name, and by our reading the "
                                  "game loads it all the same. " +
                                  (foreign ? "Once that program has another name, renaming " +
                                                 name + " to " + kPlugin
                                           : "Renaming it to " + kPlugin) +
                                  " keeps a later update from adding a second copy."});
        } else {
            section.findings.push_back(
                {Level::Fix, name +
                                 " is a second copy of flintcache: by our reading, the game loads "
                                 "every .asi file beside " +
                                 kGameExecutable +
                                 ", so flintcache's rules would run twice each frame. Delete " +
                                 name + "."});
        }
    }
    // A copy with another ending is never loaded.
    for (std::size_t i = 0; i < notLoaded.size(); ++i) {
        const std::string name = shown(notLoaded[i]);
        if (!loaded && i == 0) {
            section.findings.push_back(
                {Level::Fix, name +
                                 " is flintcache, but by our reading ASI loaders load only files "
                                 "ending in .asi, so the game does not load it. Rename it to " +
                                 kPlugin + "."});
        } else if (!loaded) {
            section.findings.push_back(
                {Level::Note, name +
                                  " is another copy of flintcache that the game does not load (by "
                                  "our reading, ASI loaders load only files ending in .asi): "
                                  "delete it once " +
                                  shown(notLoaded[0]) + " is renamed to " + kPlugin + "."});
        } else {
            section.findings.push_back({Level::Note, name + kNeverLoaded});
        }
    }
    for (std::size_t i = 0; i < inLoaderDir.size(); ++i) {
        const fs::path& copy = inLoaderDir[i];
        const std::string folder = folderShown(copy.parent_path());
        if (loaded) {
            section.findings.push_back(
                {Level::Fix, shown(copy) +
                                 " is a second copy: by our reading, an ASI loader that "
                                 "also looks in " +
                                 folder + " loads flintcache twice. Delete one of them."});
        } else if (i == 0 && notLoaded.empty()) {
            section.findings.push_back(
                {Level::Fix, shown(copy) + " is not beside " + kGameExecutable +
                                 ", where the zip's files belong: by our reading, only some ASI "
                                 "loaders look in " +
                                 folder + ". Move it one folder up, into " + shown(game) + "."});
        } else {
            // Once the copy to put in place is there, a loader that looks
            // here too loads this one as well.
            section.findings.push_back(
                {Level::Fix, shown(copy) +
                                 " is a further copy of flintcache: by our reading, an ASI loader "
                                 "that also looks in " +
                                 folder + " loads it as well as the one put in place beside " +
                                 kGameExecutable + ", so flintcache would run twice. Delete " +
                                 shown(copy) + "."});
        }
    }
    // In the loaders' folders too, only a file ending in .asi is loaded.
    const bool otherCopy = loaded || !notLoaded.empty() || !inLoaderDir.empty();
    for (std::size_t i = 0; i < unloadedThere.size(); ++i) {
        const std::string name = shown(unloadedThere[i]);
        section.findings.push_back(
            otherCopy || i > 0
                ? Finding{Level::Note, name + kNeverLoaded}
                : Finding{Level::Fix, name +
                                          " is flintcache, but by our reading ASI loaders load "
                                          "only files ending in .asi, so the game does not load "
                                          "it. Move it one folder up, into " +
                                          shown(game) + ", and rename it to " + kPlugin + "."});
    }
    pluginsDown(game, below, otherCopy || !unloadedThere.empty(), !foreign, section);
    if (!gameEntries) {
        section.findings.push_back(couldNotLook(
            shown(game),
            "copies of flintcache under other names, copies in the folders below it other than " +
                listed({folderShown(kLoaderFolders[0]), folderShown(kLoaderFolders[1])}) +
                ", files named nearly as " + kSettingsFileName + ", or leftover " +
                kTemporaryFileName + " to ~0" + std::to_string(kTemporaryNames - 1) + " files"));
    }
    for (const fs::path& folder : unseen) {
        // The loaders' own folders are where some loaders look; the others
        // are one or two folders down.
        const bool loaderFolder = !folder.has_parent_path() && isLoaderFolderName(folder);
        section.findings.push_back(
            loaderFolder ? couldNotLook(folderShown(folder), "a copy of flintcache there")
                         : couldNotLookBelow(folderShown(folder)));
    }
    listZipFiles(game, section);
}

}  // namespace checker
