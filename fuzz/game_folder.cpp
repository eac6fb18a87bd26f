/*
 * Keeps one temporary game folder per process, whose paths the functions here share.
 * useGameFolder() comes first, since it sets the paths that the override and writeSettingsFile()
 * use.
 */
#include "fuzz/game_folder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/posix_overrides.h"

namespace fuzz {
namespace {

std::string folder;
std::string file;

// Answers the path's full length even where snprintf cut the text to size - 1 characters.
std::uint32_t executable(char* buffer, std::uint32_t size) {
    const std::string path = folder + "/RDR2.exe";
    std::snprintf(buffer, size, "%s", path.c_str());
    return static_cast<std::uint32_t>(path.size());
}

}  // namespace

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzzer: %s\n", what);
        std::abort();
    }
}

void useGameFolder(const char* name) {
    std::string pattern = std::string("/tmp/flintcache-") + name + "-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder's path.
    require(mkdtemp(pattern.data()) != nullptr, "cannot make a folder");
    folder = pattern;
    file = folder + "/kvr.flintcache.ini";
    platform::Overrides overrides;
    overrides.executablePath = executable;
    platform::setOverrides(overrides);
}

const std::string& settingsFile() {
    return file;
}

void writeSettingsFile(const std::string& bytes) {
    // "wb" empties the file first, so nothing of a longer earlier input remains.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    require(out != nullptr, "cannot write the settings file");
    require(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(), "short write");
    std::fclose(out);
}

}  // namespace fuzz
