#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "host/natives.h"
#include "peds/process_ped.h"
#include "platform/posix_overrides.h"
#include "sandbox/play_native.h"
#include "sandbox/report.h"
#include "sandbox/scenario.h"
#include "sandbox/world.h"
#include "sandbox/world_host.h"
#include "settings/settings.h"
#include "tests/settings_folder.h"

namespace {

using namespace sandbox;
namespace fs = std::filesystem;

Scenario parsed(const std::string& text) {
    std::string error;
    const std::optional<Scenario> scenario = parseScenario(text, "scene.json", error);
    EXPECT_TRUE(scenario.has_value()) << error;
    return scenario.value_or(Scenario{});
}

struct BadScenario {
    const char* name;
    std::string json;
    std::string message;  // expected after "street.json: "
};

void PrintTo(const BadScenario& c, std::ostream* out) {
    *out << c.name;
}

class BadScenarioTest : public ::testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioTest, NamesTheFileTheFieldAndWhy) {
    std::string error;
    const auto scenario = parseScenario(GetParam().json, "street.json", error);
    EXPECT_FALSE(scenario.has_value());
    EXPECT_EQ(error.rfind("street.json: " + GetParam().message, 0), 0U) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, BadScenarioTest,
    ::testing::Values(
        BadScenario{"not_json", "{\"peds\": [", "not valid JSON"},
        BadScenario{"not_an_object", "[1, 2]", "(top level): expected an object"},
        BadScenario{"unknown_field", "{\"pedz\": []}", "pedz: unknown field (known: name,"},
        BadScenario{"misspelt_ped_field", R"({"peds": [{"handle": 5, "wepon": "WEAPON_BOW"}]})",
                    "peds[0].wepon: unknown field"},
        BadScenario{"missing_handle", R"({"peds": [{"weapon": "WEAPON_BOW"}]})",
                    "peds[0].handle: missing"},
        BadScenario{"handle_too_big", R"({"peds": [{"handle": 2147483648}]})",
                    "peds[0].handle: must be at most 2147483647"},
        BadScenario{"bad_hash_text", R"({"peds": [{"handle": 5, "weapon": "0xnope"}]})",
                    "peds[0].weapon: expected \"0x\" and 1 to 8 hexadecimal digits"},
        BadScenario{"misspelt_weapon",
                    R"({"peds": [{"handle": 5, "weapon": "weapon_repeater_carbin"}]})",
                    "peds[0].weapon: unknown weapon 0x"},
        BadScenario{"carried_weapon_unknown",
                    R"({"peds": [{"handle": 5, "carries": ["WEAPON_BOW", "WEAPON_SPOON"]}]})",
                    "peds[0].carries[1]: unknown weapon"},
        BadScenario{"weapon_name_with_spaces", R"({"peds": [{"handle": 5, "weapon": "a bow"}]})",
                    "peds[0].weapon: expected a name of letters"},
        BadScenario{"ammo_nobody_fires", R"({"peds": [{"handle": 5, "ammo": {"AMMO_LASER": 3}}]})",
                    "peds[0].ammo: no weapon fires ammunition type"},
        BadScenario{"negative_rounds", R"({"peds": [{"handle": 5, "ammo": {"AMMO_RIFLE": -3}}]})",
                    "peds[0].ammo.AMMO_RIFLE: must be between 0"},
        BadScenario{"health_above_max", R"({"peds": [{"handle": 5, "health": 120}]})",
                    "peds[0]: health 120 is above maxHealth 100"},
        BadScenario{"short_position", R"({"peds": [{"handle": 5, "position": [1, 2]}]})",
                    "peds[0].position: expected an array of 3 values"},
        BadScenario{"player_handle_reused", R"({"player": {"handle": 5}, "peds": [{"handle": 5}]})",
                    "peds[0].handle: is the player's handle"},
        BadScenario{"handle_held_twice",
                    R"({"peds": [{"handle": 5}, {"handle": 5, "appearsAt": 10}]})",
                    "peds[1].handle: 5 is still held by peds[0]"},
        BadScenario{"model_with_two_collections",
                    R"({"peds": [{"handle": 5, "model": "M", "weaponCollection": "A"},
                                 {"handle": 6, "model": "M", "weaponCollection": "B"}]})",
                    "peds[1].weaponCollection: M has weapon collection"},
        BadScenario{"hold_backwards", R"({"player": {"hotKey": [{"from": 10, "to": 5}]}})",
                    "player.hotKey[0]: \"to\" must not come before \"from\""},
        BadScenario{
            "unknown_bone",
            R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "shot": {"bone": "SKEL_Nose"}}]})",
            "events[0].shot.bone: unknown bone"},
        BadScenario{
            "event_with_two_actions",
            R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "dies": true, "mounts": true}]})",
            "events[0]: needs exactly one of: shot, mounts"},
        BadScenario{"event_flag_false",
                    R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "dies": false}]})",
                    "events[0].dies: must be true"},
        BadScenario{
            "event_for_nobody",
            R"({"peds": [{"handle": 5, "leavesAt": 10}], "events": [{"at": 10, "ped": 5, "dies": true}]})",
            "events[0].ped: no ped 5 is in the street at frame 10"},
        BadScenario{"attacker_unknown",
                    R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "shot": {"by": "horse"}}]})",
                    "events[0].shot.by: expected \"ped\" or \"vehicle\""},
        BadScenario{"frames_negative", R"({"frames": -3})", "frames: must be between 0"},
        BadScenario{"field_name_with_a_newline",
                    R"({"peds": [{"handle": 5, "positio\n": [1, 2, 3]}]})",
                    "peds[0].positio\\n: unknown field"},
        BadScenario{"unknown_setting", R"({"settings": {"AmmoMinimum": 3}})",
                    "settings.AmmoMinimum: unknown field (known: AmmoMin, AmmoMax, DropKey1, "
                    "DropKey2)"},
        BadScenario{"setting_of_two_lines", R"({"settings": {"AmmoMin": "3\n[Keyboard]"}})",
                    "settings.AmmoMin: a setting is one line"},
        BadScenario{"speed_not_a_number",
                    R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "moves": [1, "fast"]}]})",
                    "events[0].moves[1]: expected a number"}),
    [](const ::testing::TestParamInfo<BadScenario>& param) {
        return std::string(param.param.name);
    });

