/*
 * Hands a run over to the Windows build under wine by replacing this process with
 * cmake/wine-run.sh. checkLaunch and launch pick the build folder through the same windowsBuild,
 * and checkLaunch has to pass first, since launch does not look at the files or the PATH again.
 * The options travel as command-line text, with their file paths rewritten for wine. When the exec
 * succeeds launch never returns, so the exit code seen outside is the script's.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>

#include "sandbox/files.h"
#include "sandbox/launch.h"

namespace sandbox {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWindowsFiles[] = {"sandbox.exe", "flintcache.asi", "ScriptHookRDR2.dll"};

fs::path windowsBuild(const Options& options) {
    return options.windowsBuild.empty() ? fs::path(FLINTCACHE_WINDOWS_BUILD_DIR)
                                        : fs::path(options.windowsBuild);
}

// Wine shows the Linux root as drive Z:.
std::string windowsPath(const std::string& path) {
    std::error_code ignored;
    fs::path absolute = fs::absolute(path, ignored);
    std::string text =
        "Z:" + (absolute.empty() ? fs::path(path) : absolute).lexically_normal().string();
    for (char& c : text) {
        c = c == '/' ? '\\' : c;
    }
    return text;
}

// Whether `wine` is a program on the PATH, as the shell of cmake/wine-run.sh
// looks for it: without it the script would end in the shell's own message
// and 127, after the run had begun.
bool wineOnPath() {
    const char* variable = std::getenv("PATH");
    // The shell's search path when PATH is not set.
    const std::string_view path = variable != nullptr ? variable : "/usr/bin:/bin";
    std::size_t start = 0;
    // The bound is <= so that an empty last entry is still looked at: in "/bin:" the second round
    // starts at 5, the size, and finds an empty folder, which stands for the current one.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        end = end == std::string_view::npos ? path.size() : end;
        const std::string_view folder = path.substr(start, end - start);
        const fs::path wine = fs::path(folder.empty() ? "." : std::string(folder)) / "wine";
        std::error_code problem;
        // A folder can pass the X_OK test too, so the regular-file test comes first.
        if (fs::is_regular_file(wine, problem) && ::access(wine.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

bool needsLaunch(const Options& options) {
    return !options.native;
}

bool checkLaunch(const Options& options, std::string& error) {
    if (options.native) {
        return true;
    }
    const fs::path build = windowsBuild(options);
    // Empty for the default folder, and the checks below use that to choose their wording: a
    // folder the user named is blamed by its option, the default one by the missing file.
    const std::string named =
        options.windowsBuild.empty() ? std::string() : "--windows-build " + shownPath(build) + ": ";
    std::error_code problem;
    const fs::file_status status = fs::status(build, problem);
    if (!named.empty() && !fs::is_directory(status)) {
        error = named + (fs::exists(status) ? "is not a folder" : "there is no such folder") +
                ": name the Windows build folder, the one that holds sandbox.exe";
        return false;
    }
    for (const char* file : kWindowsFiles) {
        if (!fs::is_regular_file(build / file, problem)) {
            error = named.empty()
                        ? shownPath((build / file).string()) +
                              " is missing: build the Windows preset first (cmake --preset "
                              "windows && cmake --build --preset windows), or run with --native"
                        : named + "holds no " + file +
                              ": build the Windows preset there first, or name the folder "
                              "that holds it";
            return false;
        }
    }
    if (!wineOnPath()) {
        error =
            "wine is not on the PATH, and the Windows build runs under it: install wine "
            "(apt-get install wine), or run with --native";
        return false;
    }
    return true;
}

int launch(const Options& options) {
    const fs::path build = windowsBuild(options);
    Options forwarded = options;
    for (std::string* path : {&forwarded.scenarioFile, &forwarded.settingsFile,
                              &forwarded.traceFile, &forwarded.plotFile}) {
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
    // These pointers lead into the strings of args, so args must not change from here until execv.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The final 0 keeps a prefix that the environment already names.
    setenv("FLINTCACHE_WINEPREFIX", (build / "wineprefix").c_str(), 0);
    // execv drops whatever the stream still buffers.
    std::cout.flush();
    execv(runner.c_str(), argv.data());
    // Reached only when execv failed.
    std::cerr << "error: cannot run " << shownPath(runner) << ": check that the source folder "
              << "holds cmake/wine-run.sh and that wine is installed\n";
    return 2;
}

}  // namespace sandbox
