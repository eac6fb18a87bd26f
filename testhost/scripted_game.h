// A game whose natives answer from tables that a test fills in: per native,
// optionally per first argument (a ped, a weapon), with values written through
// pointer arguments and group names hashed as the test says.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/natives.h"
#include "testhost/recording_host.h"

namespace testhost {

class ScriptedGame {
  public:
    // The answer of a native whatever its arguments.
    void set(std::uint64_t hash, std::uint64_t value) { answers_[hash] = value; }
    // The answer when the first argument pushed is `first` (a handle, a hash).
    void setFor(std::uint64_t hash, std::uint64_t first, std::uint64_t value) {
        answersFor_[{hash, first}] = value;
    }
    // The answer when the first two arguments pushed are `first` and `second`.
    void setFor2(std::uint64_t hash, std::uint64_t first, std::uint64_t second,
                 std::uint64_t value) {
        answersFor2_[{hash, first, second}] = value;
    }
    // The ped's best weapon of a weapon group.
    void answerGroupWeapon(std::int32_t ped, std::uint32_t group, std::uint32_t weapon) {
        setFor2(natives::GET_BEST_PED_WEAPON_IN_GROUP, static_cast<std::uint32_t>(ped), group,
                weapon);
    }
    // A ped that exists, is a human ped and holds `weapon`, as the frame loop
    // asks; weapon 0 makes it unarmed.
    void armPed(std::int32_t ped, std::uint32_t weapon);
    void setFloatFor(std::uint64_t hash, std::uint64_t first, float value);
    // 32 bits written through the pointer in the second argument.
    void setOut(std::uint64_t hash, std::uint64_t first, std::uint32_t value) {
        outValues_[{hash, first}] = value;
    }
    void setVector(std::uint64_t hash, float x, float y, float z);
    void setGroupHash(const std::string& name, std::uint32_t hash) { groupHashes_[name] = hash; }

    // The area query finds these peds, in this order (handles may repeat).
    void setItems(std::int32_t count, const std::vector<std::int32_t>& peds);

    void answer(std::uint64_t hash, const std::vector<std::uint64_t>& words,
                ResultWords& result) const;
    Responder responder() const {
        return [this](std::uint64_t hash, const std::vector<std::uint64_t>& words,
                      ResultWords& result) { answer(hash, words, result); };
    }

  private:
    std::map<std::uint64_t, std::uint64_t> answers_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> answersFor_;
    std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>, std::uint64_t> answersFor2_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint32_t> outValues_;
    std::map<std::uint64_t, ResultWords> vectors_;
    std::map<std::string, std::uint32_t> groupHashes_;
};

// The item handle that setItems gives the ped at an index.
inline std::uint32_t itemHandle(std::int32_t index) {
    return 0x10000U + static_cast<std::uint32_t>(index);
}

}  // namespace testhost
