// A host backend that records every host call and answers natives through a
// responder supplied by the test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testhost/host_backend.h"

namespace testhost {

using ResultWords = std::array<std::uint64_t, 3>;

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

    // The native calls only, in order.
    std::vector<HostEvent> natives() const;
};

// "0x" and 16 upper-case hex digits, as natives are written.
std::string hashName(std::uint64_t hash);

}  // namespace testhost
