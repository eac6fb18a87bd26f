#pragma once

#include <string>

#include "sandbox/world.h"

namespace sandbox {

// An SVG timeline: one lane per ped handed to the rules, its ammunition over
// the frames, with supply, resupply and drop markers.
std::string plotText(const World& world, std::int32_t frames);

}  // namespace sandbox
