#include <windows.h>

#include <atomic>

#include "sandbox/launch.h"
#include "sandbox/run.h"
#include "testhost/plugin_session.h"
#include "testhost/windows_files.h"

namespace sandbox {
namespace {

// A path made whole against the current folder, as the copy in its fresh
// folder needs it.
std::string fullPath(const std::string& path) {
    const std::wstring wide = testhost::fromUtf8(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return path;
    }
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) {
        return path;
    }
    full.resize(written);
    return testhost::utf8(full);
}

// One argument as the C runtime splits a command line: in quotes, with
// backslashes before a quote, and at the end, doubled.
std::wstring quoted(const std::wstring& arg) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

// The exit code of a run that Ctrl+C stopped: what a shell shows for a
// program that SIGINT ended, as for the native run.
constexpr int kStoppedByCtrlC = 130;
std::atomic<bool> stoppedByCtrlC{false};

// Ctrl+C or Ctrl+Break ends the copy (which, in the same console, gets the
// event too) and leaves this program running to remove the copy's folder.
BOOL WINAPI stopTheCopy(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    stoppedByCtrlC = true;
    testhost::stopRunningCopy();
    return TRUE;
}

}  // namespace

bool needsLaunch(const Options& options) {
    return !options.inPlace;
}

bool checkLaunch(const Options& options, std::string& error) {
    // In place, the plug-in writes its settings file beside this program, and
    // the run removes nothing: only the fresh folder a launch makes is right.
    if (options.inPlace && !testhost::runningInFreshFolder()) {
        error =
            "--in-place is the sandbox's own, for the copy it runs in a fresh folder: run "
            "sandbox.exe without it";
        return false;
    }
    return true;
}

int launch(const Options& options) {
    Options forwarded = options;
    std::vector<std::pair<std::wstring, std::wstring>> extra;
    if (!options.settingsFile.empty()) {
        // The plug-in finds it where the game keeps it: beside the executable.
        extra.emplace_back(testhost::fromUtf8(fullPath(options.settingsFile)),
                           L"kvr.flintcache.ini");
    }
    for (std::string* path : {&forwarded.scenarioFile, &forwarded.settingsFile,
                              &forwarded.traceFile, &forwarded.plotFile}) {
        if (!path->empty()) {
            *path = fullPath(*path);
        }
    }
    std::wstring arguments = L"--in-place";
    for (const std::string& arg : optionArguments(forwarded)) {
        arguments += L" " + quoted(testhost::fromUtf8(arg));
    }
    SetConsoleCtrlHandler(stopTheCopy, TRUE);
    const int code = testhost::runInFreshFolder(arguments, extra);
    return stoppedByCtrlC ? kStoppedByCtrlC : code;
}

}  // namespace sandbox
