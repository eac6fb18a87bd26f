// A stand-in for the script host. The six host functions that the plug-in
// imports forward to whatever backend is attached: a recording host in the
// tests, a simulated world in the sandbox. On Windows the forwarding layer is
// a ScriptHookRDR2.dll of its own, so the shipped plug-in binds to it
// unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/host_api.h"

namespace testhost {

class HostBackend {
  public:
    virtual ~HostBackend() = default;
    virtual void onRegister(ModuleHandle module, ScriptEntry entry) = 0;
    virtual void onUnregister(ModuleHandle module) = 0;
    virtual void onWait(std::uint32_t waitMs) = 0;
    virtual void onInit(std::uint64_t hash) = 0;
    virtual void onPush(std::uint64_t word) = 0;
    virtual std::uint64_t* onCall() = 0;
};

// A backend that collects the hash and pushed words of the native call in
// the making; the subclass answers it in onCall, into result_.
class CollectingBackend : public HostBackend {
  public:
    void onInit(std::uint64_t hash) override {
        pendingHash_ = hash;
        pendingWords_.clear();
    }
    void onPush(std::uint64_t word) override { pendingWords_.push_back(word); }

  protected:
    std::uint64_t pendingHash_ = 0;
    std::vector<std::uint64_t> pendingWords_;
    std::array<std::uint64_t, 3> result_{};
};

}  // namespace testhost

#ifdef _WIN32
#define TESTHOST_API extern "C" __declspec(dllexport)
#else
#define TESTHOST_API extern "C"
#endif

// Attaches the backend that answers the host calls; null detaches it.
TESTHOST_API void testhostAttach(testhost::HostBackend* backend);
