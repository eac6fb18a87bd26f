// The plug-in's code linked into this program, driven frame by frame.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/posix_overrides.h"
#include "sandbox/play_native.h"
#include "sandbox/run.h"
#include "settings/settings.h"

namespace sandbox {

namespace {

namespace fs = std::filesystem;

std::string gameFolder;

std::uint32_t gameExecutable(char* buffer, std::uint32_t size) {
    const std::string path = gameFolder + "/RDR2.exe";
    if (path.size() >= size) {
        return 0;
    }
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = '\0';
    return static_cast<std::uint32_t>(path.size());
}

}  // namespace

int runPlan(const RunPlan& plan) {
    char pattern[] = "/tmp/flintcache-sandbox-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "error: cannot make a temporary folder\n";
        return 2;
    }
    gameFolder = pattern;
    if (!plan.settingsFile.empty()) {
        fs::copy_file(plan.settingsFile, gameFolder + "/kvr.flintcache.ini");
    } else if (!plan.scenario.settings.empty()) {
        std::ofstream(gameFolder + "/kvr.flintcache.ini", std::ios::binary)
            << settingsFileText(plan.scenario);
    }
    std::FILE* trace = nullptr;
    if (!openTrace(plan, trace)) {
        fs::remove_all(gameFolder);
        return 2;
    }

    World world(plan.scenario, plan.seed);
    if (!plan.plotFile.empty()) {
        world.keepHistory();
    }
    WorldHost host(world);
    host.setTrace(trace);

    platform::Overrides gameExecutablePath;
    gameExecutablePath.executablePath = gameExecutable;
    Progress progress(plan.frames);
    const auto started = std::chrono::steady_clock::now();
    // The settings come from the game's folder, as in the game.
    playNatively(world, host, plan.frames, gameExecutablePath, loadSettings,
                 [&progress](std::int32_t frame) { progress.frameDone(frame); });
    const std::chrono::duration<double, std::micro> took =
        std::chrono::steady_clock::now() - started;
    if (trace != nullptr) {
        std::fclose(trace);
    }
    fs::remove_all(gameFolder);

    const int code = finishRun(world, plan);
    if (plan.frames > 0) {
        std::printf(
            "\nnative run: %.1f us per frame, the plug-in and the simulated game together\n",
            took.count() / plan.frames);
    }
    return code;
}

}  // namespace sandbox
