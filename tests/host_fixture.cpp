#include "tests/host_fixture.h"

#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "testhost/host_backend.h"

namespace flintcache_test {

void HostTest::SetUp() {
    host.responder = game.responder();
    testhostAttach(&host);
    PedLedger.clear();
    WeaponList.clear();
    fillWeaponList();
    // Every setting at its built-in value: a test that sets one leaves it
    // set for the next.
    holdSettings(builtInValues());
    clockNanos = 10'000'000'000;
    keysDown.clear();
    keysAsked.clear();
    lastDropTime = 0;
    platform::Overrides overrides;
    overrides.monotonicNanos = [] { return clockNanos; };
    overrides.asyncKeyState = [](std::int32_t key) -> std::int16_t {
        keysAsked.push_back(key);
        // Down keys report the top bit plus noise in the low bits.
        return static_cast<std::int16_t>(keysDown.count(key) != 0 ? 0x8001 : 0x0001);
    };
    platform::setOverrides(overrides);
}

void HostTest::TearDown() {
    testhostAttach(nullptr);
    platform::setOverrides({});
}

}  // namespace flintcache_test
