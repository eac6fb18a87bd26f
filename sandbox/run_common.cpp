/*
 * Turns the parsed options into a RunPlan and handles what surrounds a run: trace file, progress
 * line, plot and report. preparePlan comes first and fills the plan; the runner then takes the
 * trace from openTrace, hands it back to closeTrace, and calls finishRun once the world has played
 * its frames. Failures in preparePlan come back as text, while the later steps print theirs
 * through refuse.
 */
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

#include "sandbox/files.h"
#include "sandbox/plot.h"
#include "sandbox/report.h"
#include "sandbox/run.h"

namespace sandbox {

// Without a separator the path comes back whole; one that ends in a separator gives an empty
// string.
std::string baseName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

namespace {
// A steady clock, so a change of the system time cannot disturb the intervals Progress measures.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Progress::Progress(std::int32_t frames) : frames_(frames), startedMs_(nowMs()) {}

// The progress line is rewritten in place and has no line end of its own, so one is added here,
// but only if a line was shown.
Progress::~Progress() {
    if (shownMs_ >= 0) {
        std::fputs("\n", stderr);
    }
}

void Progress::frameDone(std::int32_t frame) {
    const std::int64_t now = nowMs();
    // Silent for the first 3 seconds, then at most one line in each half second.
    if (now - startedMs_ > 3000 && now - shownMs_ > 500) {
        std::fprintf(stderr, "\rframe %d of %d", frame + 1, frames_);
        shownMs_ = now;
    }
}

RunFacts runFacts(const RunPlan& plan) {
    RunFacts facts;
    facts.frames = plan.frames;
    facts.seed = plan.seed;
    // A settings file takes precedence over the scene's own settings, the same order in which
    // runInFolder picks the text it writes.
    if (!plan.settingsFile.empty()) {
        facts.settings = "started from " + baseName(plan.settingsFile);
    } else if (!plan.scenario.settings.empty()) {
        facts.settings = "the scene's:";
        for (const SceneSetting& setting : plan.scenario.settings) {
            facts.settings += " " + setting.name + " = " + setting.value + ";";
        }
        // Drops the last semicolon: two settings read "the scene's: a = 1; b = 2". The list is not
        // empty here, so a semicolon is there to drop.
        facts.settings.pop_back();
    } else {
        facts.settings = "none at the start, so the plug-in wrote its default file";
    }
    return facts;
}

int refuse(const std::string& line) {
    std::cerr << "error: " << line << "\n";
    return 2;
}

bool preparePlan(const Options& options, RunPlan& plan, std::string& error) {
    if (options.scenarioFile.empty()) {
        plan.scenario = defaultScenario();
    } else {
        const std::optional<std::string> text =
            readInput(kScenarioOption, options.scenarioFile, error);
        if (!text) {
            return false;
        }
        const std::optional<Scenario> parsed = parseScenario(*text, options.scenarioFile, error);
        if (!parsed) {
            return false;
        }
        plan.scenario = *parsed;
    }
    if (!options.settingsFile.empty()) {
        const std::optional<std::string> text =
            readInput(kSettingsOption, options.settingsFile, error);
        if (!text) {
            return false;
        }
        plan.settingsText = *text;
    }
    // Needs the scenario in place: its values stand in only for options not given, so a given 0
    // still counts.
    plan.frames = options.frames.value_or(plan.scenario.frames);
    plan.seed = options.seed.value_or(plan.scenario.seed);
    plan.settingsFile = options.settingsFile;
    plan.traceFile = options.traceFile;
    plan.plotFile = options.plotFile;

    // The outputs are emptied when they are opened: never an input, nor
    // each other.
    const std::pair<const FileOption*, const std::string*> outputs[] = {
        {&kTraceOption, &plan.traceFile}, {&kPlotOption, &plan.plotFile}};
    // The trace is listed as an input too, so that the plot is compared with it; the check on
    // input == output keeps it from being compared with itself.
    const std::pair<const FileOption*, const std::string*> inputs[] = {
        {&kScenarioOption, &options.scenarioFile},
        {&kSettingsOption, &options.settingsFile},
        {&kTraceOption, &plan.traceFile}};
    for (const auto& [output, path] : outputs) {
        for (const auto& [input, other] : inputs) {
            if (path->empty() || other->empty() || input == output) {
                continue;
            }
            if (*path == *other || sameFile(*path, *other)) {
                error = std::string(output->option) + " " + shownPath(*path) + ": is the " +
                        input->option + " file too: name another file for " + output->option;
                return false;
            }
        }
    }
    // Runs only after every pair has passed, since opening empties a file. Both outputs are opened
    // again later, for the real writing.
    for (const auto& [output, path] : outputs) {
        if (path->empty()) {
            continue;
        }
        std::FILE* file = openOutput(*output, *path, error);
        if (file == nullptr || !closeOutput(*output, *path, file, error)) {
            return false;
        }
    }
    return true;
}

bool openTrace(const RunPlan& plan, std::FILE*& trace) {
    trace = nullptr;
    if (plan.traceFile.empty()) {
        return true;
    }
    std::string error;
    trace = openOutput(kTraceOption, plan.traceFile, error);
    if (trace == nullptr) {
        refuse(error);
        return false;
    }
    return true;
}

bool closeTrace(const RunPlan& plan, std::FILE* trace) {
    std::string error;
    // A null trace means none was asked for, and counts as success.
    if (trace != nullptr && !closeOutput(kTraceOption, plan.traceFile, trace, error)) {
        refuse(error);
        return false;
    }
    return true;
}

int finishRun(const World& world, const RunPlan& plan) {
    // The plot first: a run whose output fails ends with its one line alone.
    if (!plan.plotFile.empty()) {
        std::string error;
        std::FILE* plot = openOutput(kPlotOption, plan.plotFile, error);
        if (plot == nullptr ||
            !writeOutput(kPlotOption, plan.plotFile, plot, plotText(world, plan.frames), error)) {
            return refuse(error);
        }
    }
    printReport(world, runFacts(plan), std::cout);
    return 0;
}

}  // namespace sandbox
