// A sandbox scenario: the player and the peds of a simulated street, with the
// answers that the game would give about them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// What the game answers about a ped beyond its weapon and ammunition: the
// conditions that the drop rules ask about.
struct PedConditions {
    std::int32_t ratioNumerator = 1;
    std::int32_t ratioDenominator = 1;
    std::array<bool, 2> pair = {false, false};
    float measure = 0.0F;
    std::array<bool, 3> ratioTerms = {false, false, false};
    std::array<bool, 2> directTerms = {false, false};
    std::uint32_t code = 0;  // 0: the code query answers no
};

struct PedSpec {
    std::int32_t handle = 0;
    std::array<float, 3> position = {0.0F, 0.0F, 0.0F};
    std::array<float, 2> velocity = {0.0F, 0.0F};  // units per frame
    std::uint32_t weapon = 0;                      // 0: unarmed
    std::int32_t ammo = 0;
    std::int32_t fireEvery = 0;  // frames between shots; 0: never fires
    std::uint32_t kind = 0;      // the ped's kind key
    bool flag = false;           // what the pedFlag native answers
    std::uint32_t thrownWeapon = 0;
    std::uint32_t meleeWeapon = 0;
    std::int32_t appearsAt = 0;  // frame at which the ped comes into the world
    std::int32_t diesAt = -1;    // frame at which it dies; -1: never
    std::int32_t leavesAt = -1;  // frame at which it is gone (its handle free again); -1: never
    PedConditions conditions;
};

struct WeaponSpec {
    std::uint32_t hash = 0;
    std::uint32_t ammoType = 0;
    bool canDrop = true;                                 // the fallback's weapon test
    std::array<bool, 3> kindTests = {true, true, true};  // the once-per-kind step's tests
};

struct HotKeyHold {
    std::int32_t from = 0;  // first frame with the keys down
    std::int32_t to = 0;    // first frame with them up again
    std::vector<std::int32_t> keys = {164, 88};
};

struct Scenario {
    std::string name = "unnamed";
    std::int32_t frames = 600;
    std::uint64_t seed = 1;
    std::int32_t playerHandle = 1;
    std::array<float, 3> playerPosition = {0.0F, 0.0F, 0.0F};
    std::uint32_t playerWeapon = 0;
    std::int32_t playerRearmAfter = 30;  // frames until the player picks a weapon up again
    std::vector<HotKeyHold> hotKey;
    std::vector<WeaponSpec> weapons;
    std::vector<PedSpec> peds;
};

// Reads a scenario from JSON text. On failure returns nothing and sets
// `error` to "FILE: FIELD: why".
std::optional<Scenario> parseScenario(const std::string& text, const std::string& fileName,
                                      std::string& error);

// The built-in busy street.
Scenario defaultScenario();

// The weapon hashes that the plug-in's rules treat apart.
bool isListedWeaponHash(std::uint32_t hash);

}  // namespace sandbox
