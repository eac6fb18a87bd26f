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
    std::string settingsFile;  // as given; empty: none
    std::string settingsText;  // its bytes
    std::string traceFile;     // empty: none
    std::string plotFile;      // empty: none
};

// Reads and checks every file the options name before anything runs: the
// scenario and the settings file are read, the trace and the plot file are
// created (or emptied). False with one line, naming the option, otherwise.
bool preparePlan(const Options& options, RunPlan& plan, std::string& error);

// Opens the trace file when one was asked for; false, with a message, when
// it cannot be written.
bool openTrace(const RunPlan& plan, std::FILE*& trace);
// Closes it; false, with a message, when not all of it was written.
bool closeTrace(const RunPlan& plan, std::FILE* trace);

// The report, and the plot when one was asked for; the exit code.
int finishRun(const World& world, const RunPlan& plan);

// Prints "error: " and the line on standard error; returns 2, the exit code
// of a wrong option or file.
int refuse(const std::string& line);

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
