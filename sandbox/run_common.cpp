#include <cstdio>
#include <iostream>

#include "sandbox/report.h"
#include "sandbox/run.h"

namespace sandbox {

std::string baseName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

RunFacts runFacts(const RunPlan& plan) {
    RunFacts facts;
    facts.frames = plan.frames;
    facts.seed = plan.seed;
    facts.settings = plan.settingsFile.empty()
                         ? "none at the start, so the plug-in wrote its default file"
                         : "started from " + baseName(plan.settingsFile);
    return facts;
}

}  // namespace sandbox
