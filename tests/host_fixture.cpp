#include "tests/host_fixture.h"

#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "testhost/host_backend.h"

namespace flintcache_test {

bool operator==(const Call& actual, const Call& expected) {
    if (actual.hash != expected.hash || actual.words.size() != expected.words.size()) {
        return false;
    }
    for (std::size_t i = 0; i < actual.words.size(); ++i) {
        if (expected.words[i] != kAny && actual.words[i] != expected.words[i]) {
            return false;
        }
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << testhost::hashName(call.hash) << "(";
    for (std::size_t i = 0; i < call.words.size(); ++i) {
        out << (i == 0 ? "" : ", ");
        if (call.words[i] == kAny) {
            out << "*";
        } else {
            out << "0x" << std::hex << call.words[i] << std::dec;
        }
    }
    return out << ")";
}

void HostTest::SetUp() {
    host.responder = game.responder();
    testhostAttach(&host);
    PedLedger.clear();
    WeaponList.clear();
    fillWeaponList();
    AmmoMin = 10;
    AmmoMax = 30;
    DropKey1 = 164;
    DropKey2 = 88;
    clockNanos = 10'000'000'000;
    keysDown.clear();
    keysAsked.clear();
    lastDropTime = 0;
    platform::Overrides overrides;
    overrides.monotonicNanos = [] { return clockNanos; };
    overrides.asyncKeyState = [](std::int32_t key) -> std::int16_t {
        keysAsked.push_back(key);
        // Down keys report the top bit plus noise in the low bits.
        return static_cast<std::int16_t>(keysDown.count(key) != 0 ? 0x8001 : 0x0001);
    };
    platform::setOverrides(overrides);
}

void HostTest::TearDown() {
    testhostAttach(nullptr);
    platform::setOverrides({});
}

std::vector<Call> HostTest::calls() const {
    std::vector<Call> out;
    for (const auto& event : host.natives()) {
        out.push_back(Call{event.hash, event.words});
    }
    return out;
}

std::vector<Call> HostTest::callsOf(std::uint64_t hash) const {
    std::vector<Call> out;
    for (const Call& call : calls()) {
        if (call.hash == hash) {
            out.push_back(call);
        }
    }
    return out;
}

}  // namespace flintcache_test
