// The two ways of running the plug-in against the world.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sandbox/options.h"
#include "sandbox/scenario.h"
#include "sandbox/world.h"

namespace sandbox {

struct RunPlan {
    Scenario scenario;
    std::int32_t frames = 0;
    std::uint64_t seed = 0;
    std::string settingsFile;  // empty: none
    std::string traceFile;     // empty: none
    std::string plotFile;      // empty: none
};

// Opens the trace file when one was asked for; false, with a message, when
// it cannot be written.
bool openTrace(const RunPlan& plan, std::FILE*& trace);

// The report, and the plot when one was asked for; the exit code.
int finishRun(const World& world, const RunPlan& plan);

// Runs the plan and prints the report; returns the process exit code.
// Native: the plug-in's code linked into this program. Windows: the real
// flintcache.asi loaded through the substitute host.
int runPlan(const RunPlan& plan);

// The last component of a path, with either kind of separator.
std::string baseName(const std::string& path);

// A "frame N of M" line on standard error, for runs longer than a few seconds.
class Progress {
  public:
    explicit Progress(std::int32_t frames);
    ~Progress();
    void frameDone(std::int32_t frame);

  private:
    std::int32_t frames_;
    std::int64_t startedMs_;
    std::int64_t shownMs_ = -1;
};

}  // namespace sandbox
