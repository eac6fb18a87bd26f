// The checker's core built for Linux, for its tests: version resources read
// from the files' bytes, and no console of its own.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "checker/system.h"
#include "checker/version_resource.h"

namespace checker {

std::filesystem::path programFolder() {
    std::error_code error;
    // The link names the running executable. If it cannot be read, this overload returns an empty
    // path instead of throwing, and the parent of that is empty too.
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

std::optional<VersionInfo> versionInfo(const std::filesystem::path& file) {
    return versionResourceOf(file);
}

PathKind kindOfPath(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before the general error case, which would otherwise turn an overlong name into
    // Missing.
    if (error == std::errc::filename_too_long) {
        return PathKind::TooLong;
    }
    if (error || !std::filesystem::exists(status)) {
        return PathKind::Missing;
    }
    // The status is that of a link's target, so a link to a folder counts as a folder. Pipes and
    // sockets end up as Device too.
    return std::filesystem::is_directory(status) || std::filesystem::is_regular_file(status)
               ? PathKind::FolderOrFile
               : PathKind::Device;
}

bool folderTakesNewFiles(const std::filesystem::path& folder) {
    // Adding an entry to a folder takes both write and search permission.
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

void writeOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void writeError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool ownsConsole() {
    return false;
}

void waitForEnter() {
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace checker
