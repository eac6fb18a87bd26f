#include "testhost/recording_host.h"

#include <cstdio>

namespace testhost {

void RecordingHost::onRegister(ModuleHandle module, ScriptEntry entry) {
    HostEvent event;
    event.kind = HostEvent::Kind::Register;
    event.module = module;
    event.entry = entry;
    events.push_back(event);
}

void RecordingHost::onUnregister(ModuleHandle module) {
    HostEvent event;
    event.kind = HostEvent::Kind::Unregister;
    event.module = module;
    events.push_back(event);
}

void RecordingHost::onWait(std::uint32_t waitMs) {
    HostEvent event;
    event.kind = HostEvent::Kind::Wait;
    event.waitMs = waitMs;
    events.push_back(event);
    if (onWaitHook) {
        onWaitHook();
    }
}

std::uint64_t* RecordingHost::onCall() {
    result_ = ResultWords{};
    if (responder) {
        responder(pendingHash_, pendingWords_, result_);
    }
    HostEvent event;
    event.kind = HostEvent::Kind::Native;
    event.hash = pendingHash_;
    event.words = pendingWords_;
    event.result = result_;
    events.push_back(std::move(event));
    return result_.data();
}

std::vector<HostEvent> RecordingHost::natives() const {
    std::vector<HostEvent> out;
    for (const HostEvent& event : events) {
        if (event.kind == HostEvent::Kind::Native) {
            out.push_back(event);
        }
    }
    return out;
}

std::string hashName(std::uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace testhost
