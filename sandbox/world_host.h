// The host backend of the sandbox: every native call the plug-in makes is
// answered by the world, counted, and optionally written to a trace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "sandbox/world.h"
#include "testhost/host_backend.h"

namespace sandbox {

class WorldHost : public testhost::CollectingBackend {
  public:
    explicit WorldHost(World& world) : world_(world) {}

    // Writes one JSON object per host call to the file (not owned).
    void setTrace(std::FILE* trace) { trace_ = trace; }
    std::function<void()> onWaitHook;

    ScriptEntry registeredEntry = nullptr;
    ModuleHandle registeredModule = nullptr;
    int unregistrations = 0;

    void onRegister(ModuleHandle module, ScriptEntry entry) override;
    void onUnregister(ModuleHandle module) override;
    void onWait(std::uint32_t waitMs) override;
    std::uint64_t* onCall() override;

  private:
    void traceHostCall(const char* name, const char* extra);

    World& world_;
    std::FILE* trace_ = nullptr;
};

}  // namespace sandbox
