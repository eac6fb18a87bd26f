// The release zip's files, from packaging/zip_files.tsv, the one list of
// them: compiled in and read at compile time, so a malformed row stops the
// build.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "checker/tables.h"
#include "settings/settings_file.h"
#include "text/tsv.h"

namespace checker {

struct ZipFile {
    std::string_view name;
    std::string_view what;  // what it is to a player: "the checker"
};

namespace zip_detail {

constexpr ZipFile readRow(std::string_view line) {
    tsv::requireColumns(line, 2);
    const ZipFile file{tsv::column(line, 0), tsv::column(line, 1)};
    if (file.name.empty() || file.what.empty()) {
        tsv::badTable("a row is not a name and what it is");
    }
    return file;
}

constexpr bool endsWith(std::string_view name, std::string_view ending) {
    return name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending;
}

// The name of the zip's one file with this ending.
template <std::size_t N>
constexpr std::string_view onlyOneEndingIn(const std::array<ZipFile, N>& files,
                                           std::string_view ending) {
    std::string_view found;
    for (const ZipFile& file : files) {
        if (endsWith(file.name, ending)) {
            if (!found.empty()) {
                tsv::badTable("two files with the same ending");
            }
            found = file.name;
        }
    }
    if (found.empty()) {
        tsv::badTable("no file with that ending");
    }
    return found;
}

}  // namespace zip_detail

inline constexpr auto kZipFiles = tsv::readRows<ZipFile, tsv::rowCount(tables::zip_files)>(
    tables::zip_files, zip_detail::readRow);

// The plug-in is the zip's one .asi file, the checker its one program, and
// the default settings file under another name its one .ini file.
inline constexpr std::string_view kPluginFile = zip_detail::onlyOneEndingIn(kZipFiles, ".asi");
inline constexpr std::string_view kCheckerFile = zip_detail::onlyOneEndingIn(kZipFiles, ".exe");
inline constexpr std::string_view kSettingsExampleFile =
    zip_detail::onlyOneEndingIn(kZipFiles, ".ini");

constexpr bool isZipFile(std::string_view name) {
    for (const ZipFile& file : kZipFiles) {
        if (file.name == name) {
            return true;
        }
    }
    return false;
}
// Unpacking a new zip over an install, every overwrite answered yes, must
// leave the player's settings as they are.
static_assert(!isZipFile(kSettingsFileName), "the zip must not hold the settings file itself");

}  // namespace checker
