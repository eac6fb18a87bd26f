/*
 * Records host calls as one ordered list of events and compares or prints native calls for tests.
 * A native call arrives as a pending hash and words; onCall lets the responder fill the result,
 * records both and hands the result back. The queries calls and callsOf filter the events into
 * fresh copies.
 */
#include "testhost/recording_host.h"

#include <cstdio>

#include "host/natives.h"

namespace testhost {

bool operator==(const Call& actual, const Call& expected) {
    if (actual.hash != expected.hash || actual.words.size() != expected.words.size()) {
        return false;
    }
    for (std::size_t i = 0; i < actual.words.size(); ++i) {
        // The wildcard counts only on the expected side: an actual word equal to kAny still needs
        // kAny or the same value there.
        if (expected.words[i] != kAny && actual.words[i] != expected.words[i]) {
            return false;
        }
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << nativeText(call.hash) << "(";
    for (std::size_t i = 0; i < call.words.size(); ++i) {
        out << (i == 0 ? "" : ", ");
        if (call.words[i] == kAny) {
            out << "*";
        } else {
            // Back to decimal after each word, so that later numbers on the stream do not print in
            // hexadecimal.
            out << "0x" << std::hex << call.words[i] << std::dec;
        }
    }
    return out << ")";
}

std::string nativeText(std::uint64_t hash) {
    const std::string_view name = natives::nameOf(hash);
    if (!name.empty()) {
        return std::string(name);
    }
    // The text needs 19 characters: two for 0x, 16 digits and the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(hash));
    return text;
}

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
    // Recorded before the hook, which may switch fibers and return only at the next frame, or
    // never after a restart.
    events.push_back(event);
    if (onWaitHook) {
        onWaitHook();
    }
}

std::uint64_t* RecordingHost::onCall() {
    // Zeroed for each call, so a native without an answer gives 0 and not the previous result.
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
    // Points into this object, so the next call overwrites what the caller sees.
    return result_.data();
}

std::vector<Call> RecordingHost::calls() const {
    std::vector<Call> out;
    for (const HostEvent& event : events) {
        if (event.kind == HostEvent::Kind::Native) {
            out.push_back(Call{event.hash, event.words});
        }
    }
    return out;
}

std::vector<Call> RecordingHost::callsOf(std::uint64_t hash) const {
    std::vector<Call> out;
    for (const HostEvent& event : events) {
        if (event.kind == HostEvent::Kind::Native && event.hash == hash) {
            out.push_back(Call{event.hash, event.words});
        }
    }
    return out;
}

}  // namespace testhost
