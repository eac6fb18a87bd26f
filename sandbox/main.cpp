#include <cstdio>
#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "testhost/windows_files.h"
#endif
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "sandbox/launch.h"
#include "sandbox/options.h"
#include "sandbox/run.h"
#include "text/quoted.h"

namespace {

// Every mistake in the options or the files they name ends here with one
// line and exit code 2, before anything is run.
int sandboxMain(const std::vector<std::string>& args) {
    std::string error;
    const auto options = sandbox::parseOptions(args, error);
    if (!options) {
        return sandbox::refuse(error + ": see --help");
    }
    if (options->help) {
        std::cout << sandbox::kUsage;
        return 0;
    }
    sandbox::RunPlan plan;
    if (!sandbox::checkLaunch(*options, error) || !sandbox::preparePlan(*options, plan, error)) {
        return sandbox::refuse(error);
    }
    if (sandbox::needsLaunch(*options)) {
        return sandbox::launch(*options);
    }
    return sandbox::runPlan(plan);
}

// Whatever was not foreseen still ends in one line, and the temporary
// folder of the run is removed on the way out.
int guarded(const std::vector<std::string>& args) {
    try {
        return sandboxMain(args);
    } catch (const std::exception& e) {
        std::cerr << "error: the sandbox stopped: " << oneLine(e.what()) << "\n";
    } catch (...) {
        std::cerr << "error: the sandbox stopped\n";
    }
    return 1;
}

}  // namespace

#ifdef _WIN32
// Arguments as wide characters, so that a path in any script arrives whole
// whatever the system's code page; UTF-8 within the program.
int wmain(int argc, wchar_t** argv) {
    // The report is the same text on both builds: no CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
    // Messages are UTF-8; a console shows them so while the program runs and
    // gets its own code page back after.
    const UINT consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0) {
        SetConsoleOutputCP(CP_UTF8);
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(testhost::utf8(argv[i]));
    }
    const int code = guarded(args);
    std::cout.flush();
    if (consoleCodePage != 0) {
        SetConsoleOutputCP(consoleCodePage);
    }
    return code;
}
#else
int main(int argc, char** argv) {
    return guarded(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
