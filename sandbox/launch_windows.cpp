#include <windows.h>

#include "sandbox/launch.h"
#include "sandbox/run.h"
#include "testhost/plugin_session.h"

namespace sandbox {
namespace {

std::string fullPath(const std::string& path) {
    char full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : path;
}

std::string quoted(const std::string& arg) {
    return "\"" + arg + "\"";
}

}  // namespace

bool needsLaunch(const Options& options) {
    return !options.inPlace;
}

int launch(const Options& options) {
    Options forwarded = options;
    std::vector<std::pair<std::wstring, std::wstring>> extra;
    if (!options.settingsFile.empty()) {
        // The plug-in finds it where the game keeps it: beside the executable.
        extra.emplace_back(testhost::widen(fullPath(options.settingsFile)), L"kvr.flintcache.ini");
    }
    for (std::string* path : {&forwarded.scenarioFile, &forwarded.settingsFile,
                              &forwarded.traceFile, &forwarded.plotFile}) {
        if (!path->empty()) {
            *path = fullPath(*path);
        }
    }
    std::wstring arguments = L"--in-place";
    for (const std::string& arg : optionArguments(forwarded)) {
        arguments += L" " + testhost::widen(quoted(arg));
    }
    return testhost::runInFreshFolder(arguments, extra);
}

}  // namespace sandbox
