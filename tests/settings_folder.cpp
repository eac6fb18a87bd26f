/*
 * Puts a settings file into a new folder and keeps the path of an RDR2.exe there, which is never
 * created, in one string shared by all hooks.
 */
#include "tests/settings_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace flintcache_test {
namespace {

// The hook is a plain function: it reads the path of the folder alive now.
std::string executable;

std::uint32_t executablePath(char* buffer, std::uint32_t size) {
    // A long path is cut to fit the buffer, yet the full length is returned.
    std::snprintf(buffer, size, "%s", executable.c_str());
    return static_cast<std::uint32_t>(executable.size());
}

}  // namespace

SettingsFolder::SettingsFolder(const std::string& settingsBytes) {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/flintcache-settings-folder-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ + "/kvr.flintcache.ini", std::ios::binary) << settingsBytes;
    executable = folder_ + "/RDR2.exe";
}

SettingsFolder::~SettingsFolder() {
    std::filesystem::remove_all(folder_);
}

platform::Overrides SettingsFolder::overrides() const {
    platform::Overrides overrides;
    overrides.executablePath = executablePath;
    return overrides;
}

std::string SettingsFolder::settingsFile() const {
    return folder_ + "/kvr.flintcache.ini";
}

}  // namespace flintcache_test
