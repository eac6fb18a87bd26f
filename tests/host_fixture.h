// Test fixture: the plug-in linked against a recording host and a scripted
// game, with the keyboard and clock under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "testhost/recording_host.h"
#include "testhost/scripted_game.h"

namespace flintcache_test {

// Matches any word in an expected call: for pointers, whose value the test
// cannot know.
inline constexpr std::uint64_t kAny = 0xA11A11A11A11A11AULL;

struct Call {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> words;
};

bool operator==(const Call& actual, const Call& expected);
std::ostream& operator<<(std::ostream& out, const Call& call);

// A 32-bit value as the plug-in must push it: zero-extended.
inline std::uint64_t w(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

class HostTest : public ::testing::Test {
  protected:
    testhost::RecordingHost host;
    testhost::ScriptedGame game;

    static inline std::int64_t clockNanos = 0;
    static inline std::set<std::int32_t> keysDown;
    static inline std::vector<std::int32_t> keysAsked;

    void SetUp() override;
    void TearDown() override;

    // The native calls made since the last clearCalls, in order.
    std::vector<Call> calls() const;
    void clearCalls() { host.events.clear(); }
    // Only the calls of one native.
    std::vector<Call> callsOf(std::uint64_t hash) const;
    std::size_t countOf(std::uint64_t hash) const { return callsOf(hash).size(); }
};

}  // namespace flintcache_test