TEST(ScenarioTest, ReadsAPedAndItsEventsInGameTerms) {
    const Scenario s = parsed(R"({"name": "x", "frames": 5, "seed": 9,
        "player": {"handle": 2, "position": [1, 2, 3], "weapon": "weapon_revolver_schofield",
                   "picksUpAfter": 4, "hotKey": [{"from": 1, "to": 3, "keys": [17, 65]}]},
        "weapons": [{"name": "WEAPON_MODDED_GUNBLADE", "ammo": "AMMO_REVOLVER", "gun": true,
                     "melee": true, "thrown": true, "clipSize": 6}],
        "weaponCollections": [{"name": "COLLECTION_X", "weapons": ["WEAPON_MELEE_KNIFE"]}],
        "peds": [{"handle": -7, "model": "A_M_M_X", "weaponCollection": "0xEA0BCD20",
                  "position": [4, 5, 6], "velocity": [0.5, -0.5], "health": 20, "maxHealth": 150,
                  "mounted": true, "weapon": "WEAPON_REPEATER_CARBINE",
                  "carries": ["WEAPON_THROWN_TOMAHAWK", "0xDB21AC8C"],
                  "ammo": {"AMMO_REPEATER": 12}, "infiniteAmmo": true, "fireEvery": 2,
                  "picksUpAfter": 90, "appearsAt": 1, "leavesAt": 4}],
        "events": [{"at": 2, "ped": -7, "shot": {"bone": "SKEL_R_Forearm", "damage": 5, "by": "vehicle"}},
                   {"at": 3, "ped": -7, "moves": [60, 0]},
                   {"at": 3, "ped": -7, "shot": {"bone": 22798}}]})");
    ASSERT_EQ(s.peds.size(), 1U);
    const PedSpec& ped = s.peds[0];
    EXPECT_EQ(ped.weapon, 0xF5175BA1U);  // WEAPON_REPEATER_CARBINE
    EXPECT_EQ(ped.carries, (std::vector<Hash>{0xA5E972D7, 0xDB21AC8C}));
    EXPECT_EQ(ped.ammo, (std::vector<std::pair<Hash, std::int32_t>>{{0xB0B80B9A, 12}}));
    EXPECT_EQ(ped.weaponCollection, kDoubledKind);
    EXPECT_EQ(ped.health, 20);
    EXPECT_TRUE(ped.mounted);
    EXPECT_EQ(s.player.weapon, 0x7BBD1FF6U);  // names in any case
    ASSERT_EQ(s.events.size(), 3U);
    EXPECT_EQ(s.events[0].kind, Event::Kind::Shot);
    EXPECT_EQ(s.events[0].shot.bone, SKEL_R_Forearm);
    EXPECT_EQ(s.events[0].shot.by, Attacker::Vehicle);
    EXPECT_EQ(s.events[1].kind, Event::Kind::Moves);
    EXPECT_EQ(s.events[1].velocity[0], 60.0F);
    EXPECT_EQ(s.events[2].shot.bone, SKEL_R_Hand);
    EXPECT_EQ(s.weapons.at(0).hash, joaat("WEAPON_MODDED_GUNBLADE"));
    EXPECT_TRUE(s.weapons.at(0).thrown);
    EXPECT_EQ(s.weaponCollections.at(0).hash, joaat("COLLECTION_X"));
}

