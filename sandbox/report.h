#pragma once

#include <ostream>
#include <string>

#include "sandbox/world.h"

namespace sandbox {

struct RunFacts {
    std::int32_t frames = 0;
    std::uint64_t seed = 0;
    std::string settings;  // where the settings came from
};

// The end-of-run report: a table per ped and totals. The same world gives the
// same report whichever way the plug-in was run.
void printReport(const World& world, const RunFacts& facts, std::ostream& out);

}  // namespace sandbox
