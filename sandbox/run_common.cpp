#include <chrono>
#include <cstdio>
#include <iostream>

#include "sandbox/plot.h"
#include "sandbox/report.h"
#include "sandbox/run.h"

namespace sandbox {

std::string baseName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

namespace {
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Progress::Progress(std::int32_t frames) : frames_(frames), startedMs_(nowMs()) {}

Progress::~Progress() {
    if (shownMs_ >= 0) {
        std::fputs("\n", stderr);
    }
}

void Progress::frameDone(std::int32_t frame) {
    const std::int64_t now = nowMs();
    if (now - startedMs_ > 3000 && now - shownMs_ > 500) {
        std::fprintf(stderr, "\rframe %d of %d", frame + 1, frames_);
        shownMs_ = now;
    }
}

RunFacts runFacts(const RunPlan& plan) {
    RunFacts facts;
    facts.frames = plan.frames;
    facts.seed = plan.seed;
    if (!plan.settingsFile.empty()) {
        facts.settings = "started from " + baseName(plan.settingsFile);
    } else if (!plan.scenario.settings.empty()) {
        facts.settings = "the scene's:";
        for (const SceneSetting& setting : plan.scenario.settings) {
            facts.settings += " " + setting.name + " = " + setting.value + ";";
        }
        facts.settings.pop_back();
    } else {
        facts.settings = "none at the start, so the plug-in wrote its default file";
    }
    return facts;
}

bool openTrace(const RunPlan& plan, std::FILE*& trace) {
    trace = nullptr;
    if (plan.traceFile.empty()) {
        return true;
    }
    trace = std::fopen(plan.traceFile.c_str(), "wb");
    if (trace == nullptr) {
        std::cerr << "error: " << plan.traceFile << ": cannot be written\n";
        return false;
    }
    return true;
}

int finishRun(const World& world, const RunPlan& plan) {
    printReport(world, runFacts(plan), std::cout);
    if (!plan.plotFile.empty()) {
        std::string error;
        if (!writePlot(world, plan.frames, plan.plotFile, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace sandbox
