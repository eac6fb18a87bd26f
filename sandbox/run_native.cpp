// The plug-in's code linked into this program, driven frame by frame.
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "peds/frame_loop.h"
#include "platform/posix_overrides.h"
#include "plugin/entry.h"
#include "sandbox/report.h"
#include "sandbox/run.h"
#include "sandbox/world_host.h"
#include "settings/settings.h"

namespace sandbox {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kClockStart = 1'000'000'000;

const World* activeWorld = nullptr;
std::string gameFolder;

std::int64_t worldClock() {
    return kClockStart + activeWorld->frame() * World::kFrameNanos;
}

std::int16_t worldKeys(std::int32_t key) {
    return static_cast<std::int16_t>(activeWorld->keyDown(key) ? 0x8000 : 0);
}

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
    activeWorld = &world;
    platform::Overrides overrides;
    overrides.monotonicNanos = worldClock;
    overrides.asyncKeyState = worldKeys;
    overrides.executablePath = gameExecutable;
    platform::setOverrides(overrides);
    testhostAttach(&host);

    const auto module = std::bit_cast<ModuleHandle>(std::uintptr_t{0x180000000});
    dllEntry(module, 1);
    lastDropTime = kClockStart;  // as at the module's load

    using Clock = std::chrono::steady_clock;
    Clock::duration inPlugin{};
    Progress progress(plan.frames);
    for (std::int32_t frame = 0; frame < plan.frames; ++frame) {
        world.beginFrame(frame);
        const auto before = Clock::now();
        if (frame == 0) {
            loadSettings();
        }
        runFramePass();
        const auto after = Clock::now();
        inPlugin += after - before;
        world.endFrame();
        progress.frameDone(frame);
    }
    dllEntry(module, 0);
    testhostAttach(nullptr);
    platform::setOverrides({});
    if (trace != nullptr) {
        std::fclose(trace);
    }
    fs::remove_all(gameFolder);

    const int code = finishRun(world, plan);
    if (plan.frames > 0) {
        const double micros =
            std::chrono::duration<double, std::micro>(inPlugin).count() / plan.frames;
        std::printf(
            "\nnative run: %.1f us per frame in the plug-in (with the simulated game's answers)\n",
            micros);
    }
    return code;
}

}  // namespace sandbox
