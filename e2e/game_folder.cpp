#include "e2e/game_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "testhost/plugin_session.h"
#include "testhost/windows_files.h"

namespace e2e {
namespace {

std::wstring expectedPath;

}  // namespace

std::wstring settingsPath() {
    return testhost::executableFolder() + L"kvr.flintcache.ini";
}

std::string readSettingsFile() {
    return testhost::readFileBytes(settingsPath());
}

void writeSettingsFile(const std::string& bytes) {
    std::FILE* file = _wfopen(settingsPath().c_str(), L"wb");
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

void removeSettingsFile() {
    DeleteFileW(settingsPath().c_str());
}

std::string expectedDefaultSettings() {
    return testhost::readFileBytes(expectedPath);
}

void setExpectedDefaultSettingsPath(const std::wstring& path) {
    expectedPath = path;
}

int rerunInFolderNamed(const std::wstring& name) {
    const testing::TestInfo* check = testing::UnitTest::GetInstance()->current_test_info();
    const std::wstring filter =
        testhost::widen(std::string(check->test_suite_name()) + "." + check->name());
    return testhost::runInFreshFolder(
        L"--in-place --gtest_filter=" + filter + L" \"--default-settings=" + expectedPath + L"\"",
        {}, name);
}

std::string folderListing() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((testhost::executableFolder() + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            names.emplace_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::wstring& name : names) {
        char narrow[1024];
        WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
        listing += std::string(narrow) + "\n";
    }
    return listing;
}

}  // namespace e2e
