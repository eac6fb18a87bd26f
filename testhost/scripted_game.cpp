/*
 * Fills the answer tables and looks native calls up in them. The setters store raw 64-bit words by
 * hash and leading arguments, and answer picks the entry that fits a call, writing through a
 * pointer argument where one is set.
 */
#include "testhost/scripted_game.h"

#include <bit>
#include <cstring>

namespace testhost {

using namespace natives;

void ScriptedGame::setFloatFor(std::uint64_t hash, std::uint64_t first, float value) {
    setFor(hash, first, std::bit_cast<std::uint32_t>(value));
}

void ScriptedGame::setVector(std::uint64_t hash, float x, float y, float z) {
    // For 1.0f, whose bits are 0x3F800000, the word becomes 0xDEADBEEF3F800000.
    ResultWords words{};
    // Garbage in the unused upper halves: readers must ignore it.
    words[0] = 0xDEADBEEF00000000ULL | std::bit_cast<std::uint32_t>(x);
    words[1] = 0xDEADBEEF00000000ULL | std::bit_cast<std::uint32_t>(y);
    words[2] = 0xDEADBEEF00000000ULL | std::bit_cast<std::uint32_t>(z);
    vectors_[hash] = words;
}

void ScriptedGame::setItems(std::int32_t count, const std::vector<std::int32_t>& peds) {
    set(GET_ENTITIES_NEAR_POINT, static_cast<std::uint32_t>(count));
    // The peds {7, 7} get the separate items 0x10000 and 0x10001, both leading to ped 7. The count
    // is answered as given and need not equal the list's size.
    for (std::size_t i = 0; i < peds.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        setFor(GET_INDEXED_ITEM_IN_ITEMSET, static_cast<std::uint32_t>(index), itemHandle(index));
        setFor(GET_ENTITY_FROM_ITEM, itemHandle(index), static_cast<std::uint32_t>(peds[i]));
    }
}

void ScriptedGame::armPed(std::int32_t ped, std::uint32_t weapon) {
    const auto handle = static_cast<std::uint32_t>(ped);
    for (const std::uint64_t test : {DOES_ENTITY_EXIST, IS_ENTITY_A_PED, IS_PED_HUMAN}) {
        setFor(test, handle, 1);
    }
    setFor(GET_CURRENT_PED_WEAPON, handle, weapon != 0 ? 1 : 0);
    setOut(GET_CURRENT_PED_WEAPON, handle, weapon);
}

void ScriptedGame::answer(std::uint64_t hash, const std::vector<std::uint64_t>& words,
                          ResultWords& result) const {
    if (const auto vector = vectors_.find(hash); vector != vectors_.end()) {
        result = vector->second;
        return;
    }
    if (hash == GET_HASH_KEY && !words.empty()) {
        // The first word is the address of a null-terminated name. A name without a set hash gives
        // 0, and the other tables are not asked.
        const auto* name = std::bit_cast<const char*>(static_cast<std::uintptr_t>(words[0]));
        const auto found = groupHashes_.find(name);
        result[0] = found != groupHashes_.end() ? found->second : 0;
        return;
    }
    const std::uint64_t first = words.empty() ? 0 : words[0];
    if (words.size() >= 2) {
        // Independent of the returned value: an unarmed ped answers 0 and still has weapon 0
        // written. Exactly four bytes are written.
        if (const auto out = outValues_.find({hash, first}); out != outValues_.end()) {
            auto* target = std::bit_cast<unsigned char*>(static_cast<std::uintptr_t>(words[1]));
            std::memcpy(target, &out->second, sizeof out->second);
        }
    }
    const std::uint64_t second = words.size() >= 2 ? words[1] : 0;
    // The most specific entry wins. With set(h, 1), setFor(h, 5, 2) and setFor2(h, 5, 9, 3),
    // arguments (5, 9) give 3, (5, 8) give 2 and (6, 9) give 1. Without a match the result stays
    // as passed in.
    if (const auto pair = answersFor2_.find({hash, first, second}); pair != answersFor2_.end()) {
        result[0] = pair->second;
    } else if (const auto specific = answersFor_.find({hash, first});
               specific != answersFor_.end()) {
        result[0] = specific->second;
    } else if (const auto general = answers_.find(hash); general != answers_.end()) {
        result[0] = general->second;
    }
}

}  // namespace testhost