TEST(ScenarioTest, ShippedScenariosAndTheBuiltInStreetRead) {
    for (const auto& file : fs::directory_iterator(FLINTCACHE_SCENARIOS)) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        EXPECT_TRUE(parseScenario(text.str(), file.path().filename().string(), error)) << error;
    }
    EXPECT_EQ(defaultScenario().name, "busy street");
}

// The world, asked natives directly as the plug-in would ask them.
class WorldTest : public ::testing::Test {
  protected:
    std::uint64_t ask(World& world, std::uint64_t native, std::vector<std::uint64_t> words) {
        Answer answer;
        world.answer(native, words, answer);
        return answer.result[0];
    }
    static std::uint64_t w(std::int32_t value) { return static_cast<std::uint32_t>(value); }
    static const PedState& pedOf(const World& world) { return world.peds().at(0); }
};

TEST_F(WorldTest, AmmunitionNativesActAsTheGamesDo) {
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                     "ammo": {"AMMO_REVOLVER": 20}, "fireEvery": 1}]})"),
                1);
    const Hash revolverAmmo = joaat("AMMO_REVOLVER");
    world.beginFrame(0);
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 20U);
    ask(world, natives::REMOVE_AMMO_FROM_PED_BY_TYPE, {5, revolverAmmo, 999, REMOVE_REASON_DEBUG});
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 0U)
        << "never below none";
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, revolverAmmo, 3});
    world.endFrame();  // a shot
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 2U);
    // Infinite ammunition: shots cost nothing until it is switched off.
    ask(world, natives::SET_PED_INFINITE_AMMO, {5, 1, 0});
    world.beginFrame(1);
    world.endFrame();
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 2U);
    ask(world, natives::SET_PED_INFINITE_AMMO, {5, 0, 0});
    for (std::int32_t frame = 2; frame < 6; ++frame) {
        world.beginFrame(frame);
        world.endFrame();
    }
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 0U) << "dry, not below";
    // What changed, in order, as the world saw it.
    std::vector<Change::Kind> kinds;
    for (const Change& change : world.chronicle()) {
        kinds.push_back(change.kind);
    }
    EXPECT_EQ(kinds,
              (std::vector<Change::Kind>{Change::Kind::RoundsRemoved, Change::Kind::RoundsSet,
                                         Change::Kind::InfiniteAmmoOff}));
}

TEST_F(WorldTest, DroppedWeaponsLieOnTheGroundUntilTheSceneLetsThePedPickThemUp) {
    for (const std::int32_t picksUpAfter : {-1, 10}) {
        World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REPEATER_CARBINE",
                                         "carries": ["WEAPON_MELEE_KNIFE"], "picksUpAfter": )" +
                           std::to_string(picksUpAfter) + "}]}"),
                    1);
        world.beginFrame(0);
        const auto object = static_cast<Entity>(
            ask(world, natives::GET_CURRENT_PED_WEAPON_ENTITY_INDEX, {5, kPrimaryHand}));
        ask(world, natives::ACTIVATE_PHYSICS, {w(object)});
        ask(world, natives::SET_ENTITY_HAS_GRAVITY, {w(object), 1});
        ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 1, 1, 1});  // a holstered one may not drop
        ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});
        ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});  // nothing left in hand
        ASSERT_EQ(world.chronicle().size(), 1U);
        const Change& drop = world.chronicle()[0];
        EXPECT_EQ(drop.kind, Change::Kind::WeaponDropped);
        EXPECT_EQ(drop.weapon, joaat("WEAPON_REPEATER_CARBINE"));
        EXPECT_TRUE(drop.fell);
        EXPECT_EQ(pedOf(world).inHand, 0U);
        // The weapon is an object on the ground, found by the area query.
        EXPECT_EQ(ask(world, natives::DOES_ENTITY_EXIST, {w(object)}), 1U);
        EXPECT_EQ(ask(world, natives::IS_ENTITY_A_PED, {w(object)}), 0U);
        for (std::int32_t frame = 1; frame <= 12; ++frame) {
            world.beginFrame(frame);
        }
        EXPECT_EQ(pedOf(world).inHand, picksUpAfter < 0 ? 0U : joaat("WEAPON_REPEATER_CARBINE"));
    }
}

