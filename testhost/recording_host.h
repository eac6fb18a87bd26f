// A host backend that records every host call and answers natives through a
// responder supplied by the test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "testhost/host_backend.h"

namespace testhost {

using ResultWords = std::array<std::uint64_t, 3>;

// Matches any word in an expected call: for pointers, whose value a test
// cannot know.
inline constexpr std::uint64_t kAny = 0xA11A11A11A11A11AULL;

// One native call: the hash and the words pushed, in order.
struct Call {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> words;
};

// Equal hashes and words, where kAny in `expected` matches any word.
bool operator==(const Call& actual, const Call& expected);
// PED::IS_PED_ON_MOUNT(0xc8), as a failure message shows it.
std::ostream& operator<<(std::ostream& out, const Call& call);

// A 32-bit value as the plug-in pushes it: zero-extended.
inline std::uint64_t w(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// A native's public name, or "0x" and 16 hexadecimal digits for a hash that
// is not in the table.
std::string nativeText(std::uint64_t hash);

struct HostEvent {
    enum class Kind { Register, Unregister, Wait, Native };
    Kind kind = Kind::Native;
    std::uint64_t hash = 0;            // Native
    std::vector<std::uint64_t> words;  // Native: pushed words in order
    ResultWords result{};              // Native: what the responder answered
    ModuleHandle module = nullptr;     // Register, Unregister
    ScriptEntry entry = nullptr;       // Register
    std::uint32_t waitMs = 0;          // Wait
};

// Answers one native call: fills the result words and may write through
// pointer arguments, as the game would.
using Responder = std::function<void(std::uint64_t hash, const std::vector<std::uint64_t>& words,
                                     ResultWords& result)>;

class RecordingHost : public CollectingBackend {
  public:
    Responder responder;
    // Runs after a wait is recorded; the Windows driver switches fibers here.
    std::function<void()> onWaitHook;

    std::vector<HostEvent> events;

    void onRegister(ModuleHandle module, ScriptEntry entry) override;
    void onUnregister(ModuleHandle module) override;
    void onWait(std::uint32_t waitMs) override;
    std::uint64_t* onCall() override;

    // The native calls since the last clear, in order.
    std::vector<Call> calls() const;
    // Only those of one native.
    std::vector<Call> callsOf(std::uint64_t hash) const;
    std::size_t countOf(std::uint64_t hash) const { return callsOf(hash).size(); }
    void clear() { events.clear(); }
};

}  // namespace testhost
