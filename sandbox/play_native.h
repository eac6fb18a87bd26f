// The plug-in's own code linked into this program, played frame by frame
// against the world (Linux builds): the world's clock and keyboard stand in
// for the platform's.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/posix_overrides.h"
#include "sandbox/world.h"
#include "sandbox/world_host.h"

namespace sandbox {

// The clock's reading at the plug-in's load; frame N reads N frames later.
inline constexpr std::int64_t kClockStart = 1'000'000'000;

// Loads the plug-in (its DLL entry, then `beforeFirstPass` where its script
// entry loads the settings) and plays `frames` frames: the world's frame
// begins, the plug-in makes its pass, the world's frame ends. The plug-in's
// ledger and weapon list start empty; `platform` may add hooks of its own
// (the executable's path, say) to the world's clock and keyboard. The play
// stops early, the plug-in unloaded all the same, once `afterFrame` answers
// false.
void playNatively(World& world, WorldHost& host, std::int32_t frames,
                  platform::Overrides platform = {},
                  const std::function<void()>& beforeFirstPass = {},
                  const std::function<bool(std::int32_t frame)>& afterFrame = {});

}  // namespace sandbox