TEST_F(WorldTest, EventsChangeThePedsStateAtTheirFrame) {
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                     "health": 50}],
        "events": [{"at": 2, "ped": 5, "shot": {"bone": "SKEL_R_Forearm", "damage": 25, "by": "vehicle"}},
                   {"at": 2, "ped": 5, "moves": [60, 0]},
                   {"at": 3, "ped": 5, "mounts": true},
                   {"at": 3, "ped": 5, "grappled": true},
                   {"at": 4, "ped": 5, "shot": {"damage": 21}}]})"),
                1);
    const auto speed = [&] {
        return std::bit_cast<float>(
            static_cast<std::uint32_t>(ask(world, natives::GET_ENTITY_SPEED, {5})));
    };
    const auto bone = [&] {
        std::uint64_t slot = 0;
        Answer answer;
        world.answer(natives::GET_PED_LAST_DAMAGE_BONE, {5, std::bit_cast<std::uintptr_t>(&slot)},
                     answer);
        return answer.result[0] != 0 ? static_cast<std::int32_t>(slot) : -1;
    };
    world.beginFrame(1);
    EXPECT_EQ(bone(), -1);
    world.endFrame();
    world.beginFrame(2);
    EXPECT_EQ(ask(world, natives::GET_ENTITY_HEALTH, {5}), 25U);
    EXPECT_EQ(bone(), SKEL_R_Forearm);
    EXPECT_EQ(ask(world, natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, {5}), 1U);
    EXPECT_EQ(ask(world, natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, {5}), 0U);
    EXPECT_EQ(speed(), 0.0F) << "the speed follows from movement, which comes at the frame's end";
    world.endFrame();
    world.beginFrame(3);
    EXPECT_NEAR(speed(), 60.0F, 0.01F);
    EXPECT_EQ(ask(world, natives::IS_PED_ON_MOUNT, {5}), 1U);
    EXPECT_EQ(ask(world, natives::GET_PED_IS_BEING_GRAPPLED, {5}), 1U);
    EXPECT_EQ(ask(world, natives::IS_PED_FATALLY_INJURED, {5}), 0U);
    world.endFrame();
    world.beginFrame(4);  // 4 of 100 health: fatally injured, so dying
    EXPECT_EQ(ask(world, natives::IS_PED_FATALLY_INJURED, {5}), 1U);
    EXPECT_EQ(ask(world, natives::IS_PED_DEAD_OR_DYING, {5, 1}), 1U);
    EXPECT_EQ(ask(world, natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, {5}), 1U);
}

TEST_F(WorldTest, SwapsAndGroupWeaponsComeFromWhatThePedCarries) {
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_SHOTGUN_PUMP",
        "carries": ["WEAPON_MELEE_KNIFE", "WEAPON_THROWN_TOMAHAWK", "WEAPON_REVOLVER_CATTLEMAN"]}]})"),
                1);
    world.beginFrame(0);
    EXPECT_EQ(ask(world, natives::GET_BEST_PED_WEAPON_IN_GROUP, {5, GROUP_MELEE, 0, 1}),
              joaat("WEAPON_MELEE_KNIFE"));
    EXPECT_EQ(ask(world, natives::GET_BEST_PED_WEAPON_IN_GROUP, {5, GROUP_THROWN, 0, 1}),
              joaat("WEAPON_THROWN_TOMAHAWK"));
    // The revolver has no rounds: a thrown weapon is the best to swap to.
    ask(world, natives::TASK_SWAP_WEAPON, {5, 0, 1, 0, 0});
    EXPECT_EQ(pedOf(world).inHand, joaat("WEAPON_THROWN_TOMAHAWK"));
    ask(world, natives::TASK_SWAP_WEAPON, {5, 0, 1, 0, 0});           // nothing better
    ask(world, natives::SET_CURRENT_PED_WEAPON, {5, 0, 1, 0, 0, 0});  // none to put in hand
    ask(world, natives::SET_CURRENT_PED_WEAPON, {5, joaat("WEAPON_MELEE_KNIFE"), 1, 0, 0, 0});
    EXPECT_EQ(pedOf(world).inHand, joaat("WEAPON_MELEE_KNIFE"));
    std::vector<Change::Kind> kinds;
    for (const Change& change : world.chronicle()) {
        kinds.push_back(change.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Change::Kind>{Change::Kind::WeaponSwapped,
                                                Change::Kind::WeaponPutInHand}));
}

