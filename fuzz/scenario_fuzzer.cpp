// Feeds arbitrary bytes to the sandbox's scenario reader: each input must give
// a scenario or one clear line "fuzz.json: FIELD: why" with no control
// character in it, never a crash or a hang. A scenario that reads also builds its world and plays a
// few frames of it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sandbox/scenario.h"
#include "sandbox/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<sandbox::Scenario> scenario =
        sandbox::parseScenario(text, "fuzz.json", error);
    if (!scenario) {
        const bool oneLine = std::none_of(error.begin(), error.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (error.rfind("fuzz.json: ", 0) != 0 || error.size() <= 11 || !oneLine) {
            std::fprintf(stderr, "unclear error: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    sandbox::World world(*scenario, scenario->seed);
    for (std::int32_t frame = 0; frame < 3; ++frame) {
        world.beginFrame(frame);
        world.endFrame();
    }
    return 0;
}
