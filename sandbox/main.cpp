#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <fstream>
#include <iostream>
#include <sstream>

#include "sandbox/launch.h"
#include "sandbox/options.h"
#include "sandbox/run.h"

namespace {

bool loadScenario(const sandbox::Options& options, sandbox::Scenario& scenario) {
    if (options.scenarioFile.empty()) {
        scenario = sandbox::defaultScenario();
        return true;
    }
    std::ifstream in(options.scenarioFile, std::ios::binary);
    if (!in) {
        std::cerr << "error: " << options.scenarioFile << ": cannot be opened\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto parsed = sandbox::parseScenario(text.str(), options.scenarioFile, error);
    if (!parsed) {
        std::cerr << "error: " << error << "\n";
        return false;
    }
    scenario = *parsed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The report is the same text on both builds: no CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = sandbox::parseOptions(args, error);
    if (!options) {
        std::cerr << "error: " << error << "\n\n" << sandbox::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << sandbox::kUsage;
        return 0;
    }
    sandbox::RunPlan plan;
    if (!loadScenario(*options, plan.scenario)) {
        return 2;
    }
    if (!options->settingsFile.empty() && !std::ifstream(options->settingsFile)) {
        std::cerr << "error: " << options->settingsFile << ": cannot be opened\n";
        return 2;
    }
    plan.frames = options->frames.value_or(plan.scenario.frames);
    plan.seed = options->seed.value_or(plan.scenario.seed);
    plan.settingsFile = options->settingsFile;
    plan.traceFile = options->traceFile;
    plan.plotFile = options->plotFile;
    if (sandbox::needsLaunch(*options)) {
        return sandbox::launch(*options);
    }
    return sandbox::runPlan(plan);
}