// The report is made from what changed in the world, whatever the order of
// the calls that changed it.
TEST_F(WorldTest, ReportTellsSuppliesResuppliesAndDropsFromTheWorldsChanges) {
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                     "health": 20, "fireEvery": 1, "picksUpAfter": 1}],
        "events": [{"at": 3, "ped": 5, "dragged": true}]})"),
                1);
    const Hash ammo = joaat("AMMO_REVOLVER");
    world.beginFrame(0);
    ask(world, natives::SET_PED_CONFIG_FLAG, {5, 515, 1});
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, ammo, 2});
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, ammo, 2});  // again, before running dry
    world.endFrame();
    world.beginFrame(1);
    world.endFrame();  // the second shot: dry
    world.beginFrame(2);
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, ammo, 7});  // after running dry
    world.endFrame();
    world.beginFrame(3);
    ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});
    world.endFrame();
    world.beginFrame(4);
    world.endFrame();
    world.beginFrame(5);
    ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});

    const PedSummary ped = summarise(world).peds.at(0);
    EXPECT_TRUE(ped.lookedAfter);
    EXPECT_EQ(ped.supply, 2);
    EXPECT_EQ(ped.resupplies, 1);
    std::array<int, kDropReasons> drops{};
    drops[static_cast<std::size_t>(DropReason::Grappled)] = 2;  // 20 % health, being dragged
    EXPECT_EQ(ped.drops, drops);
}

std::string nativeReport(const Scenario& scenario, std::int32_t frames) {
    World world(scenario, 1);
    WorldHost host(world);
    AmmoMin = 10;
    AmmoMax = 30;
    playNatively(world, host, frames);
    std::ostringstream report;
    printReport(world, RunFacts{frames, 1, "built in"}, report);
    return report.str();
}

// The built-in street, played natively with the built-in settings.
std::unique_ptr<World> playedBuiltInStreet() {
    const Scenario street = defaultScenario();
    auto world = std::make_unique<World>(street, street.seed);
    WorldHost host(*world);
    AmmoMin = 10;
    AmmoMax = 30;
    playNatively(*world, host, street.frames);
    return world;
}

