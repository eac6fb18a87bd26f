/*
 * Ties the module's load and unload to the host's script registration.
 */
#include "plugin/entry.h"

#include "peds/frame_loop.h"
#include "settings/settings.h"

namespace {
constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;
}  // namespace

void scriptMain() {
    // Has to come first: runFrameLoop does not return, so nothing after it runs.
    loadSettings();
    runFrameLoop();
}

int dllEntry(ModuleHandle module, std::uint32_t reason) {
    if (reason == kProcessAttach) {
        scriptRegister(module, &scriptMain);
    } else if (reason == kProcessDetach) {
        scriptUnregister(module);
    }
    return 1;
}
