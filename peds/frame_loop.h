// The per-frame loop: the player, the peds within 200.0 of the player, the
// drop hot-key, and the rules for every valid armed ped.
#pragma once

#include <cstdint>

// Monotonic clock reading of the last hot-key drop; set at module load, so
// the hot-key stays idle for the first 200 ms.
extern std::int64_t lastDropTime;

// One pass, one game frame; ends with scriptWait(0).
void runFramePass();

// Passes for ever.
[[noreturn]] void runFrameLoop();
