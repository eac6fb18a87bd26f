/*
 * Gives the end-to-end checks their game folder, which is the folder of the running executable:
 * they write, read and compare the settings file there. A check that needs another folder name or
 * path length starts a copy of this program there, passing its own name, the row and the default
 * settings path as arguments. The copy's exit code comes back as the result. The path and row set
 * at startup are shared state, so both setters must run before the checks.
 */
#include "e2e/game_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "testhost/plugin_session.h"
#include "testhost/windows_files.h"

namespace e2e {
namespace {

std::wstring expectedPath;
std::string currentRow;

// Works only while a test is running, since GoogleTest has no current test info outside one.
std::wstring currentCheck() {
    const testing::TestInfo* check = testing::UnitTest::GetInstance()->current_test_info();
    return testhost::widen(std::string(check->test_suite_name()) + "." + check->name());
}

}  // namespace

std::wstring settingsPath() {
    return testhost::executableFolder() + L"kvr.flintcache.ini";
}

std::string readSettingsFile() {
    return testhost::readFileBytes(settingsPath());
}

// A failed ASSERT leaves only this function, so the caller goes on unless it checks for fatal
// failures itself.
void writeSettingsFile(const std::string& bytes) {
    ASSERT_TRUE(testhost::writeFileBytes(settingsPath(), bytes))
        << "cannot write the settings file";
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

namespace {

// This program's arguments for running the current check (one row of it,
// when `row` is given) in a copy of itself.
std::wstring rerunArguments(const std::string& row) {
    // The quotes enclose the whole last argument, so a path with spaces stays in one piece.
    return L"--in-place --gtest_filter=" + currentCheck() +
           (row.empty() ? L"" : L" --row=" + testhost::widen(row)) + L" \"--default-settings=" +
           expectedPath + L"\"";
}

}  // namespace

int rerunInFolderNamed(const std::wstring& name) {
    return testhost::runInFreshFolder(rerunArguments(""), {}, name);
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
    // The order in which Windows returns names depends on the file system, so sorting makes
    // listings comparable.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::wstring& name : names) {
        char narrow[1024];
        WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
        listing += std::string(narrow) + "\n";
    }
    return listing;
}

std::string describeFile(const std::string& bytes) {
    if (bytes.size() <= 4096) {
        return bytes;
    }
    // std::hash promises equal results only within one run, so compare these descriptions inside
    // one process and don't store them.
    return "<" + std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes)) + ">";
}

std::map<std::wstring, std::string> folderContents() {
    std::map<std::wstring, std::string> contents =
        testhost::treeContents(testhost::executableFolder());
    for (auto& [name, bytes] : contents) {
        bytes = describeFile(bytes);
    }
    return contents;
}

const std::string& row() {
    return currentRow;
}

void setRow(const std::string& name) {
    currentRow = name;
}

int runRowInNewFolder(const std::string& row, const std::wstring& name, std::size_t length) {
    const std::wstring here = testhost::executableFolder();
    if (length != 0 && length <= here.size() + 1) {
        ADD_FAILURE() << "a game folder's path of " << length << " characters cannot lie below "
                      << testhost::utf8(here);
        return 2;
    }
    // The length counts the trailing backslash: with 50 characters in here and a length of 241,
    // the name is 190 letters, and 50 + 190 + 1 = 241.
    const std::wstring folder =
        here + (length == 0 ? name : std::wstring(length - here.size() - 1, L'g')) + L"\\";
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        ADD_FAILURE() << "cannot make the game folder " << testhost::utf8(folder);
        return 2;
    }
    std::printf("row %s, in %s:\n", row.c_str(), testhost::utf8(folder).c_str());
    const int code = testhost::runCopyIn(folder, rerunArguments(row));
    testhost::removeTree(folder);
    return code;
}

}  // namespace e2e
