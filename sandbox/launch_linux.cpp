#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "sandbox/launch.h"

namespace sandbox {
namespace {

namespace fs = std::filesystem;

// Wine shows the Linux root as drive Z:.
std::string windowsPath(const std::string& path) {
    std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
    for (char& c : text) {
        c = c == '/' ? '\\' : c;
    }
    return text;
}

}  // namespace

bool needsLaunch(const Options& options) {
    return !options.native;
}

int launch(const Options& options) {
    const fs::path build = options.windowsBuild.empty() ? fs::path(FLINTCACHE_WINDOWS_BUILD_DIR)
                                                        : fs::path(options.windowsBuild);
    for (const char* file : {"sandbox.exe", "flintcache.asi", "ScriptHookRDR2.dll"}) {
        if (!fs::exists(build / file)) {
            std::cerr << "error: " << (build / file).string()
                      << " is missing: build the Windows preset first "
                         "(cmake --preset windows && cmake --build --preset windows), "
                         "or run with --native\n";
            return 2;
        }
    }
    Options forwarded = options;
    for (std::string* path :
         {&forwarded.scenarioFile, &forwarded.settingsFile, &forwarded.traceFile}) {
        if (!path->empty()) {
            *path = windowsPath(*path);
        }
    }
    const std::string runner = std::string(FLINTCACHE_SOURCE_DIR) + "/cmake/wine-run.sh";
    const std::string exe = (build / "sandbox.exe").string();
    std::vector<std::string> args = {runner, exe};
    for (const std::string& arg : optionArguments(forwarded)) {
        args.push_back(arg);
    }
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    setenv("FLINTCACHE_WINEPREFIX", (build / "wineprefix").c_str(), 0);
    std::cout.flush();
    execv(runner.c_str(), argv.data());
    std::cerr << "error: cannot run " << runner << "\n";
    return 2;
}

}  // namespace sandbox
