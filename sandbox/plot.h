#pragma once

#include <string>

#include "sandbox/world.h"

namespace sandbox {

// An SVG timeline: one lane per ped handed to the rules, its ammunition over
// the frames, with grant, refill and drop markers. False with a reason when
// the file cannot be written.
bool writePlot(const World& world, std::int32_t frames, const std::string& path,
               std::string& error);

}  // namespace sandbox
