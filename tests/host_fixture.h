// Test fixture: the plug-in linked against a recording host and a scripted
// game, with the keyboard and clock under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "host/natives.h"
#include "testhost/recording_host.h"
#include "testhost/scripted_game.h"

namespace flintcache_test {

using testhost::Call;
using testhost::kAny;
using testhost::w;

class HostTest : public ::testing::Test {
  protected:
    testhost::RecordingHost host;
    testhost::ScriptedGame game;

    static inline std::int64_t clockNanos = 0;
    static inline std::set<std::int32_t> keysDown;
    static inline std::vector<std::int32_t> keysAsked;

    void SetUp() override;
    void TearDown() override;
};

}  // namespace flintcache_test
