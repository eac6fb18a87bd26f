/*
 * Plays the linked-in plug-in against the simulated world, one pass per frame. The plug-in's state
 * and activeWorld are globals, so only one play can run at a time.
 */
#include "sandbox/play_native.h"

#include <bit>

#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "plugin/entry.h"

namespace sandbox {
namespace {

// The clock and key functions have no parameter for the world, so they find it here; it is set
// only during a play.
const World* activeWorld = nullptr;

std::int64_t worldClock() {
    return kClockStart + activeWorld->frame() * World::kFrameNanos;
}

std::int16_t worldKeys(std::int32_t key) {
    // The high bit means held down, as in GetAsyncKeyState.
    return static_cast<std::int16_t>(activeWorld->keyDown(key) ? 0x8000 : 0);
}

}  // namespace

void playNatively(World& world, WorldHost& host, std::int32_t frames, platform::Overrides platform,
                  const std::function<void()>& beforeFirstPass,
                  const std::function<bool(std::int32_t frame)>& afterFrame) {
    PedLedger.clear();
    WeaponList.clear();
    activeWorld = &world;
    platform.monotonicNanos = worldClock;
    platform.asyncKeyState = worldKeys;
    platform::setOverrides(platform);
    testhostAttach(&host);

    const auto module = std::bit_cast<ModuleHandle>(std::uintptr_t{0x180000000});
    // Host and overrides are in place before this load and stay until after the unload.
    dllEntry(module, 1);
    lastDropTime = kClockStart;  // as at the module's load
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        world.beginFrame(frame);
        if (frame == 0 && beforeFirstPass) {
            beforeFirstPass();
        }
        runFramePass();
        world.endFrame();
        if (afterFrame && !afterFrame(frame)) {
            break;
        }
    }
    dllEntry(module, 0);
    testhostAttach(nullptr);
    platform::setOverrides({});
    activeWorld = nullptr;
}

}  // namespace sandbox
