#include <gtest/gtest.h>

#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "sandbox/scenario.h"
#include "sandbox/world_host.h"
#include "testhost/host_backend.h"

namespace {

struct BadScenario {
    const char* name;
    std::string json;
    std::string message;  // expected after "file.json: "
};

void PrintTo(const BadScenario& c, std::ostream* out) {
    *out << c.name;
}

class BadScenarioTest : public ::testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioTest, NamesTheFileTheFieldAndWhy) {
    std::string error;
    const auto parsed = sandbox::parseScenario(GetParam().json, "street.json", error);
    EXPECT_FALSE(parsed.has_value());
    EXPECT_EQ(error.rfind("street.json: " + GetParam().message, 0), 0U) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, BadScenarioTest,
    ::testing::Values(
        BadScenario{"not_json", "{\"peds\": [", "not valid JSON"},
        BadScenario{"not_an_object", "[1, 2]", "(top level): expected an object"},
        BadScenario{"unknown_field", "{\"pedz\": []}", "pedz: unknown field"},
        BadScenario{"misspelt_ped_field", "{\"peds\": [{\"handle\": 5, \"wepon\": 1}]}",
                    "peds[0].wepon: unknown field"},
        BadScenario{"missing_handle", "{\"peds\": [{\"weapon\": 1}]}", "peds[0].handle: missing"},
        BadScenario{"handle_too_big", "{\"peds\": [{\"handle\": 2147483648}]}",
                    "peds[0].handle: must be at most 2147483647"},
        BadScenario{"handle_not_a_number", "{\"peds\": [{\"handle\": \"five\"}]}",
                    "peds[0].handle: expected a whole number"},
        BadScenario{"bad_hash_text", "{\"peds\": [{\"handle\": 5, \"weapon\": \"0xZZ\"}]}",
                    "peds[0].weapon: expected \"0x\" and 1 to 8 hexadecimal digits"},
        BadScenario{"hash_too_long", "{\"peds\": [{\"handle\": 5, \"weapon\": \"0x123456789\"}]}",
                    "peds[0].weapon: expected \"0x\""},
        BadScenario{"negative_hash", "{\"peds\": [{\"handle\": 5, \"kind\": -1}]}",
                    "peds[0].kind: must be between 0 and 4294967295"},
        BadScenario{"short_position", "{\"peds\": [{\"handle\": 5, \"position\": [1, 2]}]}",
                    "peds[0].position: expected an array of 3 values"},
        BadScenario{"ratio_not_numbers",
                    "{\"peds\": [{\"handle\": 5, \"conditions\": {\"ratio\": [1, true]}}]}",
                    "peds[0].conditions.ratio[1]: expected a whole number"},
        BadScenario{"player_handle_reused",
                    "{\"player\": {\"handle\": 5}, \"peds\": [{\"handle\": 5}]}",
                    "peds[0].handle: is the player's handle"},
        BadScenario{"handle_held_twice",
                    "{\"peds\": [{\"handle\": 5}, {\"handle\": 5, \"appearsAt\": 10}]}",
                    "peds[1].handle: 5 is still held by peds[0]"},
        BadScenario{"leaves_before_it_comes",
                    "{\"peds\": [{\"handle\": 5, \"appearsAt\": 10, \"leavesAt\": 10}]}",
                    "peds[0].leavesAt: must come after"},
        BadScenario{"hold_backwards", "{\"player\": {\"hotKey\": [{\"from\": 10, \"to\": 5}]}}",
                    "player.hotKey[0].to: must not come before"},
        BadScenario{"frames_negative", "{\"frames\": -3}", "frames: must be between 0"},
        BadScenario{"measure_text",
                    "{\"peds\": [{\"handle\": 5, \"conditions\": {\"measure\": \"big\"}}]}",
                    "peds[0].conditions.measure: expected a number"}),
    [](const ::testing::TestParamInfo<BadScenario>& param) {
        return std::string(param.param.name);
    });

TEST(ScenarioTest, ReadsEveryFieldOfAPed) {
    std::string error;
    const auto parsed = sandbox::parseScenario(
        R"({"name": "x", "frames": 5, "seed": 9,
            "player": {"handle": 2, "position": [1, 2, 3], "weapon": "0xAB", "rearmAfter": 4,
                       "hotKey": [{"from": 1, "to": 3, "keys": [17, 65]}]},
            "weapons": [{"hash": 171, "ammoType": "0x10", "canDrop": false, "kindTests": [true, false, true]}],
            "peds": [{"handle": -7, "position": [4, 5, 6], "velocity": [0.5, -0.5], "weapon": "0xA6FE9435",
                      "ammo": 3, "fireEvery": 2, "kind": "0xEA0BCD20", "flag": true, "thrown": 1, "melee": 2,
                      "appearsAt": 1, "diesAt": 3, "leavesAt": 4,
                      "conditions": {"ratio": [-1, 0], "pair": [true, false], "measure": "nan",
                                     "ratioTerms": [false, false, true], "directTerms": [true, false], "code": "0x590E"}}]})",
        "x.json", error);
    ASSERT_TRUE(parsed.has_value()) << error;
    const sandbox::PedSpec& ped = parsed->peds.at(0);
    EXPECT_EQ(ped.handle, -7);
    EXPECT_EQ(ped.weapon, 0xA6FE9435U);
    EXPECT_EQ(ped.kind, 0xEA0BCD20U);
    EXPECT_EQ(ped.conditions.ratioDenominator, 0);
    EXPECT_TRUE(std::isnan(ped.conditions.measure));
    EXPECT_EQ(ped.conditions.code, 0x590EU);
    EXPECT_EQ(parsed->hotKey.at(0).keys, (std::vector<std::int32_t>{17, 65}));
    EXPECT_FALSE(parsed->weapons.at(0).canDrop);
    EXPECT_EQ(parsed->playerWeapon, 0xABU);
}

// The world counts ledger entries from the calls it sees; in the native
// build that count must match the plug-in's own ledger.
TEST(WorldTest, LedgerCountMatchesThePluginsLedger) {
    PedLedger.clear();
    const sandbox::Scenario scenario = sandbox::defaultScenario();
    sandbox::World world(scenario, 3);
    sandbox::WorldHost host(world);
    testhostAttach(&host);
    for (std::int32_t frame = 0; frame < 400; ++frame) {
        world.beginFrame(frame);
        runFramePass();
        world.endFrame();
    }
    testhostAttach(nullptr);
    EXPECT_EQ(world.ledgerEntries(), PedLedger.size());
    EXPECT_EQ(host.waits, 400);
    EXPECT_EQ(world.setsCreated(), world.setsReleased());
    EXPECT_GT(PedLedger.size(), 20U);
}

}  // namespace
