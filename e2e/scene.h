// The plug-in loaded into this process through the substitute host, with a
// game scripted by tables: what every end-to-end check plays against.
#pragma once

#include <cstdint>
#include <vector>

#include "testhost/plugin_session.h"
#include "testhost/recording_host.h"
#include "testhost/scripted_game.h"

namespace e2e {

inline constexpr std::int32_t kPlayer = 7;

struct Scene {
    testhost::RecordingHost host;
    testhost::ScriptedGame game;
    testhost::PluginSession session{host};

    // The player at (1, 2, 3), no one around.
    Scene();
    // Loads the plug-in, which must register its script with its own module.
    void load();
    // One frame, which must end in exactly one scriptWait(0).
    void frame();
    // Unloads the plug-in, which must unregister the module it registered.
    void unload();
};

// One start of the game: loads the plug-in, runs one frame with one armed
// ped and unloads it again. Answers the range the ped's supply was drawn
// from, which comes from the settings.
std::vector<std::uint64_t> supplyRangeOfOneStart();

inline const std::vector<std::uint64_t> kBuiltInRange = {10, 30};

}  // namespace e2e
