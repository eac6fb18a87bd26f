/*
 * Connects the plug-in's host calls to the world and writes the optional trace, one JSON object
 * per line. A native call arrives as a pending hash and words; onCall has the world answer it,
 * keeps the result in a member and returns a pointer to that. Registration is remembered for the
 * sandbox, and waiting runs a hook.
 */
#include "sandbox/world_host.h"

#include "host/natives.h"

#include <algorithm>
#include <cinttypes>

namespace sandbox {

void WorldHost::traceHostCall(const char* name, const char* extra) {
    if (trace_ != nullptr) {
        std::fprintf(trace_, "{\"frame\":%d,\"host\":\"%s\"%s}\n", world_.frame(), name, extra);
    }
}

void WorldHost::onRegister(ModuleHandle module, ScriptEntry entry) {
    registeredModule = module;
    registeredEntry = entry;
    traceHostCall("scriptRegister", "");
}

void WorldHost::onUnregister(ModuleHandle module) {
    // An unregistration for another module is traced but not counted.
    if (module == registeredModule) {
        ++unregistrations;
    }
    traceHostCall("scriptUnregister", "");
}

void WorldHost::onWait(std::uint32_t waitMs) {
    char extra[32];
    std::snprintf(extra, sizeof extra, ",\"ms\":%u", static_cast<unsigned>(waitMs));
    traceHostCall("scriptWait", extra);
    // The hook may be left empty; the wait is traced before it runs.
    if (onWaitHook) {
        onWaitHook();
    }
}

std::uint64_t* WorldHost::onCall() {
    // A fresh answer starts with zeros, which is what a native without a handler returns.
    Answer answer;
    world_.answer(pendingHash_, pendingWords_, answer);
    result_ = answer.result;
    if (trace_ != nullptr) {
        // Addresses differ from run to run; the trace says where one was.
        const std::string_view name = natives::nameOf(pendingHash_);
        // The name is printed with an explicit length because a string_view need not end in a
        // zero.
        std::fprintf(trace_,
                     "{\"frame\":%d,\"native\":\"0x%016" PRIX64 "\",\"name\":\"%.*s\",\"words\":[",
                     world_.frame(), pendingHash_, static_cast<int>(name.size()), name.data());
        for (std::size_t i = 0; i < pendingWords_.size(); ++i) {
            const bool pointer = std::find(answer.pointerWords.begin(), answer.pointerWords.end(),
                                           i) != answer.pointerWords.end();
            if (pointer) {
                std::fprintf(trace_, "%s\"ptr\"", i == 0 ? "" : ",");
            } else {
                std::fprintf(trace_, "%s\"0x%" PRIX64 "\"", i == 0 ? "" : ",", pendingWords_[i]);
            }
        }
        std::fprintf(trace_, "],\"result\":[\"0x%" PRIX64 "\",\"0x%" PRIX64 "\",\"0x%" PRIX64 "\"]",
                     result_[0], result_[1], result_[2]);
        if (answer.wroteOut) {
            std::fprintf(trace_, ",\"out\":\"0x%" PRIX32 "\"", answer.outValue);
        }
        std::fputs("}\n", trace_);
    }
    // Points into a member, so the words outlive this function, until a later call overwrites
    // them.
    return result_.data();
}

}  // namespace sandbox
