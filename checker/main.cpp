// flintcache-check: tells a player whether flintcache is installed where the
// game loads it and how it will read its settings file. It changes nothing.
//
//   flintcache-check                 the folder this program is in
//   flintcache-check FOLDER          a game folder
//   flintcache-check FILE            a settings file (and the folder it is in)
//
// Exit code: 1 exactly when a line is marked FIX or ??, 0 otherwise; 2 for
// a usage error: a second argument, or a path that is no folder or file
// (none there, too long, a device), told on one line on standard error, as a
// script that reads the report on standard output expects.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "checker/checks.h"
#include "checker/report.h"
#include "checker/system.h"
#include "checker/text.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: flintcache-check [FOLDER | FILE]\n"
    "Looks at a game folder for flintcache (the folder this program is in, if none is given)\n"
    "and tells what flintcache will do with it; changes nothing.\n"
    "A program or library (.exe, .dll or .asi) stands for the folder it is in;\n"
    "any other file is read as a settings file.\n"
    "The report goes to standard output. Exit code: 1 when a line is marked FIX or ??,\n"
    "0 otherwise; 2 for a usage error, told on standard error.\n";

constexpr char kWhatToGive[] = "give the game folder or your settings file (see --help)";

int usageError(const std::string& what) {
    checker::writeError("error: " + what + ": " + kWhatToGive + "\n");
    return 2;
}

int run(const std::vector<fs::path>& args) {
    if (args.size() > 1) {
        return usageError("one folder or file at most, not " + std::to_string(args.size()));
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "/?")) {
        checker::writeOut(kUsage);
        return 0;
    }
    std::error_code error;
    const fs::path given = args.empty() ? checker::programFolder() : fs::absolute(args[0], error);
    const std::string named = checker::shown(args.empty() ? given : args[0]);
    if (error) {
        return usageError(named + " is no folder or file");
    }
    switch (checker::kindOfPath(args.empty() ? given : args[0])) {
        case checker::PathKind::Missing:
            return usageError(named + " is no folder or file");
        case checker::PathKind::TooLong:
            return usageError(named + " is a path longer than this system allows");
        case checker::PathKind::Device:
            return usageError(named + " is a device, not a folder or a file");
        case checker::PathKind::FolderOrFile:
            break;
    }
    const checker::Report report = checker::checkInstall(given.lexically_normal());
    checker::writeOut(checker::printed(report));
    return checker::exitCode(report);
}

template <typename Char>
int runWithArguments(int argc, Char** argv) {
    const std::vector<fs::path> args(argv + 1, argv + argc);
    const int code = run(args);
    if (checker::ownsConsole()) {
        checker::waitForEnter();
    }
    return code;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    return runWithArguments(argc, argv);
}
#else
int main(int argc, char** argv) {
    return runWithArguments(argc, argv);
}
#endif
