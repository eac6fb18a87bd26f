// The fuzzers read their inputs in memory, through what the plug-in and the
// checker run once a file's bytes are read. These tests hold that reading
// the file on disk comes to the same, for every input the fuzzers keep (their
// corpora and regressions), and that the plug-in leaves the file as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checker/settings_inspection.h"
#include "checker/version_resource.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "settings/settings_explained.h"
#include "tests/settings_folder.h"
#include "tests/text_files.h"

namespace {

namespace fs = std::filesystem;
using flintcache_test::readBytes;

// Every file in these folders, in order; a folder that is not there has none.
std::vector<fs::path> filesIn(std::initializer_list<fs::path> folders) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The fuzzers' reading: the library's LoadData on the bytes LoadFile reads.
SettingValues valuesInMemory(const std::string& bytes) {
    holdSettings(builtInValues());
    IniDocument ini;
    ini.LoadData(bytes.data(), bytes.size());
    applySettings(ini);
    return heldSettings();
}

TEST(FuzzInputs, SettingsReadTheSameFromDiskAndLeaveTheFileAlone) {
    std::vector<fs::path> files =
        filesIn({FLINTCACHE_FUZZ_INPUTS "/corpus", FLINTCACHE_FUZZ_INPUTS "/regressions"});
    files.emplace_back(FLINTCACHE_DEFAULT_SETTINGS);
    ASSERT_GT(files.size(), 1u);
    std::size_t valuesFromFiles = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const std::string bytes = readBytes(path);
        const SettingValues inMemory = valuesInMemory(bytes);
        const checker::SettingsInspection inspected = checker::inspectSettingsText(bytes);

        const flintcache_test::SettingsFolder folder(bytes);
        platform::setOverrides(folder.overrides());
        holdSettings(builtInValues());  // as at the game's start
        loadSettings();
        platform::setOverrides({});
        EXPECT_EQ(heldSettings(), inMemory) << "loadSettings reads the file otherwise";
        EXPECT_EQ(readBytes(folder.settingsFile()), bytes) << "loadSettings changed the file";

        const checker::SettingsInspection onDisk = checker::inspectSettings(folder.settingsFile());
        EXPECT_EQ(onDisk.state, checker::SettingsInspection::State::Read);
        EXPECT_EQ(onDisk.bytes, bytes) << "the checker reads other bytes than the library";
        for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
            EXPECT_EQ(onDisk.settings[i].read.value, inMemory[i]) << kSettingSpecs[i].name;
            EXPECT_EQ(inspected.settings[i].read.value, inMemory[i]) << kSettingSpecs[i].name;
            valuesFromFiles += inspected.settings[i].read.fromFile ? 1u : 0u;
        }
    }
    // Not built-in values alone: the inputs set values, so both readings had
    // something to agree on.
    EXPECT_GT(valuesFromFiles, 0u);
}

// What the library makes of a line on its own: nothing, a section header,
// or an entry.
IniLine libraryLine(const IniLine& line) {
    IniLine read;
    const std::string data = "\n" + line.text;
    IniDocument ini;
    ini.LoadData(data.data(), data.size());
    IniDocument::TNamesDepend sections;
    ini.GetAllSections(sections);
    read.kind = IniLine::Kind::Blank;  // for "nothing"
    for (const auto& section : sections) {
        IniDocument::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        if (keys.empty()) {
            read.kind = IniLine::Kind::Section;
            read.section = section.pItem;
        } else {
            read.kind = IniLine::Kind::Entry;
            read.key = keys.front().pItem;
            read.value = ini.GetValue(section.pItem, read.key.c_str(), "");
        }
    }
    return read;
}

// The checker classes most lines without the library, where it can tell
// that the library passes over them; every line must still be what the
// library makes of it.
TEST(FuzzInputs, EveryLineIsWhatTheLibraryMakesOfIt) {
    std::vector<fs::path> files =
        filesIn({FLINTCACHE_FUZZ_INPUTS "/corpus", FLINTCACHE_FUZZ_INPUTS "/regressions"});
    files.emplace_back(FLINTCACHE_DEFAULT_SETTINGS);
    std::size_t passedOver = 0;
    std::size_t read = 0;
    for (const fs::path& path : files) {
        const SettingsText text = readSettingsText(readBytes(path));
        for (const std::vector<IniLine>* lines : {&text.lines, &text.afterNul}) {
            for (const IniLine& line : *lines) {
                // A "[" alone takes its name from a later line: not a line alone.
                if (line.continuedOn > 0 || line.kind == IniLine::Kind::HeaderRest) {
                    continue;
                }
                SCOPED_TRACE(path.string() + ", line " + std::to_string(line.number));
                const IniLine library = libraryLine(line);
                switch (library.kind) {
                    case IniLine::Kind::Section:
                        EXPECT_EQ(line.kind, IniLine::Kind::Section);
                        EXPECT_EQ(line.section, library.section);
                        ++read;
                        break;
                    case IniLine::Kind::Entry:
                        EXPECT_EQ(line.kind, IniLine::Kind::Entry);
                        EXPECT_EQ(line.key, library.key);
                        EXPECT_EQ(line.value, library.value);
                        ++read;
                        break;
                    default:
                        EXPECT_NE(line.kind, IniLine::Kind::Section);
                        EXPECT_NE(line.kind, IniLine::Kind::Entry);
                        ++passedOver;
                        break;
                }
            }
        }
    }
    EXPECT_GT(passedOver, 0u);
    EXPECT_GT(read, 0u);
}

std::optional<std::pair<std::string, std::string>> shown(
    const std::optional<checker::VersionInfo>& info) {
    if (!info) {
        return std::nullopt;
    }
    return std::make_pair(info->fileVersion, info->originalFilename);
}

// Where to cut a file of `size` bytes short: at eighths of it, and one and
// two bytes before its end, where a reader that runs past the end would part
// from one that stops.
std::vector<std::size_t> cutsOf(std::size_t size) {
    std::vector<std::size_t> cuts;
    for (std::size_t eighth = 0; eighth < 8; ++eighth) {
        cuts.push_back(size * eighth / 8);
    }
    for (std::size_t shortBy = 1; shortBy <= 2 && shortBy <= size; ++shortBy) {
        cuts.push_back(size - shortBy);
    }
    return cuts;
}

TEST(FuzzInputs, VersionResourcesReadTheSameFromDiskAsInMemory) {
    const std::vector<fs::path> files =
        filesIn({FLINTCACHE_FUZZ_INPUTS "/version_resource_corpus",
                 FLINTCACHE_FUZZ_INPUTS "/version_resource_regressions"});
    ASSERT_FALSE(files.empty());
    char pattern[] = "/tmp/flintcache-version-resources-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "program.dll";
    std::size_t withResource = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const std::string bytes = readBytes(path);
        EXPECT_EQ(shown(checker::versionResourceOf(path)),
                  shown(checker::versionResourceIn(bytes)));
        withResource += checker::versionResourceIn(bytes).has_value() ? 1u : 0u;
        for (const std::size_t cut : cutsOf(bytes.size())) {
            const std::string part = bytes.substr(0, cut);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << part;
            EXPECT_EQ(shown(checker::versionResourceOf(file)),
                      shown(checker::versionResourceIn(part)))
                << "cut after " << cut << " bytes";
        }
    }
    fs::remove_all(pattern);
    EXPECT_GT(withResource, 0u) << "no input has a version resource to read";
}

}  // namespace