// A scene's settings go into the game folder's settings file, where the
// plug-in reads them by its own rules.
TEST(SandboxSettingsTest, ASceneCarriesItsOwnSettings) {
    struct Case {
        const char* settings;
        std::int32_t low;
        std::int32_t high;
    };
    const Case cases[] = {
        {.settings = R"({"AmmoMin": 2, "AmmoMax": 4})", .low = 2, .high = 4},
        {.settings = R"({"AmmoMin": "0x3", "AmmoMax": "3"})", .low = 3, .high = 3},
        // Text after the number: the plug-in takes its default, as from a file.
        {.settings = R"({"AmmoMin": "2 ; two", "AmmoMax": 30})", .low = 10, .high = 30},
    };
    for (const Case& c : cases) {
        const Scenario scene = parsed(std::string(R"({"settings": )") + c.settings + R"(,
            "peds": [{"handle": 2, "position": [10, 0, 0], "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                      "ammo": {"AMMO_REVOLVER": 50}}]})");
        const flintcache_test::SettingsFolder folder(settingsFileText(scene));
        AmmoMin = 10;
        AmmoMax = 30;
        World world(scene, 1);
        WorldHost host(world);
        playNatively(world, host, 2, folder.overrides(), loadSettings);
        const std::optional<std::int32_t> supply = summarise(world).peds[0].supply;
        ASSERT_TRUE(supply.has_value()) << c.settings;
        EXPECT_GE(*supply, c.low) << c.settings;
        EXPECT_LE(*supply, c.high) << c.settings;
    }
}

// The report the README shows, line for line as the built-in street gives it.
TEST(SandboxReportTest, ReadmeShowsTheBuiltInStreetsReport) {
    std::ifstream in(FLINTCACHE_README);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::size_t start = readme.find("```text\nflintcache sandbox: \"busy street\"");
    ASSERT_NE(start, std::string::npos) << "the README shows no report of the built-in street";
    const std::size_t end = readme.find("```", start + 7);
    std::istringstream shown(readme.substr(start + 8, end - start - 8));

    const std::unique_ptr<World> world = playedBuiltInStreet();
    std::ostringstream report;
    printReport(*world,
                RunFacts{world->scenario().frames, world->scenario().seed,
                         "none at the start, so the plug-in wrote its default file"},
                report);
    const std::string actual = "\n" + report.str();
    std::string line;
    int lines = 0;
    while (std::getline(shown, line)) {
        if (line == "..." || line.empty()) {
            continue;  // the README leaves rows out
        }
        ++lines;
        EXPECT_NE(actual.find("\n" + line + "\n"), std::string::npos)
            << "the README shows a line the report does not have:\n"
            << line << "\nThe report:\n"
            << report.str();
    }
    EXPECT_GT(lines, 10);
}

// The scene the README asks a modder to write.
TEST(SandboxReportTest, RiderShotInTheRightForearmAt20PercentHealthDropsTheRepeater) {
    const std::string report = nativeReport(parsed(R"({
        "peds": [{"handle": 2, "position": [10, 0, 0], "mounted": true, "health": 20,
                  "weapon": "WEAPON_REPEATER_CARBINE"}],
        "events": [{"at": 60, "ped": 2, "shot": {"bone": "SKEL_R_Forearm", "damage": 1}}]})"),
                                            120);
    std::istringstream lines(report);
    std::string line;
    std::string row;
    while (std::getline(lines, line)) {
        if (line.rfind("2 ", 0) == 0) {
            row = line;
        }
    }
    EXPECT_NE(row.find("REPEATER_CARBINE"), std::string::npos) << report;
    EXPECT_NE(row.find("1 wounded arm"), std::string::npos) << report;
}

// In the built-in street every rule of the plug-in is at work at least once.
TEST(SandboxReportTest, BuiltInStreetShowsEveryRuleAtWork) {
    const std::unique_ptr<World> played = playedBuiltInStreet();
    const World& world = *played;
    const StreetSummary summary = summarise(world);

    int listedSupplies = 0;
    int doubledSupplies = 0;
    int resupplies = 0;
    int swaps = 0;
    int collections = 0;
    bool tookThrown = false;
    bool tookMelee = false;
    bool infiniteAmmoOff = false;
    std::array<int, kDropReasons> drops{};
    for (std::size_t i = 0; i < summary.peds.size(); ++i) {
        const PedSummary& ped = summary.peds[i];
        if (ped.supply) {
            listedSupplies += isListedWeaponHash(ped.supplyWeapon) ? 1 : 0;
            doubledSupplies += world.peds()[i].spec.weaponCollection == kDoubledKind ? 1 : 0;
        }
        resupplies += ped.resupplies;
        swaps += ped.swaps;
        collections += ped.collections;
        infiniteAmmoOff = infiniteAmmoOff || ped.infiniteAmmoOff;
        for (const std::string& taken : ped.tookUp) {
            tookThrown = tookThrown || taken.rfind("took THROWN_", 0) == 0;
            tookMelee = tookMelee || taken.rfind("took MELEE_", 0) == 0;
        }
        for (std::size_t reason = 0; reason < drops.size(); ++reason) {
            drops[reason] += ped.drops[reason];
        }
    }
    EXPECT_GT(listedSupplies, 0) << "x6";
    EXPECT_GT(doubledSupplies, 0) << "x2";
    EXPECT_GT(resupplies, 0);
    EXPECT_TRUE(infiniteAmmoOff);
    for (const DropReason reason :
         {DropReason::Down, DropReason::WoundedArm, DropReason::Grappled, DropReason::Dry}) {
        EXPECT_GT(drops[static_cast<std::size_t>(reason)], 0) << dropReasonName(reason);
    }
    EXPECT_GT(swaps, 0) << "a dry rider, and a dry listed weapon";
    EXPECT_TRUE(tookThrown);
    EXPECT_TRUE(tookMelee);
    EXPECT_GT(collections, 0) << "the once-per-kind step";
    EXPECT_GT(summary.playerDrops, 0) << "the hot-key";
}

}  // namespace
