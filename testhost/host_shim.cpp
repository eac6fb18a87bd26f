/*
 * Passes the six host functions on to one shared backend pointer, so a backend sees only the calls
 * made while it is attached. With none attached, the calls do nothing and nativeCall answers
 * zeros.
 */
#include "testhost/host_backend.h"

namespace {
// Not owned: nothing here deletes it, so it must outlive its attachment.
testhost::HostBackend* backend = nullptr;
// Answer for calls made while nothing is attached: all zero.
std::uint64_t idleResult[3] = {};
}  // namespace

TESTHOST_API void testhostAttach(testhost::HostBackend* attached) {
    backend = attached;
}

extern "C" {

void scriptRegister(ModuleHandle module, ScriptEntry entry) {
    if (backend != nullptr) {
        backend->onRegister(module, entry);
    }
}

void scriptUnregister(ModuleHandle module) {
    if (backend != nullptr) {
        backend->onUnregister(module);
    }
}

void scriptWait(std::uint32_t waitMs) {
    if (backend != nullptr) {
        backend->onWait(waitMs);
    }
}

void nativeInit(std::uint64_t hash) {
    if (backend != nullptr) {
        backend->onInit(hash);
    }
}

void nativePush64(std::uint64_t word) {
    if (backend != nullptr) {
        backend->onPush(word);
    }
}

std::uint64_t* nativeCall() {
    if (backend != nullptr) {
        return backend->onCall();
    }
    // Callers get a writable pointer to this array, so it is cleared again on each idle call.
    idleResult[0] = idleResult[1] = idleResult[2] = 0;
    return idleResult;
}

}  // extern "C"
