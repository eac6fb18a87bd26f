/*
 * Exercises the sandbox, a simulated street that stands in for the game, from the JSON text of a
 * scene to the printed report. Scene text becomes a Scenario through parseScenario, and a World is
 * built from it with a seed. Tests then either ask the World natives directly between beginFrame
 * and endFrame, or let playNatively run the plug-in's logic against it through a WorldHost.
 * Results are read from the peds' state, the world's chronicle of changes, summarise and
 * printReport. AmmoMin and AmmoMax are shared globals, so code that plays a scene sets them first.
 * Several tests also hold documentation pages and shipped scenes against the code, so their
 * wording and layout are tested too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "facts/facts.h"
#include "host/natives.h"
#include "peds/process_ped.h"
#include "platform/posix_overrides.h"
#include "sandbox/options.h"
#include "sandbox/play_native.h"
#include "sandbox/report.h"
#include "sandbox/scenario.h"
#include "sandbox/world.h"
#include "sandbox/world_host.h"
#include "settings/settings.h"
#include "tests/settings_folder.h"
#include "tests/text_files.h"

namespace {

using namespace sandbox;
namespace fs = std::filesystem;
using flintcache_test::readBytes;
using flintcache_test::singleSpaced;

// Reads a scene that is meant to be valid. A parse error is recorded with EXPECT, because ASSERT
// cannot be used in a function that returns a value. The caller then goes on with an empty
// Scenario, so further failures in the same test may just follow from the first.
Scenario parsed(const std::string& text) {
    std::string error;
    const std::optional<Scenario> scenario = parseScenario(text, "scene.json", error);
    EXPECT_TRUE(scenario.has_value()) << error;
    return scenario.value_or(Scenario{});
}

// The settings a scene may set, as its reader lists them: the table's.
std::string settingNames() {
    std::string names;
    for (const SettingSpec& spec : kSettingSpecs) {
        // The separator is picked while names is still without the new entry, so the first name
        // gets no comma in front: two settings A and B give "A, B".
        names += (names.empty() ? "" : ", ") + std::string(spec.name);
    }
    return names;
}

// One scene the reader must refuse. The text fields are std::string and not const char* because a
// row may build its message at run time, as the unknown_setting row does with settingNames().
struct BadScenario {
    const char* name;
    std::string json;
    std::string message;  // expected after "street.json: "
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of BadScenario. It makes failures and test listings show the row's name in place of a dump of
// the struct.
void PrintTo(const BadScenario& c, std::ostream* out) {
    *out << c.name;
}

// Has no state of its own; it exists to carry the row that GetParam() returns.
class BadScenarioTest : public ::testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioTest, NamesTheFileTheFieldAndWhy) {
    std::string error;
    const auto scenario = parseScenario(GetParam().json, "street.json", error);
    EXPECT_FALSE(scenario.has_value());
    // rfind with position 0 can match at the very start and nowhere else, so this is a "starts
    // with" test. A row may therefore stop early, as "peds[0].weapon: unknown weapon 0x" does
    // before the digits of the hash.
    EXPECT_EQ(error.rfind("street.json: " + GetParam().message, 0), 0U) << error;
    // Field names come from the scene and may hold control characters. The row with a newline
    // inside a field name expects it escaped as \n, and this check would catch a raw one.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// Messages carry the path to the field, such as peds[0].carries[1]. Some rows pin a boundary or an
// order. In event_for_nobody the ped leaves at frame 10 and an event at frame 10 is refused, so
// the ped is already gone in its leavesAt frame. In named_points_are_placed_first the knife is
// listed first, yet it is the one refused, because KNIFE and MELEE are named by later entries and
// named points are given out before the rest.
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
        // A model is a name or a hash, as a weapon is.
        BadScenario{"model_bad_hash_text", R"({"peds": [{"handle": 5, "model": "0xnope"}]})",
                    "peds[0].model: expected \"0x\" and 1 to 8 hexadecimal digits"},
        BadScenario{"model_hash_too_big", R"({"peds": [{"handle": 5, "model": 4294967296}]})",
                    "peds[0].model: must be at most 4294967295"},
        BadScenario{"model_name_with_spaces", R"({"peds": [{"handle": 5, "model": "a horse"}]})",
                    "peds[0].model: expected a name of letters"},
        BadScenario{"ammo_nobody_fires", R"({"peds": [{"handle": 5, "ammo": {"AMMO_LASER": 3}}]})",
                    "peds[0].ammo: no weapon fires ammunition type"},
        BadScenario{"ammo_of_no_type", R"({"peds": [{"handle": 5, "ammo": {"0x0": 5}}]})",
                    "peds[0].ammo: ammunition type 0 is none"},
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
                    "settings.AmmoMinimum: unknown field (known: " + settingNames() + ")"},
        BadScenario{"setting_of_two_lines", R"({"settings": {"AmmoMin": "3\n[Keyboard]"}})",
                    "settings.AmmoMin: a setting is one line"},
        BadScenario{"speed_not_a_number",
                    R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "moves": [1, "fast"]}]})",
                    "events[0].moves[1]: expected a number"},
        BadScenario{"unknown_attach_point",
                    R"({"peds": [{"handle": 5, "carries": [{"weapon": "WEAPON_KIT_CAMERA",
                                                          "at": "SATCHELL"}]}]})",
                    "peds[0].carries[0].at: unknown attach point \"SATCHELL\" (known: "
                    "HAND_SECONDARY, PISTOL_R,"},
        BadScenario{"attach_point_of_the_hand",
                    R"({"peds": [{"handle": 5, "carries": [{"weapon": "WEAPON_LASSO",
                                                          "at": "hand_primary"}]}]})",
                    "peds[0].carries[0].at: \"hand_primary\" is the hand: put the weapon in hand "
                    "under \"weapon\""},
        BadScenario{
            "attach_point_by_number",
            R"({"peds": [{"handle": 5, "carries": [{"weapon": "WEAPON_LASSO", "at": 5}]}]})",
            "peds[0].carries[0].at: expected an attach point's name"},
        BadScenario{"carried_without_its_weapon",
                    R"({"peds": [{"handle": 5, "carries": [{"at": "SATCHEL"}]}]})",
                    "peds[0].carries[0].weapon: missing"},
        BadScenario{"carried_with_a_misspelt_field",
                    R"({"peds": [{"handle": 5, "carries": [{"weapon": "WEAPON_LASSO",
                                                          "point": "LASSO"}]}]})",
                    "peds[0].carries[0].point: unknown field"},
        BadScenario{"two_weapons_named_at_one_point",
                    R"({"peds": [{"handle": 5, "carries": [
                        {"weapon": "WEAPON_KIT_CAMERA", "at": "SATCHEL"},
                        {"weapon": "WEAPON_KIT_BINOCULARS", "at": "satchel"}]}]})",
                    "peds[0].carries[1].at: ped 5 carries WEAPON_KIT_CAMERA at SATCHEL already "
                    "(carries[0])"},
        BadScenario{"point_and_alternate_taken",
                    R"({"peds": [{"handle": 5, "carries": ["WEAPON_REVOLVER_CATTLEMAN",
                        "WEAPON_PISTOL_VOLCANIC", "WEAPON_REVOLVER_SCHOFIELD"]}]})",
                    "peds[0].carries[2]: ped 5 has no free attach point for "
                    "WEAPON_REVOLVER_SCHOFIELD: PISTOL_R and PISTOL_L are taken"},
        BadScenario{"lasso_has_no_alternate",
                    R"({"peds": [{"handle": 5, "carries": ["WEAPON_LASSO",
                                                         "WEAPON_LASSO_REINFORCED"]}]})",
                    "peds[0].carries[1]: ped 5 has no free attach point for "
                    "WEAPON_LASSO_REINFORCED: LASSO is taken"},
        BadScenario{"named_points_are_placed_first",
                    R"({"peds": [{"handle": 5, "carries": ["WEAPON_MELEE_KNIFE",
                        {"weapon": "WEAPON_MELEE_MACHETE", "at": "KNIFE"},
                        {"weapon": "WEAPON_MELEE_TORCH", "at": "MELEE"}]}]})",
                    "peds[0].carries[0]: ped 5 has no free attach point for WEAPON_MELEE_KNIFE: "
                    "KNIFE and MELEE are taken"},
        BadScenario{"collection_without_room",
                    R"({"weaponCollections": [{"name": "C", "weapons": ["WEAPON_BOW",
                        "WEAPON_THROWN_TOMAHAWK", "WEAPON_MELEE_HATCHET", "WEAPON_MELEE_CLEAVER"]}]})",
                    "weaponCollections[0].weapons[3]: a ped given the collection has no free "
                    "attach point for WEAPON_MELEE_CLEAVER: THROWER and SATCHEL are taken"},
        BadScenario{"group_of_two_words",
                    R"({"weapons": [{"name": "WEAPON_MODDED_AXE", "group": "group thrown"}]})",
                    "weapons[0].group: expected a name of letters"}),
    [](const ::testing::TestParamInfo<BadScenario>& param) {
        // GoogleTest builds the test's name from this, so a row's name has to be unique in the
        // table and made of letters, digits and underscores.
        return std::string(param.param.name);
    });

TEST(ScenarioTest, ReadsAPedAndItsEventsInGameTerms) {
    // The scene mixes the ways a value can be written: weapon names in upper and lower case,
    // hashes as "0x" text, a bone by name and by number, and a negative ped handle. The checks
    // below show that they end up as the same kind of value.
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
    // ASSERT and not EXPECT, since peds[0] is read next and would be out of bounds in an empty
    // list.
    ASSERT_EQ(s.peds.size(), 1U);
    const PedSpec& ped = s.peds[0];
    EXPECT_EQ(ped.weapon, 0xF5175BA1U);  // WEAPON_REPEATER_CARBINE
    // The scene names no attach points here, so the reader has chosen them: the tomahawk goes to
    // THROWER, and the weapon given as 0xDB21AC8C turns out to be the knife and goes to KNIFE.
    EXPECT_EQ(ped.carries, (std::vector<CarriedWeapon>{
                               {joaat("WEAPON_THROWN_TOMAHAWK"), attachPointNamed("THROWER")},
                               {joaat("WEAPON_MELEE_KNIFE"), attachPointNamed("KNIFE")}}));
    // Ammunition is stored as pairs of type hash and rounds, so the name AMMO_REPEATER from the
    // scene has become a number here.
    EXPECT_EQ(ped.ammo, (std::vector<std::pair<Hash, std::int32_t>>{{0xB0B80B9A, 12}}));
    // The collection was written as "0x" text. It is stored as given and matches the constant that
    // the doubled supply is decided by.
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
    // This bone was written as the plain number 22798, while the first event named its bone.
    EXPECT_EQ(s.events[2].shot.bone, SKEL_R_Hand);
    EXPECT_EQ(s.weapons.at(0).hash, joaat("WEAPON_MODDED_GUNBLADE"));
    EXPECT_TRUE(s.weapons.at(0).thrown);
    EXPECT_EQ(s.weaponCollections.at(0).hash, joaat("COLLECTION_X"));
}

// A ped's model is written as the game names it or as its hash, as weapons
// and collections are; GET_ENTITY_MODEL answers the hash.
TEST(ScenarioTest, ModelsAreNamesOrHashes) {
    // One way of writing a model, paired with the hash it must turn into.
    struct Case {
        const char* model;  // as the scene writes it
        Hash hash;
    };
    // The quotes belong to the model text, so the last two rows put a bare JSON number into the
    // scene. 4294967295 is the largest hash there is; the table of refused scenes holds
    // 4294967296, one more.
    const Case cases[] = {
        {.model = R"("A_M_M_GUNSLINGER_01")", .hash = joaat("A_M_M_GUNSLINGER_01")},
        {.model = R"("a_m_m_gunslinger_01")", .hash = joaat("A_M_M_GUNSLINGER_01")},
        {.model = R"("0xEA0BCD20")", .hash = 0xEA0BCD20},
        {.model = R"("0x0")", .hash = 0},
        {.model = "12345", .hash = 12345},
        {.model = "4294967295", .hash = 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        // The model text is spliced in unquoted, so that text and number rows can share one scene.
        World world(parsed(std::string(R"({"peds": [{"handle": 5, "model": )") + c.model +
                           R"(, "weaponCollection": "COLLECTION_X"}]})"),
                    1);
        world.beginFrame(0);
        Answer model;
        world.answer(natives::GET_ENTITY_MODEL, {5}, model);
        EXPECT_EQ(model.result[0], c.hash) << c.model;
        Answer collection;
        // The collection is asked for by the model's hash and not by the ped, so this shows that
        // the scene's collection is filed under the same hash that GET_ENTITY_MODEL answered.
        world.answer(natives::GET_DEFAULT_PED_WEAPON_COLLECTION, {c.hash}, collection);
        EXPECT_EQ(collection.result[0], joaat("COLLECTION_X")) << c.model;
    }
    // One model however it is written: one collection.
    std::string error;
    // The first ped gives the model by name and the second by the hash of that name. The clash
    // between collections A and B can be noticed only if models are compared by hash.
    EXPECT_FALSE(parseScenario(R"({"peds": [
        {"handle": 5, "model": "A_M_M_GUNSLINGER_01", "weaponCollection": "A"},
        {"handle": 6, "model": ")" +
                                   hex32(joaat("A_M_M_GUNSLINGER_01")) +
                                   R"(", "weaponCollection": "B"}]})",
                               "scene.json", error));
    EXPECT_NE(error.find("peds[1].weaponCollection: "), std::string::npos) << error;
}

TEST(ScenarioTest, ShippedScenariosAndTheBuiltInStreetRead) {
    // Goes through whatever the folder holds, so a scene added there is covered without a change
    // here. EXPECT lets the loop go on, and one bad file does not hide the next.
    for (const auto& file : fs::directory_iterator(FLINTCACHE_SCENARIOS)) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        EXPECT_TRUE(parseScenario(text.str(), file.path().filename().string(), error)) << error;
    }
    EXPECT_EQ(defaultScenario().name, "busy street");
}

// The pages of docs/ on the sandbox and on scenario files.
constexpr const char* kSandboxPage = FLINTCACHE_DOCS "/sandbox.md";
// FLINTCACHE_DOCS has to be a string literal, because it is joined to the file name at compile
// time.
constexpr const char* kScenariosPage = FLINTCACHE_DOCS "/scenarios.md";

// The bullets that follow the scenarios page's line holding `intro`, each
// without its "- " and its closing ";" or ".".
std::vector<std::string> readmeBullets(const std::string& intro) {
    const std::string readme = readBytes(kScenariosPage);
    const std::size_t start = readme.find(intro);
    // A missing intro is a recorded failure and not the end of the helper, which returns a value
    // and so cannot use ASSERT.
    EXPECT_NE(start, std::string::npos) << kScenariosPage << " has no \"" << intro << "\"";
    // With no match the text starts at readme.size(), which gives an empty stream and so no
    // bullets. Passing npos to substr would throw instead.
    std::istringstream lines(readme.substr(start == std::string::npos ? readme.size() : start));
    std::string line;
    // Drops the rest of the intro's own line, so the search for bullets starts on the line after
    // it.
    std::getline(lines, line);
    std::vector<std::string> bullets;
    // Empty lines are skipped until the first bullet is found; after that an empty line ends the
    // list. Lines that do not begin with "- " are passed over, so a bullet that wraps keeps just
    // its first line.
    while (std::getline(lines, line) && (bullets.empty() || !line.empty())) {
        if (line.rfind("- ", 0) == 0) {
            line = line.substr(2);
            // Strips the punctuation that ends a list item, however many marks there are: "each
            // ped's `handle`;" becomes "each ped's `handle`".
            while (!line.empty() && (line.back() == ';' || line.back() == '.')) {
                line.pop_back();
            }
            bullets.push_back(line);
        }
    }
    return bullets;
}

// The fields a scene must have, as the README lists them, against the
// reader: each scene at its least reads, each without one of them does not,
// and every other field of every structure may be left out.
TEST(ScenarioTest, TheReadmeListsTheFieldsTheReaderRequires) {
    // One bullet of the page with scenes that prove it from both sides. The bullet's text is also
    // the label in failure messages.
    struct Required {
        const char* readme;              // the README's bullet
        std::vector<const char*> least;  // scenes that have no more than it asks
        std::vector<std::pair<const char*, const char*>> without;  // scene, error
    };
    // The rows have to stand in the order of the page's bullets, since the two lists are compared
    // as vectors at the end. The event row has three broken scenes because its rule can be broken
    // in three ways: no ped, no action, and two actions. The described weapon has two least scenes
    // because a name or a hash will do.
    const Required required[] = {
        {.readme = "each ped's `handle`",
         .least = {R"({"peds": [{"handle": 5}]})"},
         .without = {{R"({"peds": [{}]})", "peds[0].handle: missing"}}},
        {.readme = "each event's `ped`, and exactly one action",
         .least = {R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "dies": true}]})"},
         .without = {{R"({"peds": [{"handle": 5}], "events": [{"dies": true}]})",
                      "events[0].ped: missing"},
                     {R"({"peds": [{"handle": 5}], "events": [{"ped": 5}]})",
                      "events[0]: needs exactly one of"},
                     {R"({"peds": [{"handle": 5}], "events": [{"ped": 5, "dies": true,
                                                            "walksIn": true}]})",
                      "events[0]: needs exactly one of"}}},
        {.readme = "each weapon collection's `name`",
         .least = {R"({"weaponCollections": [{"name": "C"}]})"},
         .without = {{R"({"weaponCollections": [{"weapons": []}]})",
                      "weaponCollections[0].name: missing"}}},
        {.readme = "a carried weapon written as an object: its `weapon`",
         .least = {R"({"peds": [{"handle": 5, "carries": [{"weapon": "WEAPON_LASSO"}]}]})"},
         .without = {{R"({"peds": [{"handle": 5, "carries": [{"at": "LASSO"}]}]})",
                      "peds[0].carries[0].weapon: missing"}}},
        {.readme = "a weapon the scene describes: its `name` or its `hash`",
         .least = {R"({"weapons": [{"name": "WEAPON_X"}]})", R"({"weapons": [{"hash": 5}]})"},
         .without = {{R"({"weapons": [{"group": "group_melee"}]})",
                      "weapons[0]: needs a name or a hash"}}},
    };
    std::vector<std::string> listed;
    for (const Required& r : required) {
        listed.emplace_back(r.readme);
        for (const char* scene : r.least) {
            std::string error;
            EXPECT_TRUE(parseScenario(scene, "scene.json", error)) << r.readme << ": " << error;
        }
        for (const auto& [scene, why] : r.without) {
            std::string error;
            EXPECT_FALSE(parseScenario(scene, "scene.json", error)) << r.readme << ": " << scene;
            // The reader's message is looked for together with its "scene.json: " prefix, so the
            // reason has to come directly after the file name.
            EXPECT_NE(error.find(std::string("scene.json: ") + why), std::string::npos)
                << r.readme << ": " << error;
        }
    }
    // Every structure there is, with nothing but what the list asks for.
    std::string error;
    // Optional fields are left out at every level here: a hotKey hold without "from" or "to", a
    // shot without bone or damage, an empty ammo object and empty settings. A field that became
    // required would fail here even if no row above covers it.
    EXPECT_TRUE(parseScenario(R"({"settings": {}, "player": {"hotKey": [{}]},
        "weapons": [{"hash": 5}], "weaponCollections": [{"name": "C"}],
        "peds": [{"handle": 5, "carries": ["WEAPON_LASSO", {"weapon": "WEAPON_BOW"}],
                  "ammo": {}}],
        "events": [{"ped": 5, "shot": {}}]})",
                              "scene.json", error))
        << error;
    // Equality works both ways: a bullet without a row fails, and so does a row without a bullet.
    EXPECT_EQ(readmeBullets("Every field is optional except these"), listed);
}

// The world, asked natives directly as the plug-in would ask them.
class WorldTest : public ::testing::Test {
  protected:
    // Sends one native call straight to the world and returns the first result word. Natives that
    // write their answer through a pointer need their own Answer and a slot, as the helpers for
    // bones and attach points show.
    std::uint64_t ask(World& world, std::uint64_t native, std::vector<std::uint64_t> words) {
        Answer answer;
        world.answer(native, words, answer);
        return answer.result[0];
    }
    // Widens by way of uint32, so a negative value fills just the low 32 bits: -3 becomes
    // 0xFFFFFFFD and not 0xFFFFFFFFFFFFFFFD. It also lets a signed variable stand in a braced list
    // of words, where a direct int32 would be a narrowing error.
    static std::uint64_t w(std::int32_t value) { return static_cast<std::uint32_t>(value); }
    // The first ped of the scene, which in most tests is the one with handle 5. at() throws when
    // there is none, and the returned reference points into the world, so it must not outlive it.
    static const PedState& pedOf(const World& world) { return world.peds().at(0); }
};

TEST_F(WorldTest, AmmunitionNativesActAsTheGamesDo) {
    // fireEvery 1 makes the ped shoot at the end of each frame, which lets the test count rounds
    // frame by frame.
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                     "ammo": {"AMMO_REVOLVER": 20}, "fireEvery": 1}]})"),
                1);
    const Hash revolverAmmo = joaat("AMMO_REVOLVER");
    world.beginFrame(0);
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 20U);
    // Asks for 999 of 20 rounds, to show that the removal stops at nothing left.
    ask(world, natives::REMOVE_AMMO_FROM_PED_BY_TYPE, {5, revolverAmmo, 999, REMOVE_REASON_DEBUG});
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 0U)
        << "never below none";
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, revolverAmmo, 3});
    world.endFrame();  // a shot
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 2U);
    // Infinite ammunition: shots cost nothing until it is switched off.
    ask(world, natives::SET_PED_INFINITE_AMMO, {5, 1, 0});
    // A whole frame with infinite ammunition on: the ped shoots and the count stays at 2.
    world.beginFrame(1);
    world.endFrame();
    EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, revolverAmmo}), 2U);
    ask(world, natives::SET_PED_INFINITE_AMMO, {5, 0, 0});
    // Frames 2 to 5 are four shots against two rounds, so the count goes 1, 0 and then stays at 0.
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
    // The shots are not in the chronicle, and neither is switching infinite ammunition on. It
    // holds the removal, the setting of rounds and the switching off.
    EXPECT_EQ(kinds,
              (std::vector<Change::Kind>{Change::Kind::RoundsRemoved, Change::Kind::RoundsSet,
                                         Change::Kind::InfiniteAmmoOff}));
}

TEST_F(WorldTest, DroppedWeaponsLieOnTheGroundUntilTheSceneLetsThePedPickThemUp) {
    // -1 stands for a ped that does not pick its weapon up again; 10 lets it do so before the last
    // frame below.
    for (const std::int32_t picksUpAfter : {-1, 10}) {
        World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REPEATER_CARBINE",
                                         "carries": ["WEAPON_MELEE_KNIFE"], "picksUpAfter": )" +
                           std::to_string(picksUpAfter) + "}]}"),
                    1);
        world.beginFrame(0);
        // The handle has to be taken while the weapon is still in hand, because this native
        // answers for the hand and the test goes on using the object after the drop.
        const auto object = static_cast<Entity>(
            ask(world, natives::GET_CURRENT_PED_WEAPON_ENTITY_INDEX, {5, kPrimaryHand}));
        // Physics and gravity are put on before the drop, as the drop is expected to be recorded
        // as one that fell.
        ask(world, natives::ACTIVATE_PHYSICS, {w(object)});
        ask(world, natives::SET_ENTITY_HAS_GRAVITY, {w(object), 1});
        ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 1, 1, 1});  // a holstered one may not drop
        ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});
        ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});  // nothing left in hand
        // Three drop requests and one entry: the refused one for a holstered weapon and the one
        // for an empty hand leave nothing in the chronicle. ASSERT protects the read of element 0.
        ASSERT_EQ(world.chronicle().size(), 1U);
        const Change& drop = world.chronicle()[0];
        EXPECT_EQ(drop.kind, Change::Kind::WeaponDropped);
        EXPECT_EQ(drop.weapon, joaat("WEAPON_REPEATER_CARBINE"));
        EXPECT_TRUE(drop.fell);
        EXPECT_EQ(pedOf(world).inHand, 0U);
        // The weapon is an object on the ground, found by the area query.
        EXPECT_EQ(ask(world, natives::DOES_ENTITY_EXIST, {w(object)}), 1U);
        EXPECT_EQ(ask(world, natives::IS_ENTITY_A_PED, {w(object)}), 0U);
        // Frames are begun but not ended here, so the pick-up has to happen in beginFrame. Twelve
        // frames reach past the 10 after which the second ped may take the carbine back.
        for (std::int32_t frame = 1; frame <= 12; ++frame) {
            world.beginFrame(frame);
        }
        EXPECT_EQ(pedOf(world).inHand, picksUpAfter < 0 ? 0U : joaat("WEAPON_REPEATER_CARBINE"));
    }
}

TEST_F(WorldTest, EventsChangeThePedsStateAtTheirFrame) {
    // Health goes 50, then 25 after the shot at frame 2, then 4 after the shot of 21 at frame 4.
    // That last shot gives no "by", and the checks expect it to count as one by a ped.
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                     "health": 50}],
        "events": [{"at": 2, "ped": 5, "shot": {"bone": "SKEL_R_Forearm", "damage": 25, "by": "vehicle"}},
                   {"at": 2, "ped": 5, "moves": [60, 0]},
                   {"at": 3, "ped": 5, "mounts": true},
                   {"at": 3, "ped": 5, "grappled": true},
                   {"at": 4, "ped": 5, "shot": {"damage": 21}}]})"),
                1);
    // The native answers with the bits of a float in the low half of the word, so the word is cut
    // to 32 bits and reinterpreted, not converted.
    const auto speed = [&] {
        return std::bit_cast<float>(
            static_cast<std::uint32_t>(ask(world, natives::GET_ENTITY_SPEED, {5})));
    };
    // This native reports success in its result and writes the bone through the pointer passed as
    // a word. -1 stands for "no bone hit yet", so that it cannot be mistaken for a bone number
    // left in the slot.
    const auto bone = [&] {
        std::uint64_t slot = 0;
        Answer answer;
        world.answer(natives::GET_PED_LAST_DAMAGE_BONE, {5, std::bit_cast<std::uintptr_t>(&slot)},
                     answer);
        return answer.result[0] != 0 ? static_cast<std::int32_t>(slot) : -1;
    };
    world.beginFrame(1);
    // Asked one frame before the first shot, to show that events do not act early.
    EXPECT_EQ(bone(), -1);
    world.endFrame();
    world.beginFrame(2);
    // The events of frame 2 have acted as soon as the frame has begun, before endFrame.
    EXPECT_EQ(ask(world, natives::GET_ENTITY_HEALTH, {5}), 25U);
    EXPECT_EQ(bone(), SKEL_R_Forearm);
    EXPECT_EQ(ask(world, natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, {5}), 1U);
    // A shot from a vehicle counts for the vehicle alone; the ped question turns true with the
    // shot at frame 4.
    EXPECT_EQ(ask(world, natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, {5}), 0U);
    EXPECT_EQ(speed(), 0.0F) << "the speed follows from movement, which comes at the frame's end";
    world.endFrame();
    world.beginFrame(3);
    // The movement set at frame 2 shows one frame later. The tolerance allows for float rounding
    // in the speed the world works out.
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

// The street's edge is one per axis: a ped turns back once x or y takes it
// past the edge, so the street is a square whose corners lie farther out.
TEST_F(WorldTest, APedTurnsBackAtTheStreetsEdgeAlongEachAxis) {
    // The ped starts away from the centre and runs diagonally at 60 on both axes, so it meets the
    // edge along x and along y.
    World world(parsed(R"({"peds": [{"handle": 5, "position": [300, 300, 0],
                                     "velocity": [60, 60]}]})"),
                1);
    // The distance covered on one axis in one frame, which is the most a ped can overshoot before
    // it is turned.
    const float step = 60 * World::kFrameSeconds;
    float farthest = 0.0F;
    for (std::int32_t frame = 0; frame < 120; ++frame) {
        world.beginFrame(frame);
        world.endFrame();
        const std::array<float, 3>& at = pedOf(world).position;
        // One step beyond the edge is allowed, because a ped turns only once it has gone past.
        EXPECT_LE(std::fabs(at[0]), World::kStreetHalfWidth + step) << "frame " << frame;
        EXPECT_LE(std::fabs(at[1]), World::kStreetHalfWidth + step) << "frame " << frame;
        // Distance from the centre in the plane, kept at its largest over the run.
        farthest = std::max(farthest, std::hypot(at[0], at[1]));
    }
    // The corner of a square lies at about 1.414 half widths from its centre, so 1.4 can be
    // reached there. If the edge were a circle, the ped would turn near 1.0 and this would fail.
    EXPECT_GT(farthest, World::kStreetHalfWidth * 1.4F) << "out at the square's corner";
    EXPECT_LT(pedOf(world).velocity[0], 0.0F) << "turned back along x";
    EXPECT_LT(pedOf(world).velocity[1], 0.0F) << "turned back along y";
    // The scenarios page tells it so.
    const std::string readme = singleSpaced(readBytes(kScenariosPage));
    const std::size_t turns = readme.find("a ped turns back");
    ASSERT_NE(turns, std::string::npos);
    // Cuts out the clause from "a ped turns back" to the next semicolon, so the number is looked
    // for in that statement and not anywhere on the page.
    const std::string sentence = readme.substr(turns, readme.find(';', turns) - turns);
    // The page has to give the constant as a whole number of metres followed by " m". Changing
    // kStreetHalfWidth therefore means changing the page.
    EXPECT_NE(sentence.find(std::to_string(static_cast<int>(World::kStreetHalfWidth)) + " m"),
              std::string::npos)
        << sentence;
    EXPECT_NE(sentence.find("along x or along y"), std::string::npos) << sentence;
}

TEST_F(WorldTest, SwapsAndGroupWeaponsComeFromWhatThePedCarries) {
    // No ammunition is given at all, so neither the shotgun in hand nor the carried revolver has
    // rounds; that decides the swap below.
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
    // The tomahawk is already the best choice, so this swap is recorded as NothingToSwapTo and
    // leaves the hand alone. The next call names weapon 0 and is recorded as HandUnchanged.
    ask(world, natives::TASK_SWAP_WEAPON, {5, 0, 1, 0, 0});           // nothing better
    ask(world, natives::SET_CURRENT_PED_WEAPON, {5, 0, 1, 0, 0, 0});  // none to put in hand
    ask(world, natives::SET_CURRENT_PED_WEAPON, {5, joaat("WEAPON_MELEE_KNIFE"), 1, 0, 0, 0});
    EXPECT_EQ(pedOf(world).inHand, joaat("WEAPON_MELEE_KNIFE"));
    // The tasks that changed nothing happened too.
    std::vector<Change::Kind> kinds;
    for (const Change& change : world.chronicle()) {
        kinds.push_back(change.kind);
    }
    // Four requests give four entries in the order they were made, two of them for requests
    // without effect. The report needs those to tell what a ped was told in vain.
    EXPECT_EQ(kinds, (std::vector<Change::Kind>{
                         Change::Kind::WeaponSwapped, Change::Kind::NothingToSwapTo,
                         Change::Kind::HandUnchanged, Change::Kind::WeaponPutInHand}));
}

// The report is made from what changed in the world, whatever the order of
// the calls that changed it.
TEST_F(WorldTest, ReportTellsSuppliesResuppliesAndDropsFromTheWorldsChanges) {
    // The rounds go as follows: set to 2, one shot at the end of frame 0, the second at the end of
    // frame 1, and then dry. picksUpAfter 1 lets the ped take its weapon back between the two
    // drops.
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                     "health": 20, "fireEvery": 1, "picksUpAfter": 1}],
        "events": [{"at": 3, "ped": 5, "dragged": true}]})"),
                1);
    const Hash ammo = joaat("AMMO_REVOLVER");
    world.beginFrame(0);
    ask(world, natives::SET_PED_CONFIG_FLAG, {5, 515, 1});
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, ammo, 2});
    // The same supply again while rounds are left. It must not count as a resupply, so the
    // expected number stays at 1.
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, ammo, 2});  // again, before running dry
    world.endFrame();
    world.beginFrame(1);
    world.endFrame();  // the second shot: dry
    world.beginFrame(2);
    // The ped has run dry by now, which is what makes this setting of rounds a resupply.
    ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, ammo, 7});  // after running dry
    world.endFrame();
    world.beginFrame(3);
    ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});
    world.endFrame();
    // A frame with no calls, which gives the ped time to pick up the revolver dropped in frame 3.
    // Without it the second drop could find an empty hand.
    world.beginFrame(4);
    world.endFrame();
    world.beginFrame(5);
    ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, 0, 1, 1});

    const PedSummary ped = summarise(world).peds.at(0);
    EXPECT_TRUE(ped.lookedAfter);
    // The supply is the amount first given, 2, and not the 7 that came later.
    EXPECT_EQ(ped.supply, 2);
    EXPECT_EQ(ped.resupplies, 1);
    // The whole array is compared, so a drop filed under another reason fails as well as one that
    // is not counted.
    std::array<int, kDropReasons> drops{};
    drops[static_cast<std::size_t>(DropReason::Grappled)] = 2;  // 20 % health, being dragged
    EXPECT_EQ(ped.drops, drops);
}

// Plays a scene and returns its report as text. The globals are set before the run because the
// plug-in's logic draws supplies between them; equal values, such as 17 and 17, fix the amount.
// The world is seeded with 1 and not with the scene's own seed.
std::string nativeReport(const Scenario& scenario, std::int32_t frames, std::int32_t ammoMin = 10,
                         std::int32_t ammoMax = 30) {
    World world(scenario, 1);
    WorldHost host(world);
    AmmoMin = ammoMin;
    AmmoMax = ammoMax;
    playNatively(world, host, frames);
    std::ostringstream report;
    printReport(world, RunFacts{frames, 1, "built in"}, report);
    return report.str();
}

// The built-in street, played natively with the built-in settings.
std::unique_ptr<World> playedBuiltInStreet() {
    // Takes seed and length from the scene itself, since the resulting report is compared line for
    // line with the one in the documentation. Another seed or length would give other numbers.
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
    // The supply is drawn at random between two settings, so a case gives the range it must fall
    // in and not one value.
    struct Case {
        const char* settings;
        std::int32_t low;
        std::int32_t high;
    };
    // The second case pins the supply to exactly 3, one bound written as hexadecimal text and the
    // other as decimal text. In the third, "2 ; two" is not a number, so the lower bound falls
    // back to 10 and not to 2.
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
        // The folder has to stay alive until playNatively returns, because the overrides taken
        // from it lead the plug-in to the settings file inside.
        const flintcache_test::SettingsFolder folder(settingsFileText(scene));
        // Puts the globals back for each case, so that the settings loaded by the case before
        // cannot stand in for ones that failed to load.
        AmmoMin = 10;
        AmmoMax = 30;
        World world(scene, 1);
        WorldHost host(world);
        // Two frames are enough for the first supply. Passing loadSettings makes this run read the
        // settings file, unlike the runs that just set the globals.
        playNatively(world, host, 2, folder.overrides(), loadSettings);
        const std::optional<std::int32_t> supply = summarise(world).peds[0].supply;
        // The ped may have had no supply at all, so this is asserted before the optional is read.
        ASSERT_TRUE(supply.has_value()) << c.settings;
        EXPECT_GE(*supply, c.low) << c.settings;
        EXPECT_LE(*supply, c.high) << c.settings;
    }
}

// Every line of the report of the scene named `scene` that `page` shows is a
// line of the report; "..." and empty lines stand for rows left out.
void expectReadmeShowsReport(const char* page, const std::string& scene,
                             const std::string& report) {
    // Compares a report block on a page with a real report. Lines are looked up one at a time, so
    // the order of the shown lines is not checked, just that each one occurs whole.
    const std::string readme = readBytes(page);
    // The block is found by its fence together with the report's title line, so a page may show
    // several reports.
    const std::size_t start = readme.find("```text\nflintcache sandbox: \"" + scene + "\"");
    ASSERT_NE(start, std::string::npos) << page << " shows no report of " << scene;
    // The opening fence with its newline is 8 characters long. Searching from 7 passes over the
    // opening backticks, and the substr below starts at 8, on the first line of the report.
    const std::size_t end = readme.find("```", start + 7);
    std::istringstream shown(readme.substr(start + 8, end - start - 8));
    // The added newline lets the first line of the report be matched in the same way as the
    // others, as a newline, the line and a newline. Without the newlines a shown line could match
    // part of a longer one.
    const std::string actual = "\n" + report;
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
            << report;
    }
    // A block of a few lines would pass the loop almost without testing anything, so more than ten
    // compared lines are required.
    EXPECT_GT(lines, 10);
}

// The report the README shows, line for line as the built-in street gives it.
TEST(SandboxReportTest, ReadmeShowsTheBuiltInStreetsReport) {
    const std::unique_ptr<World> world = playedBuiltInStreet();
    std::ostringstream report;
    // The text about the settings is printed in the report, so it has to be the wording that the
    // page shows.
    printReport(*world,
                RunFacts{world->scenario().frames, world->scenario().seed,
                         "none at the start, so the plug-in wrote its default file"},
                report);
    expectReadmeShowsReport(kSandboxPage, "busy street", report.str());
}

// The scene the scenarios page asks a modder to write: the page shows the
// shipped file, and the report shows what the page says of it.
TEST(SandboxReportTest, RiderShotInTheRightForearmAt20PercentHealthDropsTheRepeater) {
    const std::string page = readBytes(kScenariosPage);
    const std::string file = FLINTCACHE_SCENARIOS "/wounded_rider.json";
    // Three searches in a row: the mention of the file, the first JSON fence after it, and the
    // closing fence. Starting each from the last one keeps another JSON block on the page from
    // being taken.
    const std::size_t named = page.find("(`sandbox/scenarios/wounded_rider.json`):");
    ASSERT_NE(named, std::string::npos) << kScenariosPage << " does not show the scene";
    const std::size_t start = page.find("```json\n", named);
    ASSERT_NE(start, std::string::npos);
    // The opening fence with its newline is 8 characters long. The cut ends just before the
    // closing fence, so it keeps the newline of the last line, and the comparison with the file is
    // byte for byte.
    const std::string shown = page.substr(start + 8, page.find("```\n", start + 8) - start - 8);
    EXPECT_EQ(shown, readBytes(file)) << kScenariosPage << " shows another scene than " << file;
    EXPECT_NE(singleSpaced(page).find("Its report shows `1 wounded arm` in the rider's `dropped` "
                                      "column"),
              std::string::npos);
    // Plays the text taken from the page, not the file, so it is the reader's version of the scene
    // that has to give the promised result.
    const std::string report = nativeReport(parsed(shown), 120);
    std::istringstream lines(report);
    std::string line;
    std::string row;
    while (std::getline(lines, line)) {
        // The rider has handle 2, and a ped's row starts with its handle at the first column; the
        // space keeps handles such as 20 out. If no row is found, row stays empty and both checks
        // fail with the report printed.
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
    // The index is used for both lists: summary.peds[i] has to describe world.peds()[i], since the
    // supply is read from one and the weapon collection from the other.
    for (std::size_t i = 0; i < summary.peds.size(); ++i) {
        const PedSummary& ped = summary.peds[i];
        if (ped.supply) {
            // Counted by the weapon the supply was for, not by what the ped holds at the end,
            // which may have changed since.
            listedSupplies += isListedWeaponHash(ped.supplyWeapon) ? 1 : 0;
            doubledSupplies += world.peds()[i].spec.weaponCollection == kDoubledKind ? 1 : 0;
        }
        resupplies += ped.resupplies;
        swaps += ped.swaps;
        collections += ped.collections;
        infiniteAmmoOff = infiniteAmmoOff || ped.infiniteAmmoOff;
        for (const std::string& taken : ped.tookUp) {
            // tookUp holds the report's own phrases, so the kind of weapon is told by the start of
            // the text, as in "took THROWN_TOMAHAWK".
            tookThrown = tookThrown || taken.rfind("took THROWN_", 0) == 0;
            tookMelee = tookMelee || taken.rfind("took MELEE_", 0) == 0;
        }
        for (std::size_t reason = 0; reason < drops.size(); ++reason) {
            // Adds up over all peds, since no single ped has to show more than one reason.
            drops[reason] += ped.drops[reason];
        }
    }
    EXPECT_GT(listedSupplies, 0) << "x6";
    EXPECT_GT(doubledSupplies, 0) << "x2";
    EXPECT_GT(resupplies, 0);
    EXPECT_TRUE(infiniteAmmoOff);
    // Every reason there is, but the one for drops that none of them explains.
    for (std::size_t reason = 0; reason < kDropReasons; ++reason) {
        if (reason != static_cast<std::size_t>(DropReason::Other)) {
            EXPECT_GT(drops[reason], 0) << kDropReasonNames[reason];
        }
    }
    EXPECT_GT(swaps, 0) << "a dry rider, and a dry listed weapon";
    EXPECT_TRUE(tookThrown);
    EXPECT_TRUE(tookMelee);
    EXPECT_GT(collections, 0) << "the once-per-kind step";
    // Drops by the player are kept apart from those of the peds, so they are not part of the array
    // above.
    EXPECT_GT(summary.playerDrops, 0) << "the hot-key";
}

// --- The game's weapons, as the public record knows them --------------------

// Every weapon of facts/weapons.tsv, by its name, with its group and its
// ammunition type; the two the table does not list as they were.
TEST(CatalogueTest, KnowsEveryWeaponOfTheTableWithItsGroupAndAmmunition) {
    const Catalogue catalogue;
    // Pins the size of the table, so that a lost or added row is noticed here and not just passed
    // over by the loop.
    ASSERT_EQ(facts::kWeapons.size(), 142U);
    for (const facts::Weapon& known : facts::kWeapons) {
        const WeaponInfo* weapon = catalogue.weapon(known.hash);
        // ASSERT because the pointer is read on the next lines.
        ASSERT_NE(weapon, nullptr) << known.name;
        EXPECT_EQ(weapon->name, known.name);
        EXPECT_EQ(weapon->group, known.groupHash) << known.name;
        EXPECT_EQ(weapon->ammoType, known.ammoHash) << known.name;
        EXPECT_EQ(catalogue.weaponName(known.hash), known.name);
    }
    // The two beyond the table are WEAPON_UNARMED and the weapon known by its hash alone, both
    // checked below.
    EXPECT_EQ(catalogue.weapons().size(), facts::kWeapons.size() + 2);
    const WeaponInfo* unarmed = catalogue.weapon(joaat("WEAPON_UNARMED"));
    ASSERT_NE(unarmed, nullptr);
    EXPECT_FALSE(unarmed->gun || unarmed->melee || unarmed->thrown);
    // A weapon without a name is shown as its hash in hexadecimal, so reports can still tell it
    // apart.
    EXPECT_EQ(catalogue.weaponName(0xCFF731A2), "0xCFF731A2");
    ASSERT_NE(catalogue.weapon(0xCFF731A2), nullptr);
    EXPECT_TRUE(catalogue.weapon(0xCFF731A2)->gun);
    EXPECT_EQ(catalogue.weapon(0xCFF731A2)->ammoType, joaat("AMMO_REVOLVER"));
}

// IS_WEAPON_A_GUN, IS_WEAPON_MELEE_WEAPON and _IS_WEAPON_THROWABLE follow the
// weapon's group, for every weapon of the table.
TEST(CatalogueTest, TheWeaponTestsFollowTheGroups) {
    // The groups whose weapons count as guns. The bow is among them, while lassos, held items and
    // fishing rods are not.
    const std::set<std::string_view> guns = {"group_pistol", "group_revolver", "group_repeater",
                                             "group_rifle",  "group_sniper",   "group_shotgun",
                                             "group_bow"};
    const Catalogue catalogue;
    for (const facts::Weapon& known : facts::kWeapons) {
        const WeaponInfo& weapon = *catalogue.weapon(known.hash);
        EXPECT_EQ(weapon.gun, guns.count(known.group) == 1) << known.name;
        EXPECT_EQ(weapon.melee, known.group == "group_melee") << known.name;
        EXPECT_EQ(weapon.thrown, known.group == "group_thrown") << known.name;
        // Being a knife takes both the melee test and KNIFE in the name: a machete is a melee
        // weapon but no knife.
        EXPECT_EQ(weapon.knife, weapon.melee && known.name.find("KNIFE") != std::string::npos)
            << known.name;
    }
}

// Expected answers for one weapon. Everything defaults to 0 or none, so a row lists just what is
// different. The initialisers name their fields and have to keep the order in which these are
// declared.
struct WeaponAnswers {
    const char* weapon;
    std::uint64_t gun = 0;
    std::uint64_t melee = 0;
    std::uint64_t thrown = 0;
    std::uint64_t knife = 0;
    std::uint64_t twoHanded = 0;
    const char* ammo = nullptr;  // null: 0, none
};

// The answers of the world's natives for weapons that the sandbox once filed
// otherwise, and for those it did not know.
TEST_F(WorldTest, AnswersForAWeaponFollowItsGroup) {
    // A name does not decide the group: WEAPON_MELEE_HATCHET is a thrown weapon with its own
    // ammunition, and just its MELEEONLY variant is a melee weapon. The lasso has an ammunition
    // type although none of the weapon tests says yes to it.
    const WeaponAnswers cases[] = {
        {.weapon = "WEAPON_MELEE_HATCHET", .thrown = 1, .ammo = "AMMO_HATCHET"},
        {.weapon = "WEAPON_MELEE_CLEAVER", .thrown = 1, .ammo = "AMMO_HATCHET_CLEAVER"},
        {.weapon = "WEAPON_MELEE_HATCHET_MELEEONLY", .melee = 1},
        {.weapon = "WEAPON_LASSO", .ammo = "AMMO_LASSO"},
        {.weapon = "WEAPON_MELEE_KNIFE", .melee = 1, .knife = 1},
        {.weapon = "WEAPON_MELEE_MACHETE", .melee = 1},
        {.weapon = "WEAPON_THROWN_THROWING_KNIVES", .thrown = 1, .ammo = "AMMO_THROWING_KNIVES"},
        {.weapon = "WEAPON_MELEE_DAVY_LANTERN"},
        {.weapon = "WEAPON_KIT_BINOCULARS"},
        {.weapon = "WEAPON_KIT_CAMERA"},
        {.weapon = "WEAPON_KIT_METAL_DETECTOR"},
        {.weapon = "WEAPON_FISHINGROD"},
        {.weapon = "WEAPON_BOW", .gun = 1, .twoHanded = 1, .ammo = "AMMO_ARROW"},
        {.weapon = "WEAPON_RIFLE_VARMINT", .gun = 1, .twoHanded = 1, .ammo = "AMMO_22"},
        {.weapon = "WEAPON_REVOLVER_CATTLEMAN", .gun = 1, .ammo = "AMMO_REVOLVER"},
        {.weapon = "WEAPON_WOLF"},
        {.weapon = "WEAPON_FALL"},
    };
    // An empty scene is enough, and no frame is begun, because these natives ask about weapons and
    // not about peds.
    World world(Scenario{}, 1);
    for (const WeaponAnswers& c : cases) {
        const Hash weapon = joaat(c.weapon);
        EXPECT_EQ(ask(world, natives::IS_WEAPON_A_GUN, {weapon}), c.gun) << c.weapon;
        EXPECT_EQ(ask(world, natives::IS_WEAPON_MELEE_WEAPON, {weapon}), c.melee) << c.weapon;
        EXPECT_EQ(ask(world, natives::IS_WEAPON_THROWABLE, {weapon}), c.thrown) << c.weapon;
        EXPECT_EQ(ask(world, natives::IS_WEAPON_KNIFE, {weapon}), c.knife) << c.weapon;
        EXPECT_EQ(ask(world, natives::IS_WEAPON_TWO_HANDED, {weapon}), c.twoHanded) << c.weapon;
        EXPECT_EQ(ask(world, natives::GET_AMMO_TYPE_FOR_WEAPON, {weapon}),
                  c.ammo != nullptr ? joaat(c.ammo) : 0U)
            << c.weapon;
    }
}

TEST(CatalogueTest, NamesAmmunitionAsTheTableDoes) {
    for (const facts::AmmoType& type : facts::kAmmoTypes) {
        EXPECT_EQ(Catalogue::ammoName(type.hash), type.name);
    }
    // A type that is not in the table is named by its hash in hexadecimal, like a weapon without a
    // name.
    EXPECT_EQ(Catalogue::ammoName(joaat("AMMO_LASER")), hex32(joaat("AMMO_LASER")));
}

// A modded weapon's group gives what the game's tests answer for it and where
// it is carried, unless the scene says otherwise; without one it is in no group.
TEST_F(WorldTest, AModdedWeaponTakesItsGroupsPlace) {
    // The axe gets everything from its group. The dagger has a melee group and a thrown flag, so
    // it answers yes to both tests but is still carried as a melee weapon. The banjo has a melee
    // flag and no group, so it passes the melee test and yet goes to SATCHEL. The group names
    // differ in letter case on purpose.
    World world(parsed(R"({"weapons": [
            {"name": "WEAPON_MODDED_AXE", "group": "group_thrown", "ammo": "AMMO_HATCHET"},
            {"name": "WEAPON_MODDED_DAGGER", "group": "GROUP_MELEE", "thrown": true},
            {"name": "WEAPON_MODDED_BANJO", "melee": true}],
        "peds": [{"handle": 5, "carries": ["WEAPON_MODDED_AXE", "WEAPON_MODDED_DAGGER",
                                           "WEAPON_MODDED_BANJO"]}]})"),
                1);
    world.beginFrame(0);
    EXPECT_EQ(ask(world, natives::IS_WEAPON_THROWABLE, {joaat("WEAPON_MODDED_AXE")}), 1U);
    EXPECT_EQ(ask(world, natives::IS_WEAPON_MELEE_WEAPON, {joaat("WEAPON_MODDED_DAGGER")}), 1U);
    EXPECT_EQ(ask(world, natives::IS_WEAPON_THROWABLE, {joaat("WEAPON_MODDED_DAGGER")}), 1U);
    EXPECT_EQ(ask(world, natives::IS_WEAPON_MELEE_WEAPON, {joaat("WEAPON_MODDED_BANJO")}), 1U);
    // Goes by the group and not by the flag: the dagger also passes the throwable test, yet the
    // axe is the weapon of the thrown group.
    EXPECT_EQ(ask(world, natives::GET_BEST_PED_WEAPON_IN_GROUP, {5, GROUP_THROWN, 0, 1}),
              joaat("WEAPON_MODDED_AXE"));
    EXPECT_EQ(ask(world, natives::GET_BEST_PED_WEAPON_IN_GROUP, {5, GROUP_MELEE, 0, 1}),
              joaat("WEAPON_MODDED_DAGGER"));
    EXPECT_EQ(
        pedOf(world).carried,
        (std::vector<CarriedWeapon>{{joaat("WEAPON_MODDED_AXE"), attachPointNamed("THROWER")},
                                    {joaat("WEAPON_MODDED_DAGGER"), attachPointNamed("MELEE")},
                                    {joaat("WEAPON_MODDED_BANJO"), attachPointNamed("SATCHEL")}}));
}

// _GET_BEST_PED_WEAPON_IN_GROUP answers for any group: the weapon in hand,
// else the first one carried in the scene's order.
TEST_F(WorldTest, BestWeaponInAnyGroupIsTheOneInHandThenTheFirstCarried) {
    // The order of the list matters, as several groups have more than one weapon here: the hatchet
    // stands before the tomahawk and the machete before the knife. The Schofield is in hand while
    // a Cattleman of the same group is carried.
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_SCHOFIELD",
        "carries": [{"weapon": "WEAPON_KIT_BINOCULARS", "at": "BACK"}, "WEAPON_LASSO", "WEAPON_MELEE_HATCHET",
                    "WEAPON_THROWN_TOMAHAWK", "WEAPON_MELEE_MACHETE", "WEAPON_MELEE_KNIFE",
                    "WEAPON_REVOLVER_CATTLEMAN", "WEAPON_RIFLE_SPRINGFIELD",
                    "WEAPON_MELEE_LANTERN"]}]})"),
                1);
    world.beginFrame(0);
    // A null weapon means that the ped has none of that group and the native must answer 0.
    const std::pair<const char*, const char*> cases[] = {
        {"group_held", "WEAPON_KIT_BINOCULARS"},
        {"group_lasso", "WEAPON_LASSO"},
        {"group_thrown", "WEAPON_MELEE_HATCHET"},
        {"group_melee", "WEAPON_MELEE_MACHETE"},
        {"group_revolver", "WEAPON_REVOLVER_SCHOFIELD"},
        {"group_rifle", "WEAPON_RIFLE_SPRINGFIELD"},
        {"group_fishingrod", nullptr},
        {"group_bow", nullptr},
    };
    for (const auto& [group, best] : cases) {
        EXPECT_EQ(ask(world, natives::GET_BEST_PED_WEAPON_IN_GROUP, {5, joaat(group), 0, 1}),
                  best != nullptr ? joaat(best) : 0U)
            << group;
    }
    // The binoculars, the lasso and the rest all have a group, so asking for group 0 must not be
    // read as "any group".
    EXPECT_EQ(ask(world, natives::GET_BEST_PED_WEAPON_IN_GROUP, {5, 0, 0, 1}), 0U)
        << "group 0 is no group";
}

// Without a point named, each weapon goes where its group goes, else to the
// alternate; the points the scene names are taken first.
TEST(ScenarioTest, PlacesCarriedWeaponsWhereTheirGroupsGo) {
    // Ped 5 fills both the first choice and the alternate of several groups. Ped 6 mixes named and
    // unnamed points, with a named PISTOL_R at the very end of its list and "hip" in lower case.
    const Scenario s = parsed(R"({"weapons": [{"name": "WEAPON_MODDED_WHIP"}],
        "peds": [{"handle": 5, "carries": [
            "WEAPON_REVOLVER_CATTLEMAN", "WEAPON_PISTOL_VOLCANIC", "WEAPON_REPEATER_CARBINE",
            "WEAPON_SHOTGUN_PUMP", "WEAPON_BOW", "WEAPON_BOW_IMPROVED", "WEAPON_THROWN_TOMAHAWK",
            "WEAPON_MELEE_HATCHET", "WEAPON_LASSO", "WEAPON_MELEE_KNIFE_JOHN",
            "WEAPON_MELEE_MACHETE", "WEAPON_MELEE_LANTERN", "WEAPON_MELEE_DAVY_LANTERN",
            "WEAPON_KIT_CAMERA"]},
                 {"handle": 6, "carries": ["WEAPON_MELEE_TORCH", "WEAPON_MELEE_KNIFE",
            "WEAPON_FISHINGROD", "WEAPON_MODDED_WHIP",
            {"weapon": "WEAPON_REVOLVER_SCHOFIELD", "at": "hip"}, "WEAPON_REVOLVER_LEMAT",
            {"weapon": "WEAPON_REVOLVER_NAVY", "at": "PISTOL_R"}]}]})");
    // Turns a ped's points into names, so that a failure shows words and not numbers.
    const auto points = [&s](std::size_t ped) {
        std::vector<std::string> names;
        for (const CarriedWeapon& carried : s.peds.at(ped).carries) {
            names.push_back(attachPointName(carried.point));
        }
        return names;
    };
    // In pairs of one kind the second weapon takes the alternate: the revolver has PISTOL_R, so
    // the pistol goes to PISTOL_L, and the shotgun gives way to the repeater and goes to
    // RIFLE_ALTERNATE.
    EXPECT_EQ(points(0),
              (std::vector<std::string>{"PISTOL_R", "PISTOL_L", "RIFLE", "RIFLE_ALTERNATE", "BOW",
                                        "BOW_ALTERNATE", "THROWER", "SATCHEL", "LASSO", "KNIFE",
                                        "MELEE", "LANTERN", "TEMP_LANTERN", "BACK"}));
    // The LeMat goes to PISTOL_L because the Navy revolver, although later in the list, names
    // PISTOL_R. The whip has no group and finds SATCHEL taken by the fishing rod, so it goes to
    // BACK.
    EXPECT_EQ(points(1), (std::vector<std::string>{"MELEE", "KNIFE", "SATCHEL", "BACK", "HIP",
                                                   "PISTOL_L", "PISTOL_R"}));
}

// The hand and the other attach points, as GET_CURRENT_PED_WEAPON and
// MAKE_PED_DROP_WEAPON find them: a held item in hand is a weapon in hand.
TEST_F(WorldTest, WeaponQueryAndDropsFindWeaponsAtTheirAttachPoints) {
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_MELEE_DAVY_LANTERN",
        "carries": ["WEAPON_LASSO", {"weapon": "WEAPON_KIT_BINOCULARS", "at": "SATCHEL"}]}]})"),
                1);
    world.beginFrame(0);
    // Asks what is at one attach point. The native writes the weapon through the pointer and says
    // in its result whether there is one; without a yes the slot is not read and the answer is 0.
    const auto weaponAt = [&](std::int32_t point) {
        std::uint64_t slot = 0;
        Answer answer;
        world.answer(natives::GET_CURRENT_PED_WEAPON,
                     {5, std::bit_cast<std::uintptr_t>(&slot), 1, w(point), 0}, answer);
        return answer.result[0] != 0 ? static_cast<Hash>(slot) : 0U;
    };
    EXPECT_EQ(weaponAt(kPrimaryHand), joaat("WEAPON_MELEE_DAVY_LANTERN"));
    EXPECT_EQ(weaponAt(attachPointNamed("LASSO")), joaat("WEAPON_LASSO"));
    EXPECT_EQ(weaponAt(attachPointNamed("SATCHEL")), joaat("WEAPON_KIT_BINOCULARS"));
    EXPECT_EQ(weaponAt(attachPointNamed("LANTERN")), 0U);
    // The lasso drops from its point only once any weapon may drop.
    ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, w(attachPointNamed("LASSO")), 1, 1});
    // The first drop is refused: the lasso is still at its point, and the count of changes below
    // shows that the refusal was not recorded.
    EXPECT_EQ(weaponAt(attachPointNamed("LASSO")), joaat("WEAPON_LASSO"));
    ask(world, natives::SET_ALLOW_ANY_WEAPON_DROP, {5, 1});
    ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, w(attachPointNamed("LASSO")), 1, 1});
    EXPECT_EQ(weaponAt(attachPointNamed("LASSO")), 0U);
    // Just the drop that worked is in the chronicle, with the point the weapon came from, which
    // the report later prints.
    ASSERT_EQ(world.chronicle().size(), 1U);
    EXPECT_EQ(world.chronicle()[0].weapon, joaat("WEAPON_LASSO"));
    EXPECT_EQ(world.chronicle()[0].attachPoint, attachPointNamed("LASSO"));
}

// A weapon put away goes where its group goes, else to the alternate, else
// where the one taken up was.
TEST_F(WorldTest, AWeaponPutAwayGoesToAFreePointByTheSameRule) {
    // At the start the Schofield is at PISTOL_R, the Volcanic at PISTOL_L, the knife at KNIFE and
    // the carbine at RIFLE, with the Cattleman in hand. Each step below depends on what the step
    // before left free.
    World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
        "carries": ["WEAPON_REVOLVER_SCHOFIELD", "WEAPON_PISTOL_VOLCANIC", "WEAPON_MELEE_KNIFE",
                    "WEAPON_REPEATER_CARBINE"]}]})"),
                1);
    world.beginFrame(0);
    const auto take = [&](const char* weapon) {
        ask(world, natives::SET_CURRENT_PED_WEAPON, {5, joaat(weapon), 1, 0, 0, 0});
    };
    take("WEAPON_MELEE_KNIFE");  // both pistol points taken: the revolver goes to KNIFE
    EXPECT_EQ(pedOf(world).weaponAt(attachPointNamed("KNIFE")), joaat("WEAPON_REVOLVER_CATTLEMAN"));
    take("WEAPON_REVOLVER_SCHOFIELD");  // KNIFE taken: the knife goes to MELEE
    EXPECT_EQ(pedOf(world).weaponAt(attachPointNamed("MELEE")), joaat("WEAPON_MELEE_KNIFE"));
    // Taking the Schofield into the hand emptied PISTOL_R, and nothing has moved there since, so
    // it can go back to its first choice.
    take("WEAPON_REPEATER_CARBINE");  // PISTOL_R is free again
    EXPECT_EQ(pedOf(world).weaponAt(attachPointNamed("PISTOL_R")),
              joaat("WEAPON_REVOLVER_SCHOFIELD"));
    EXPECT_EQ(pedOf(world).inHand, joaat("WEAPON_REPEATER_CARBINE"));
    // The put-away weapon keeps the taken one's place in the order.
    std::vector<Hash> order;
    for (const CarriedWeapon& carried : pedOf(world).carried) {
        order.push_back(carried.weapon);
    }
    // The list starts as Schofield, Volcanic, knife, carbine. Three exchanges in place replace the
    // knife with the Cattleman, the Schofield with the knife, and the carbine with the Schofield.
    // This order matters because the best weapon of a group is the first one carried.
    EXPECT_EQ(order, (std::vector<Hash>{
                         joaat("WEAPON_MELEE_KNIFE"), joaat("WEAPON_PISTOL_VOLCANIC"),
                         joaat("WEAPON_REVOLVER_CATTLEMAN"), joaat("WEAPON_REVOLVER_SCHOFIELD")}));
}

// flintcache drops what a downed ped holds at attach points 0 to 13: what it
// carries at SATCHEL, BACK or HIP stays, and the report says where each was.
TEST(SandboxReportTest, ADownedPedKeepsWhatItCarriesBeyondTheDropsReach) {
    // By the placing rule the Schofield is at PISTOL_R, the camera at SATCHEL, the fishing rod at
    // BACK and the lantern at LANTERN, and the scene puts the bow at HIP. So two carried weapons
    // are within reach of the drops and three are not.
    const Scenario scene = parsed(R"({"peds": [{"handle": 2, "position": [5, 0, 0],
        "weapon": "WEAPON_REVOLVER_CATTLEMAN",
        "carries": ["WEAPON_REVOLVER_SCHOFIELD", "WEAPON_KIT_CAMERA", "WEAPON_FISHINGROD",
                    "WEAPON_MELEE_LANTERN", {"weapon": "WEAPON_BOW", "at": "HIP"}]}],
        "events": [{"at": 5, "ped": 2, "dies": true}]})");
    World world(scene, 1);
    WorldHost host(world);
    AmmoMin = 10;
    AmmoMax = 30;
    // Ten frames, with the death at frame 5, leave some frames for the drops to be made.
    playNatively(world, host, 10);
    std::vector<std::int32_t> dropped;
    for (const Change& change : world.chronicle()) {
        if (change.kind == Change::Kind::WeaponDropped) {
            EXPECT_EQ(change.reason, DropReason::Down);
            dropped.push_back(change.attachPoint);
        }
    }
    // Checked in order: the weapon in hand goes first and the carried ones after it.
    EXPECT_EQ(dropped, (std::vector<std::int32_t>{kPrimaryHand, attachPointNamed("PISTOL_R"),
                                                  attachPointNamed("LANTERN")}));
    std::vector<std::string> kept;
    for (const CarriedWeapon& carried : world.peds().at(0).carried) {
        // The points that the drops reach are those below kAttachPointCount, so whatever is left
        // must be at or above it.
        EXPECT_GE(carried.point, kAttachPointCount);
        kept.push_back(attachPointName(carried.point));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"SATCHEL", "BACK", "HIP"}));
    std::ostringstream report;
    printReport(world, RunFacts{10, 1, "built in"}, report);
    // The count, the reason and the places come from the chronicle, so this line has to agree with
    // the list checked above.
    EXPECT_NE(report.str().find("3 down (hand, PISTOL_R, LANTERN)"), std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("down, and still carries KIT_CAMERA at SATCHEL, FISHINGROD at "
                                "BACK, BOW at HIP: flintcache's drops reach attach points 0 to 13"),
              std::string::npos)
        << report.str();
}

// Builds the summary by hand, without a world, so it tests the wording alone.
TEST(SandboxReportTest, DropsSayWhereEachWeaponWas) {
    PedSummary ped;
    // Keeps the two records of a drop in step: the count per reason and the list of places for
    // that reason.
    const auto drop = [&ped](DropReason reason, std::int32_t point) {
        ++ped.drops[static_cast<std::size_t>(reason)];
        ped.dropPlaces[static_cast<std::size_t>(reason)].push_back(point);
    };
    EXPECT_EQ(dropsText(ped), "-");
    drop(DropReason::Dry, kPrimaryHand);
    drop(DropReason::Down, kPrimaryHand);
    drop(DropReason::Down, attachPointNamed("PISTOL_R"));
    drop(DropReason::Dry, kPrimaryHand);
    drop(DropReason::Down, attachPointNamed("LANTERN"));
    // The dry and down drops were made in turns, yet the text gathers them by reason. A place that
    // comes up again is folded into "hand x2", while different places are listed in the order of
    // the drops.
    EXPECT_EQ(dropsText(ped), "3 down (hand, PISTOL_R, LANTERN), 2 dry (hand x2)");
}

// What flintcache does to every armed ped in every frame, counted from the
// peds' state at the end, whatever the calls that made it.
TEST_F(WorldTest, TotalsSayWhatEveryArmedPedKeepsFromTheWorldsState) {
    // Ped 7 is given none of the calls below, so it must not be counted among the peds looked
    // after, although it is armed.
    World world(parsed(R"({"peds": [
        {"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN", "infiniteAmmo": true},
        {"handle": 6, "weapon": "WEAPON_MELEE_LANTERN"},
        {"handle": 7, "weapon": "WEAPON_BOW"}]})"),
                1);
    world.beginFrame(0);
    // The object in a ped's hand, already widened to a word, since it goes straight into further
    // calls.
    const auto held = [&](std::int32_t ped) {
        return w(static_cast<std::int32_t>(
            ask(world, natives::GET_CURRENT_PED_WEAPON_ENTITY_INDEX, {w(ped), kPrimaryHand})));
    };
    for (const std::int32_t ped : {5, 6}) {
        ask(world, natives::SET_PED_CONFIG_FLAG, {w(ped), 515, 1});
        ask(world, natives::SET_PED_CAN_PLAY_GESTURE_ANIMS, {w(ped), 0, 0});
    }
    // Only ped 6 gets this call. Ped 5 started with infinite ammunition and keeps it, which gives
    // "off for 1" of the 2.
    ask(world, natives::SET_PED_INFINITE_AMMO, {6, 0, 0});
    ask(world, natives::ACTIVATE_PHYSICS, {held(6)});
    ask(world, natives::SET_ENTITY_HAS_GRAVITY, {held(6), 1});
    ask(world, natives::ACTIVATE_PHYSICS, {held(5)});  // gravity never on
    std::ostringstream report;
    printReport(world, RunFacts{1, 1, "built in"}, report);
    // This line states the rule and is checked apart from the next one, which counts how far the
    // world's final state follows it.
    EXPECT_NE(report.str().find("\n  every frame, each armed ped   infinite ammunition off, "
                                "gestures off, PCF_DisableReloadMultiplier (config flag 515) on, "
                                "physics and gravity on the weapon in hand\n"),
              std::string::npos)
        << report.str();
    // Gestures and the config flag were set for peds 5 and 6, hence 2 of 2. Infinite ammunition is
    // off for ped 6 alone. Both weapons got physics but just one got gravity, so the pair counts
    // for 1 of the 2.
    EXPECT_NE(report.str().find("\n  as the street ends            infinite ammunition off for 1, "
                                "gestures off for 2, PCF_DisableReloadMultiplier on for 2 of the "
                                "2 peds looked after; physics and gravity on for 1 of the 2 "
                                "weapons in their hands\n"),
              std::string::npos)
        << report.str();
}

// A task that changes nothing still happened: the report tells it per ped.
TEST(SandboxReportTest, RequestsThatChangeNothingAreToldPerPed) {
    // The first ped is on foot with a knife and the second is mounted with a machete. Neither
    // carries anything else, so being told to swap or to take up a weapon changes nothing.
    const std::string report = nativeReport(parsed(R"({"peds": [
        {"handle": 2, "position": [5, 0, 0], "weapon": "WEAPON_MELEE_KNIFE_JOHN"},
        {"handle": 3, "position": [6, 0, 0], "mounted": true, "weapon": "WEAPON_MELEE_MACHETE"}]})"),
                                            10);
    EXPECT_NE(report.find("\n            told to swap 9 times; told to take up no weapon 9 times; "
                          "told to take up MELEE_KNIFE_JOHN 9 times; given rounds of no "
                          "ammunition type once\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\n            told to swap 8 times; given rounds of no ammunition "
                          "type 2 times\n"),
              std::string::npos)
        << report;
    // The totals are the sums of the rows above: 9 and 8 swaps make 17, the two kinds of taking up
    // with 9 each make 18, and 1 and 2 supplies of no type make 3.
    EXPECT_NE(report.find("  told, and nothing changed     to swap 17 times, to take up a weapon "
                          "18 times; given rounds of no ammunition type 3 times\n"),
              std::string::npos)
        << report;
}

// A ped's row of the report, laid out as the report lays it out.
std::string reportRow(const char* ped, const char* weapon, const char* listed, const char* supply,
                      const char* resupplies, const char* left, const char* dropped,
                      const char* tookUp) {
    char line[512];
    // The widths have to match the format that printReport uses for its rows, because the result
    // is searched for as a whole line. Added up, they put supply at column 58, resupplies at 65,
    // left at 76, dropped at 84 and the last column at 117. snprintf cuts a longer row short and
    // does not write past the buffer.
    std::snprintf(line, sizeof line, "%-11s %-38s %-6s %6s %10s %6s  %-32s %s", ped, weapon, listed,
                  supply, resupplies, left, dropped, tookUp);
    return line;
}

// Every supply counts for the weapon it was given for, the weapon in hand as
// the frame began, whatever the ped holds by the time the rounds are set; a
// supply of no ammunition type counts too, as "none" rounds.
TEST(SandboxReportTest, EachSupplyCountsForItsOwnWeapon) {
    // A scene with the lines its report must contain: the ped's row and the totals that the row
    // feeds.
    struct Case {
        const char* name;
        const char* scene;
        std::vector<std::string> lines;  // whole lines of the report
    };
    // In the first scene the machete uses no ammunition, so its supply shows as "none", and the
    // revolver taken up gets a supply counted on a line of its own. In the second the gunblade's
    // 17 rounds stay credited to it, although the collection has put another weapon in its place.
    // In the third a listed weapon counts as x6 even when it takes no rounds.
    const Case cases[] = {
        {.name = "a rider whose machete gives way to a revolver",
         .scene = R"({"peds": [{"handle": 3, "position": [6, 0, 0], "mounted": true,
                      "weapon": "WEAPON_MELEE_MACHETE", "carries": ["WEAPON_REVOLVER_CATTLEMAN"],
                      "ammo": {"AMMO_REVOLVER": 12}}]})",
         .lines = {reportRow("3", "MELEE_MACHETE", "no", "none", "1", "-", "-",
                             "swapped to REVOLVER_CATTLEMAN"),
                   "  first supplies                1, one per ped for the weapon shown: 0 for a "
                   "listed weapon (x6), 0 on the doubled kind (x2), 1 of no ammunition type",
                   "  supplies for weapons taken up 1, each the first for a ped's later weapon: "
                   "0 of no ammunition type",
                   "  resupplies                    1, one at most per ped and weapon: 1 of no "
                   "ammunition type"}},
        {.name = "the kind's collection replaces the weapon the supply is for",
         .scene = R"({"weapons": [{"name": "WEAPON_MODDED_GUNBLADE", "ammo": "AMMO_REVOLVER",
                                  "gun": true, "melee": true, "thrown": true, "clipSize": 6}],
                      "weaponCollections": [{"name": "COLLECTION_GUNSLINGER",
                                             "weapons": ["WEAPON_REVOLVER_SCHOFIELD"]}],
                      "peds": [{"handle": 4, "position": [6, 0, 0], "model": "A_M_M_GUNSLINGER_01",
                                "weaponCollection": "COLLECTION_GUNSLINGER",
                                "weapon": "WEAPON_MODDED_GUNBLADE"}]})",
         .lines = {reportRow("4", "MODDED_GUNBLADE", "no", "17", "0", "17", "-",
                             "its kind's collection"),
                   "  first supplies                1, one per ped for the weapon shown: 0 for a "
                   "listed weapon (x6), 0 on the doubled kind (x2), 0 of no ammunition type",
                   "  supplies for weapons taken up 1, each the first for a ped's later weapon: "
                   "0 of no ammunition type"}},
        {.name = "a listed knife on foot",
         .scene = R"({"peds": [{"handle": 2, "position": [6, 0, 0],
                                "weapon": "WEAPON_MELEE_KNIFE_JOHN"}]})",
         .lines = {reportRow("2", "MELEE_KNIFE_JOHN", "yes", "none", "0", "-", "-", "-"),
                   "  first supplies                1, one per ped for the weapon shown: 1 for a "
                   "listed weapon (x6), 0 on the doubled kind (x2), 1 of no ammunition type",
                   "  resupplies                    0, one at most per ped and weapon: 0 of no "
                   "ammunition type"}},
    };
    for (const Case& c : cases) {
        // AmmoMin and AmmoMax are both 17, so the draw has one possible result and the rows can
        // give exact numbers. The leading newline lets the first line of the report be matched
        // whole.
        const std::string report = "\n" + nativeReport(parsed(c.scene), 10, 17, 17);
        for (const std::string& line : c.lines) {
            EXPECT_NE(report.find("\n" + line + "\n"), std::string::npos) << c.name << ": no line\n"
                                                                          << line << "\nin\n"
                                                                          << report;
        }
    }
}

// The night scene, played as the sandbox plays it, with its own settings.
std::unique_ptr<World> playedNight(std::FILE* trace = nullptr) {
    // Read from the shipped file, so that the report on the page, the test and the scene that
    // users get cannot drift apart.
    std::ifstream in(std::string(FLINTCACHE_SCENARIOS) + "/night.json");
    std::stringstream text;
    text << in.rdbuf();
    const Scenario night = parsed(text.str());
    // Holds the settings the scene asks for and must live until playNatively has returned.
    const flintcache_test::SettingsFolder folder(settingsFileText(night));
    // The defaults are set first and loadSettings then reads the scene's own values. An earlier
    // test's values cannot leak into this run.
    AmmoMin = 10;
    AmmoMax = 30;
    auto world = std::make_unique<World>(night, night.seed);
    WorldHost host(*world);
    // The caller opens and closes the trace file; with the default null this run is given none.
    host.setTrace(trace);
    playNatively(*world, host, night.frames, folder.overrides(), loadSettings);
    return world;
}

TEST(SandboxReportTest, ReadmeShowsTheNightScenesReport) {
    const std::unique_ptr<World> world = playedNight();
    std::ostringstream report;
    printReport(*world,
                RunFacts{world->scenario().frames, world->scenario().seed,
                         "the scene's: AmmoMin = 0; AmmoMax = 0"},
                report);
    // The page shows this scene's report too, with the settings line worded as in the RunFacts
    // above.
    expectReadmeShowsReport(kScenariosPage, "night at the camp", report.str());
    EXPECT_NE(report.str().find("\n401         MELEE_DAVY_LANTERN "), std::string::npos)
        << "the lantern in hand, by its name:\n"
        << report.str();
}

// The dry rifleman drops his rifle and takes up his hatchet: the game answers
// group_thrown with it.
TEST(SandboxReportTest, NightScenesRiflemanTakesUpHisHatchetAsHisThrownWeapon) {
    const fs::path path = fs::temp_directory_path() / "flintcache-night-trace.jsonl";
    std::FILE* trace = std::fopen(path.c_str(), "wb");
    // Without a file the run would be pointless, and null would quietly mean "no trace".
    ASSERT_NE(trace, nullptr);
    playedNight(trace);
    // Closing flushes what is still buffered. The file is read again below, and without this the
    // last lines could be absent.
    std::fclose(trace);
    // Words as the trace writes them.
    const auto word = [](std::uint64_t value) {
        // The longest word is two quotes, "0x" and 16 digits, 20 characters, and with the closing
        // zero 21, so 24 is enough.
        char text[24];
        std::snprintf(text, sizeof text, "\"0x%llX\"", static_cast<unsigned long long>(value));
        return std::string(text);
    };
    // The text ends with a comma because more words follow the group. It therefore matches ped 406
    // and this group, whatever the remaining arguments are.
    const std::string asked = "\"name\":\"WEAPON::_GET_BEST_PED_WEAPON_IN_GROUP\",\"words\":[" +
                              word(406) + "," + word(facts::groupHash("group_thrown")) + ",";
    const std::string hatchet = "\"result\":[" + word(joaat("WEAPON_MELEE_HATCHET")) + ",";
    std::ifstream in(path);
    bool answered = false;
    for (std::string line; std::getline(in, line);) {
        // Question and answer have to be on the same line, since a trace line holds one call with
        // its result. Two separate searches over the file could pair a question with another
        // call's answer.
        answered = answered || (line.find(asked) != std::string::npos &&
                                line.find(hatchet) != std::string::npos);
    }
    fs::remove(path);
    EXPECT_TRUE(answered) << "no _GET_BEST_PED_WEAPON_IN_GROUP(406, group_thrown) answered "
                             "WEAPON_MELEE_HATCHET";
}

// A dash in any column of a report is told in its legend, by the column's name.
TEST(SandboxReportTest, TheLegendExplainsEveryDash) {
    // Where the report's format puts each column that may show a dash.
    struct Column {
        // The column's heading as printed, which is also the word the legend must use for it.
        const char* name;
        std::size_t from;
        std::size_t width;
    };
    // These positions follow from the widths of the row format: 58, 65, 76, 84 and 117. The last
    // column runs to the end of the line, hence npos as its width.
    const Column columns[] = {{"supply", 58, 6},
                              {"resupplies", 65, 10},
                              {"left", 76, 6},
                              {"dropped", 84, 32},
                              {"took up", 117, std::string::npos}};
    std::ostringstream reports;
    // Both reports go into one stream, because no single scene has to show a dash in all the
    // columns that can have one.
    printReport(*playedBuiltInStreet(), RunFacts{600, 1, "built in"}, reports);
    printReport(*playedNight(), RunFacts{600, 3, "the scene's"}, reports);
    std::istringstream lines(reports.str());
    std::string line;
    std::set<std::string> dashed;
    std::string legend;
    // True between a table's heading and the empty line after it. It keeps the other lines of the
    // report from being cut into columns.
    bool rows = false;
    while (std::getline(lines, line)) {
        if (line.rfind("ped ", 0) == 0) {
            for (const Column& column : columns) {
                // Checks the assumed positions against the printed heading first, so that a
                // changed layout is reported as such and not as a wrong set of dashes.
                EXPECT_NE(line.substr(column.from, column.width).find(column.name),
                          std::string::npos)
                    << column.name << " is not where the test looks:\n"
                    << line;
            }
            rows = true;
        } else if (line.empty()) {
            // Indented lines are notes under a ped's row, and rows of peds not looked after hold a
            // reason in place of the columns, so both are left out.
            rows = false;
        } else if (rows && line[0] != ' ' && line.find("(not looked after") == std::string::npos) {
            for (const Column& column : columns) {
                // A row can be shorter than a column's start, and substr throws when it starts
                // past the end; min turns that case into an empty cell.
                std::string cell = line.substr(std::min(column.from, line.size()), column.width);
                // A cell of blanks has no first character to find, so npos erases it whole. The
                // next line then works on an empty string: npos plus 1 is 0, which is a valid
                // position.
                cell.erase(0, cell.find_first_not_of(' '));
                cell.erase(cell.find_last_not_of(' ') + 1);
                if (cell == "-") {
                    dashed.insert(column.name);
                }
            }
        } else if (line.rfind("-  ", 0) == 0) {
            // The legend's entry for the dash starts at the first column. It is kept and looked at
            // after the loop, when the columns with dashes are known.
            legend = line;
        }
    }
    // The resupplies column is not expected here: it shows a number even when that is 0.
    EXPECT_EQ(dashed, (std::set<std::string>{"supply", "left", "dropped", "took up"}))
        << "the scenes no longer show a dash in every column that may have one";
    ASSERT_FALSE(legend.empty()) << "no legend line for \"-\"";
    for (const std::string& column : dashed) {
        EXPECT_NE(legend.find(column), std::string::npos)
            << "the legend does not tell what \"-\" means under " << column << ":\n"
            << legend;
    }
}

// The bold titles of the README's list of the sandbox's guesses.
std::vector<std::string> readmeGuesses() {
    std::vector<std::string> titles;
    for (const std::string& bullet : readmeBullets("## The sandbox's guesses")) {
        // Looks for the closing asterisks from position 2, behind the opening pair. As
        // readmeBullets keeps just a bullet's first line, the whole title has to fit on that line.
        const std::size_t end = bullet.find("**", 2);
        if (bullet.rfind("**", 0) != 0 || end == std::string::npos) {
            ADD_FAILURE() << "a guess without a bold title: " << bullet;
            // A bullet without a title is reported and left out, and the comparison of titles then
            // fails as well.
            continue;
        }
        std::string title = bullet.substr(2, end - 2);
        // Takes off the punctuation inside the bold text: "**Dead or dying.**" gives "Dead or
        // dying".
        while (!title.empty() &&
               (title.back() == '.' || title.back() == ',' || title.back() == ':')) {
            title.pop_back();
        }
        titles.push_back(title);
    }
    return titles;
}

// What the world answers where nothing public says what the game does: each
// guess the README states, held against the world, and no guess of the
// world's that the README leaves out.
TEST_F(WorldTest, EachGuessTheReadmeStatesHoldsInTheWorld) {
    const auto weapon = [](const char* name) -> std::uint64_t { return joaat(name); };
    // Asks through the native and does not read the ped's state, so it shows what the plug-in
    // itself would be told. An empty hand gives 0.
    const auto inHand = [this](World& world, Entity ped) {
        std::uint64_t slot = 0;
        Answer answer;
        world.answer(natives::GET_CURRENT_PED_WEAPON,
                     {w(ped), std::bit_cast<std::uintptr_t>(&slot), 1, kPrimaryHand, 0}, answer);
        return answer.result[0] != 0 ? static_cast<Hash>(slot) : Hash{0};
    };
    // Float arguments travel as their bits in the low half of a word.
    const auto real = [](float value) {
        return std::uint64_t{std::bit_cast<std::uint32_t>(value)};
    };
    // One entry per guess: its title on the page and a check that it holds. The entries stand in
    // the page's order, because the titles are compared as lists at the end. Each check builds its
    // own world or scene, so one cannot disturb the next.
    const std::vector<std::pair<std::string, std::function<void()>>> guesses = {
        {"Guns' ammunition, by group",
         [&] {
             World world(Scenario{}, 1);
             // One gun for each group, plus the varmint rifle, which is filed with the rifles but
             // takes AMMO_22. The sniper rifle shares the rifles' ammunition.
             const std::pair<const char*, const char*> guns[] = {
                 {"WEAPON_REVOLVER_CATTLEMAN", "AMMO_REVOLVER"},
                 {"WEAPON_PISTOL_VOLCANIC", "AMMO_PISTOL"},
                 {"WEAPON_REPEATER_CARBINE", "AMMO_REPEATER"},
                 {"WEAPON_RIFLE_SPRINGFIELD", "AMMO_RIFLE"},
                 {"WEAPON_SNIPERRIFLE_CARCANO", "AMMO_RIFLE"},
                 {"WEAPON_RIFLE_VARMINT", "AMMO_22"},
                 {"WEAPON_SHOTGUN_PUMP", "AMMO_SHOTGUN"},
                 {"WEAPON_BOW", "AMMO_ARROW"}};
             for (const auto& [gun, ammo] : guns) {
                 EXPECT_EQ(ask(world, natives::GET_AMMO_TYPE_FOR_WEAPON, {weapon(gun)}),
                           joaat(ammo))
                     << gun;
             }
             EXPECT_EQ(
                 ask(world, natives::GET_AMMO_TYPE_FOR_WEAPON, {weapon("WEAPON_RIFLE_ELEPHANT")}),
                 joaat("AMMO_RIFLE_ELEPHANT"))
                 << "the type the list names after it, not the group's";
         }},
        {"No rounds for a weapon without an ammunition type",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_MELEE_KNIFE"}]})"), 1);
             world.beginFrame(0);
             EXPECT_EQ(
                 ask(world, natives::GET_AMMO_TYPE_FOR_WEAPON, {weapon("WEAPON_MELEE_KNIFE")}), 0U);
             // Seven rounds of type 0 are set and none are read back, so type 0 cannot pile up
             // rounds.
             ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, 0, 7});
             EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, 0}), 0U);
         }},
        {"The weapon tests follow the groups",
         [&] {
             World world(Scenario{}, 1);
             EXPECT_EQ(ask(world, natives::IS_WEAPON_A_GUN, {weapon("WEAPON_BOW")}), 1U);
             EXPECT_EQ(
                 ask(world, natives::IS_WEAPON_MELEE_WEAPON, {weapon("WEAPON_MELEE_MACHETE")}), 1U);
             EXPECT_EQ(ask(world, natives::IS_WEAPON_THROWABLE, {weapon("WEAPON_MELEE_HATCHET")}),
                       1U);
             EXPECT_EQ(ask(world, natives::IS_WEAPON_KNIFE, {weapon("WEAPON_MELEE_KNIFE")}), 1U);
             EXPECT_EQ(ask(world, natives::IS_WEAPON_KNIFE, {weapon("WEAPON_MELEE_MACHETE")}), 0U);
             for (const char* none :
                  {"WEAPON_LASSO", "WEAPON_MELEE_LANTERN", "WEAPON_FISHINGROD"}) {
                 // The three answers are added up, so a total of 0 means that none of the tests
                 // said yes.
                 EXPECT_EQ(ask(world, natives::IS_WEAPON_A_GUN, {weapon(none)}) +
                               ask(world, natives::IS_WEAPON_MELEE_WEAPON, {weapon(none)}) +
                               ask(world, natives::IS_WEAPON_THROWABLE, {weapon(none)}),
                           0U)
                     << none;
             }
         }},
        {"Two-handedness, by group",
         [&] {
             World world(Scenario{}, 1);
             for (const char* two :
                  {"WEAPON_REPEATER_CARBINE", "WEAPON_RIFLE_SPRINGFIELD",
                   "WEAPON_SNIPERRIFLE_CARCANO", "WEAPON_SHOTGUN_PUMP", "WEAPON_BOW"}) {
                 EXPECT_EQ(ask(world, natives::IS_WEAPON_TWO_HANDED, {weapon(two)}), 1U) << two;
             }
             for (const char* one : {"WEAPON_REVOLVER_CATTLEMAN", "WEAPON_PISTOL_VOLCANIC",
                                     "WEAPON_MELEE_MACHETE", "WEAPON_THROWN_TOMAHAWK"}) {
                 EXPECT_EQ(ask(world, natives::IS_WEAPON_TWO_HANDED, {weapon(one)}), 0U) << one;
             }
         }},
        {"Clip sizes, by group",
         [&] {
             // The ped has no weapon at all; the world still keeps a clip for whatever weapon the
             // call names, which is why one ped can serve for the whole table.
             World world(parsed(R"({"peds": [{"handle": 5}]})"), 1);
             world.beginFrame(0);
             const std::pair<const char*, std::int32_t> clips[] = {
                 {"WEAPON_REVOLVER_CATTLEMAN", 6},
                 {"WEAPON_PISTOL_VOLCANIC", 8},
                 {"WEAPON_REPEATER_CARBINE", 7},
                 {"WEAPON_RIFLE_SPRINGFIELD", 5},
                 {"WEAPON_SNIPERRIFLE_CARCANO", 5},
                 {"WEAPON_SHOTGUN_PUMP", 2},
                 {"WEAPON_BOW", 1},
                 {"WEAPON_THROWN_TOMAHAWK", 1},
                 {"WEAPON_MELEE_MACHETE", 0}};
             for (const auto& [gun, size] : clips) {
                 // Asks for far more than fits, so the value kept is the clip size itself: 1000
                 // becomes 6 for the revolver and 0 for the machete.
                 ask(world, natives::SET_AMMO_IN_CLIP, {5, weapon(gun), 1000});
                 EXPECT_EQ(pedOf(world).clip.at(joaat(gun)), size)
                     << gun << ": no more than it holds";
                 ask(world, natives::SET_AMMO_IN_CLIP, {5, weapon(gun), w(-3)});
                 EXPECT_EQ(pedOf(world).clip.at(joaat(gun)), 0) << gun << ": no less than none";
             }
         }},
        {"The weapon query for held items",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_MELEE_LANTERN"},
                                             {"handle": 6, "weapon": "WEAPON_KIT_BINOCULARS"}]})"),
                         1);
             world.beginFrame(0);
             EXPECT_EQ(inHand(world, 5), joaat("WEAPON_MELEE_LANTERN"));
             EXPECT_EQ(inHand(world, 6), joaat("WEAPON_KIT_BINOCULARS"));
         }},
        {"`WEAPON_UNARMED` in hand",
         [&] {
             // The two peds tell apart two things that are easily mixed up: WEAPON_UNARMED is a
             // weapon with a hash, while a ped without a weapon field has nothing in hand.
             World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_UNARMED"},
                                             {"handle": 6}]})"),
                         1);
             world.beginFrame(0);
             EXPECT_EQ(inHand(world, 5), joaat("WEAPON_UNARMED")) << "answered as a weapon";
             EXPECT_EQ(inHand(world, 6), 0U) << "an empty hand";
         }},
        {"When a ped is fatally injured",
         [&] {
             // The two values lie on either side of the limit: at 10 of 100 health a ped counts as
             // fatally injured, at 11 it does not.
             World world(parsed(R"({"peds": [{"handle": 5, "health": 10},
                                             {"handle": 6, "health": 11}]})"),
                         1);
             world.beginFrame(0);
             EXPECT_EQ(ask(world, natives::IS_PED_FATALLY_INJURED, {5}), 1U);
             EXPECT_EQ(ask(world, natives::IS_PED_FATALLY_INJURED, {6}), 0U);
         }},
        {"Dead or dying",
         [&] {
             // Adds a ped with no health to the two values at the limit, so that being dead and
             // being fatally injured are both seen to give a yes.
             World world(
                 parsed(R"({"peds": [{"handle": 5, "health": 10}, {"handle": 6, "health": 11},
                                             {"handle": 7, "health": 0}]})"),
                 1);
             world.beginFrame(0);
             EXPECT_EQ(ask(world, natives::IS_PED_DEAD_OR_DYING, {5, 1}), 1U) << "fatally injured";
             EXPECT_EQ(ask(world, natives::IS_PED_DEAD_OR_DYING, {6, 1}), 0U);
             EXPECT_EQ(ask(world, natives::IS_PED_DEAD_OR_DYING, {7, 1}), 1U) << "dead";
         }},
        {"The last bone hit stays",
         [&] {
             // The shot at frame 2 names no bone and must leave the hand from frame 1 in place.
             // The long gap before frame 30 would show it if the answer ran out with time.
             World world(parsed(R"({"peds": [{"handle": 5}], "events": [
                 {"at": 1, "ped": 5, "shot": {"bone": "SKEL_R_Hand"}},
                 {"at": 2, "ped": 5, "shot": {"damage": 5}},
                 {"at": 30, "ped": 5, "shot": {"bone": "SKEL_R_Forearm"}}]})"),
                         1);
             std::vector<std::int32_t> bones;  // at frames 0, 1, 2, 29, 30 and 31; -1: no answer
             for (std::int32_t frame = 0; frame < 32; ++frame) {
                 world.beginFrame(frame);
                 // Takes samples at the first three frames and the last three, around the two
                 // shots that name a bone. The frames between are played but not asked about.
                 if (frame < 3 || frame > 28) {
                     std::uint64_t slot = 0;
                     Answer answer;
                     world.answer(natives::GET_PED_LAST_DAMAGE_BONE,
                                  {5, std::bit_cast<std::uintptr_t>(&slot)}, answer);
                     bones.push_back(answer.result[0] != 0 ? static_cast<std::int32_t>(slot) : -1);
                 }
                 world.endFrame();
             }
             EXPECT_EQ(bones, (std::vector<std::int32_t>{-1, SKEL_R_Hand, SKEL_R_Hand, SKEL_R_Hand,
                                                         SKEL_R_Forearm, SKEL_R_Forearm}));
         }},
        {"Damage by a ped or a vehicle is never forgotten",
         [&] {
             // The vehicle's shot gives no damage and still has to count; the second shot is by a
             // ped.
             World world(parsed(R"({"peds": [{"handle": 5}], "events": [
                 {"at": 1, "ped": 5, "shot": {"by": "vehicle"}},
                 {"at": 2, "ped": 5, "shot": {"damage": 5}}]})"),
                         1);
             std::vector<std::pair<std::uint64_t, std::uint64_t>>
                 damaged;  // by a ped, by a vehicle
             for (std::int32_t frame = 0; frame < 600; ++frame) {
                 world.beginFrame(frame);
                 // Samples the frames around both shots and the last of 600, to show that neither
                 // answer fades.
                 if (frame < 3 || frame == 599) {
                     damaged.emplace_back(
                         ask(world, natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, {5}),
                         ask(world, natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, {5}));
                 }
                 world.endFrame();
             }
             EXPECT_EQ(damaged, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                                    {0, 0}, {0, 1}, {1, 1}, {1, 1}}))
                 << "a shot of no damage counts, and neither is forgotten";
         }},
        {"A ped's speed",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "velocity": [3, 4]}], "events": [
                 {"at": 1, "ped": 5, "moves": [6, 8]}, {"at": 2, "ped": 5, "dies": true}]})"),
                         1);
             // The speed lags one frame behind what sets it. Frame 0 has no movement yet; a
             // velocity of 3 and 4 gives 5 at frame 1, the event at frame 1 gives 10 at frame 2,
             // and the death at frame 2 gives 0 at frame 3.
             const float expected[] = {0.0F, 5.0F, 10.0F, 0.0F};  // at frames 0 to 3
             for (std::int32_t frame = 0; frame < 4; ++frame) {
                 world.beginFrame(frame);
                 EXPECT_NEAR(std::bit_cast<float>(static_cast<std::uint32_t>(
                                 ask(world, natives::GET_ENTITY_SPEED, {5}))),
                             expected[frame], 0.01F)
                     << "frame " << frame;
                 world.endFrame();
             }
         }},
        {"The order a swap prefers",
         [&] {
             // The same ped without rounds and with 6. The revolver is last in its list, so being
             // chosen shows that a loaded gun goes before the order of carrying. Without rounds
             // the thrown weapon wins over the knife.
             for (const std::int32_t rounds : {0, 6}) {
                 World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_MELEE_MACHETE",
                     "carries": ["WEAPON_MELEE_KNIFE", "WEAPON_THROWN_TOMAHAWK",
                                 "WEAPON_REVOLVER_CATTLEMAN"],
                     "ammo": {"AMMO_REVOLVER": )" +
                                    std::to_string(rounds) + "}}]}"),
                             1);
                 world.beginFrame(0);
                 EXPECT_EQ(
                     ask(world, natives::GET_BEST_PED_WEAPON_IN_GROUP, {5, GROUP_MELEE, 0, 1}),
                     joaat("WEAPON_MELEE_MACHETE"))
                     << "the one in hand first";
                 ask(world, natives::TASK_SWAP_WEAPON, {5, 0, 1, 0, 0});
                 EXPECT_EQ(pedOf(world).inHand, joaat(rounds > 0 ? "WEAPON_REVOLVER_CATTLEMAN"
                                                                 : "WEAPON_THROWN_TOMAHAWK"))
                     << rounds << " rounds";
             }
         }},
        {"A weapon the ped does not carry",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                             "carries": ["WEAPON_MELEE_KNIFE"]}]})"),
                         1);
             world.beginFrame(0);
             // A copy and not a reference, because it has to keep the state from before the call
             // for the comparison.
             const std::vector<CarriedWeapon> carried = pedOf(world).carried;
             ask(world, natives::SET_CURRENT_PED_WEAPON,
                 {5, weapon("WEAPON_REPEATER_CARBINE"), 1, kPrimaryHand, 0, 0});
             EXPECT_EQ(pedOf(world).inHand, joaat("WEAPON_REVOLVER_CATTLEMAN"));
             EXPECT_EQ(pedOf(world).carried, carried) << "no weapon given";
             ask(world, natives::SET_CURRENT_PED_WEAPON,
                 {5, weapon("WEAPON_MELEE_KNIFE"), 1, kPrimaryHand, 0, 0});
             EXPECT_EQ(pedOf(world).inHand, joaat("WEAPON_MELEE_KNIFE"))
                 << "while one it carries comes into the hand";
         }},
        {"Infinite ammunition for every weapon",
         [&] {
             const std::uint64_t revolver = weapon("WEAPON_REVOLVER_CATTLEMAN");
             const std::uint64_t repeater = weapon("WEAPON_REPEATER_CARBINE");
             struct Case {
                 const char* what;
                 std::vector<std::pair<std::uint64_t, std::uint64_t>> switches;  // on, weapon
                 std::uint64_t shotCosts;  // rounds, for the revolver in hand
             };
             // In the second case, switching off the repeater also ends the switch for every
             // weapon, so the revolver in hand pays for its shot. In the third the revolver has a
             // switch of its own, which the repeater's call does not touch. In the fourth, weapon
             // 0 clears the revolver's own switch too.
             const Case cases[] = {
                 {"weapon 0 is every weapon", {{1, 0}}, 0},
                 {"off for one, the every-weapon switch too", {{1, 0}, {0, repeater}}, 1},
                 {"another weapon's own stays", {{1, revolver}, {0, repeater}}, 0},
                 {"off with 0, every weapon's", {{1, revolver}, {0, 0}}, 1},
             };
             for (const Case& c : cases) {
                 World world(
                     parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                     "ammo": {"AMMO_REVOLVER": 20}, "fireEvery": 1}]})"),
                     1);
                 world.beginFrame(0);
                 for (const auto& [on, gun] : c.switches) {
                     ask(world, natives::SET_PED_INFINITE_AMMO, {5, on, gun});
                 }
                 // The shot comes at the end of the frame, after the switches were set, and is
                 // what the cost is measured by.
                 world.endFrame();  // a shot
                 EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, joaat("AMMO_REVOLVER")}),
                           20 - c.shotCosts)
                     << c.what;
             }
         }},
        {"Infinite ammunition in a swap",
         [&] {
             // The revolver has no rounds and is listed after the tomahawk. Without infinite
             // ammunition the tomahawk would be chosen, as the swap test with 0 rounds shows.
             World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_MELEE_MACHETE",
                 "carries": ["WEAPON_THROWN_TOMAHAWK", "WEAPON_REVOLVER_CATTLEMAN"],
                 "infiniteAmmo": true}]})"),
                         1);
             world.beginFrame(0);
             ask(world, natives::TASK_SWAP_WEAPON, {5, 0, 1, 0, 0});
             EXPECT_EQ(pedOf(world).inHand, joaat("WEAPON_REVOLVER_CATTLEMAN"))
                 << "a gun without rounds, taken for one that has them";
         }},
        {"The draw's bounds",
         [&] {
             World world(Scenario{}, 1);
             std::set<std::uint64_t> drawn;
             // The bounds are given the wrong way round, 2 and then 0. Two hundred draws from
             // three values make it all but impossible to miss one, so a set without 0 or 2 means
             // that a bound is left out.
             for (int draw = 0; draw < 200; ++draw) {
                 drawn.insert(ask(world, natives::GET_RANDOM_INT_IN_RANGE, {2, 0}));
             }
             EXPECT_EQ(drawn, (std::set<std::uint64_t>{0, 1, 2})) << "swapped, both included";
         }},
        {"No negative rounds",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "ammo": {"AMMO_RIFLE": 3}}]})"), 1);
             world.beginFrame(0);
             const std::uint64_t rifle = joaat("AMMO_RIFLE");
             // w() passes -5 as a 32-bit pattern, which the world has to read as signed. Read as
             // unsigned it would be a huge amount and take all 3 rounds.
             ask(world, natives::REMOVE_AMMO_FROM_PED_BY_TYPE, {5, rifle, w(-5), 0});
             EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, rifle}), 3U)
                 << "a negative amount takes nothing";
             ask(world, natives::REMOVE_AMMO_FROM_PED_BY_TYPE, {5, rifle, 999, 0});
             EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, rifle}), 0U);
             // The rounds are at 0 already, so what is shown is that setting a negative amount
             // leaves 0 and not -5.
             ask(world, natives::SET_PED_AMMO_BY_TYPE, {5, rifle, w(-5)});
             EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, rifle}), 0U);
         }},
        {"Rounds taken and the clips",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                 "carries": ["WEAPON_REPEATER_CARBINE"],
                 "ammo": {"AMMO_REVOLVER": 20, "AMMO_REPEATER": 20}}]})"),
                         1);
             world.beginFrame(0);
             // Taking 17 of 20 leaves 3, fewer than the revolver's clip of 6, so the clip has to
             // come down to 3. The repeater has its own 20 rounds and keeps a full clip of 7.
             ask(world, natives::REMOVE_AMMO_FROM_PED_BY_TYPE, {5, joaat("AMMO_REVOLVER"), 17, 0});
             EXPECT_EQ(pedOf(world).clip.at(joaat("WEAPON_REVOLVER_CATTLEMAN")), 3);
             EXPECT_EQ(pedOf(world).clip.at(joaat("WEAPON_REPEATER_CARBINE")), 7)
                 << "the clip of a weapon of another type keeps its rounds";
             EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, joaat("AMMO_REPEATER")}), 20U);
         }},
        {"The radius in the plane",
         [&] {
             // One ped is 500 away, but straight up; the other is 150 along both axes, about 212
             // in the plane. With a radius of 200, just the first is found, which shows that
             // height is left out of the distance.
             World world(parsed(R"({"peds": [{"handle": 5, "position": [0, 0, 500]},
                                             {"handle": 6, "position": [150, 150, 0]}]})"),
                         1);
             world.beginFrame(0);
             // The native puts what it finds into an item set and answers how many there are, so
             // the set has to be made first.
             const std::uint64_t set = ask(world, natives::CREATE_ITEMSET, {1});
             EXPECT_EQ(ask(world, natives::GET_ENTITIES_NEAR_POINT,
                           {real(0), real(0), real(0), real(200), set, 1}),
                       2U)
                 << "the player and the ped 500 m above, not the one 212 m away";
         }},
        {"Who is near a point",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "position": [100, 0, 0],
                                              "weapon": "WEAPON_REVOLVER_CATTLEMAN"},
                                             {"handle": 6}]})"),
                         1);
             world.beginFrame(0);
             // Puts the revolver on the ground at the ped's place, so that the query has an object
             // to find besides peds.
             ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, kPrimaryHand, 1, 1});
             ASSERT_EQ(pedOf(world).dropped.size(), 1U);
             const std::uint64_t set = ask(world, natives::CREATE_ITEMSET, {1});
             const std::uint64_t count = ask(world, natives::GET_ENTITIES_NEAR_POINT,
                                             {real(100), real(0), real(0), real(5), set, 1});
             std::set<std::uint64_t> found;
             // The set gives out items by index, and a second call turns an item into an entity.
             // The result goes into a std::set because the order in the item set is not part of
             // the guess.
             for (std::uint64_t i = 0; i < count; ++i) {
                 const std::uint64_t item =
                     ask(world, natives::GET_INDEXED_ITEM_IN_ITEMSET, {i, set});
                 found.insert(ask(world, natives::GET_ENTITY_FROM_ITEM, {item}));
             }
             // Handle 1 is the player, for whom the scene gives no handle. The player and ped 6
             // stand at the same default place; the player is found at 100 m with a radius of 5,
             // and ped 6 is not.
             EXPECT_EQ(found, (std::set<std::uint64_t>{1, 5, w(pedOf(world).dropped[0])}))
                 << "the player 100 m away, ped 5 and its revolver on the ground; not ped 6, "
                    "beside the player";
         }},
        {"Default attach points",
         [&] {
             const Scenario s = parsed(R"({"peds": [{"handle": 5, "carries": [
                 "WEAPON_REVOLVER_CATTLEMAN", "WEAPON_LASSO", "WEAPON_MELEE_LANTERN",
                 "WEAPON_KIT_CAMERA"]}]})");
             std::vector<std::string> points;
             for (const CarriedWeapon& carried : s.peds.at(0).carries) {
                 points.push_back(attachPointName(carried.point));
             }
             EXPECT_EQ(points,
                       (std::vector<std::string>{"PISTOL_R", "LASSO", "LANTERN", "SATCHEL"}));
         }},
        {"Drops from other attach points",
         [&] {
             World world(parsed(R"({"peds": [{"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN",
                                             "carries": ["WEAPON_LASSO", "WEAPON_MELEE_KNIFE"]}]})"),
                         1);
             const std::uint64_t lasso = w(attachPointNamed("LASSO"));
             const std::uint64_t knife = w(attachPointNamed("KNIFE"));
             world.beginFrame(0);
             // Refused, since dropping from a point other than the hand has not been allowed yet.
             // The next call, for the hand, needs no permission.
             ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, lasso, 1, 1});
             ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, kPrimaryHand, 1, 1});
             ask(world, natives::SET_ALLOW_ANY_WEAPON_DROP, {5, 1});
             // Frame 0 is still open, so each round ends a frame before it begins the next, and
             // the loop leaves frame 100 open. The permission given before it still holds there;
             // the wait is not what makes the drop possible, as the test of attach points drops a
             // lasso in the frame of the permission.
             for (std::int32_t frame = 0; frame < 100; ++frame) {
                 world.endFrame();
                 world.beginFrame(frame + 1);
             }
             ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, lasso, 1, 1});
             // Takes the permission back, so the request for the knife is refused although the one
             // for the lasso has just worked.
             ask(world, natives::SET_ALLOW_ANY_WEAPON_DROP, {5, 0});
             ask(world, natives::MAKE_PED_DROP_WEAPON, {5, 1, knife, 1, 1});
             std::vector<std::pair<std::int32_t, Hash>> drops;  // frame, weapon
             for (const Change& change : world.chronicle()) {
                 if (change.kind == Change::Kind::WeaponDropped) {
                     drops.emplace_back(change.frame, change.weapon);
                 }
             }
             EXPECT_EQ(drops,
                       (std::vector<std::pair<std::int32_t, Hash>>{
                           {0, joaat("WEAPON_REVOLVER_CATTLEMAN")}, {100, joaat("WEAPON_LASSO")}}))
                 << "the hand at once, the lasso once allowed and 100 frames on, the knife not "
                    "once switched off";
         }},
        {"`REMOVE_ALL_PED_WEAPONS` and weapon collections",
         [&] {
             World world(parsed(R"({"peds": [
                 {"handle": 5, "weapon": "WEAPON_REVOLVER_CATTLEMAN", "ammo": {"AMMO_REVOLVER": 9},
                  "carries": ["WEAPON_LASSO", {"weapon": "WEAPON_KIT_BINOCULARS", "at": "BACK"}]},
                 {"handle": 6, "weapon": "WEAPON_REVOLVER_CATTLEMAN", "carries": ["WEAPON_LASSO"]}],
                 "weaponCollections": [{"name": "COLLECTION_RIDER",
                     "weapons": ["WEAPON_REPEATER_CARBINE", "WEAPON_PISTOL_VOLCANIC"]}]})"),
                         1);
             world.beginFrame(0);
             // Empties the hand and all points, BACK included, which the plug-in's own drops would
             // not reach.
             ask(world, natives::REMOVE_ALL_PED_WEAPONS, {5, 1, 1});
             EXPECT_EQ(pedOf(world).inHand, 0U);
             EXPECT_TRUE(pedOf(world).carried.empty()) << "the lasso and the binoculars at BACK";
             EXPECT_EQ(ask(world, natives::GET_PED_AMMO_BY_TYPE, {5, joaat("AMMO_REVOLVER")}), 9U)
                 << "the rounds stay";
             // The collection replaces what the ped has. Its first weapon goes into the hand and
             // the second to the point of its group, which is free because the old weapons went
             // first.
             ask(world, natives::GIVE_WEAPON_COLLECTION_TO_PED, {6, joaat("COLLECTION_RIDER")});
             // Refers to the world's own state, so the checks after the next call see what that
             // call did.
             const PedState& given = world.peds().at(1);
             EXPECT_EQ(given.inHand, joaat("WEAPON_REPEATER_CARBINE"));
             EXPECT_EQ(given.carried, (std::vector<CarriedWeapon>{{joaat("WEAPON_PISTOL_VOLCANIC"),
                                                                   attachPointNamed("PISTOL_R")}}))
                 << "its revolver and lasso taken for the collection's";
             // An unknown collection still takes everything away and then gives nothing, so the
             // ped ends up unarmed.
             ask(world, natives::GIVE_WEAPON_COLLECTION_TO_PED, {6, joaat("COLLECTION_NONE")});
             EXPECT_EQ(given.inHand, 0U) << "a collection the scene does not describe";
             EXPECT_TRUE(given.carried.empty());
         }},
        {"The listed weapon whose name is not public",
         [&] {
             World world(Scenario{}, 1);
             EXPECT_EQ(ask(world, natives::IS_WEAPON_A_GUN, {0xCFF731A2}), 1U);
             EXPECT_EQ(ask(world, natives::IS_WEAPON_TWO_HANDED, {0xCFF731A2}), 0U);
             EXPECT_EQ(ask(world, natives::GET_AMMO_TYPE_FOR_WEAPON, {0xCFF731A2}),
                       joaat("AMMO_REVOLVER"));
         }},
    };
    std::vector<std::string> titles;
    for (const auto& [title, holds] : guesses) {
        // Adds the title to any failure inside the check, where the messages alone would not tell
        // which guess broke.
        SCOPED_TRACE(title);
        holds();
        titles.push_back(title);
    }
    // A guess added on one side alone fails here, and so does a changed order or wording of the
    // titles.
    EXPECT_EQ(readmeGuesses(), titles);
}

// --help tells each option with its default as the README's table of
// options does: the same options, and the same defaults.
TEST(SandboxOptionsTest, HelpTellsTheOptionsAndDefaultsOfTheReadmesTable) {
    const std::string usage = kUsage;
    // The help text of one option: from its own line up to the next option, with the line breaks
    // folded into single spaces so that wrapped text can be searched. An unknown option gives an
    // empty string, and the search in it then fails. For the last option the cut runs to the end
    // of the text.
    const auto entry = [&usage](const std::string& option) {
        const std::size_t start = usage.find("\n  " + option + " ");
        if (start == std::string::npos) {
            return std::string();
        }
        return singleSpaced(usage.substr(start, usage.find("\n  --", start + 1) - start));
    };
    const std::pair<const char*, const char*> defaults[] = {
        {"--scenario", "default: the built-in busy street"},
        {"--frames", "default: the scenario's"},
        {"--settings", "default: the scene's"},
    };
    for (const auto& [option, said] : defaults) {
        EXPECT_NE(entry(option).find(said), std::string::npos)
            << option << " does not say \"" << said << "\":\n"
            << entry(option);
    }
    // The default is the scene's settings, so wording that says there are none would mislead.
    EXPECT_EQ(entry("--settings").find("default: none"), std::string::npos) << entry("--settings");
    // The README's table names the same options.
    std::set<std::string> inReadme;
    std::istringstream readme(readBytes(kSandboxPage));
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| `--", 0) == 0) {
            // Position 3 is just behind the opening backtick. The name ends at a space or at the
            // closing backtick, so an option shown with an argument gives its name alone.
            inReadme.insert(line.substr(3, line.find_first_of(" `", 3) - 3));
        }
    }
    std::set<std::string> inUsage;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        // --help is left out of the comparison, so the page's table does not have to list it.
        if (line.rfind("  --", 0) == 0 && line.rfind("  --help", 0) != 0) {
            inUsage.insert(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    // Compared as sets: the same options have to be on both sides, in whatever order.
    EXPECT_EQ(inUsage, inReadme);
}

// --help and the README's table tell the same exit codes in the same words,
// among them a missing Windows build, a TMPDIR that will not do, no wine and
// what the sandbox did not foresee.
TEST(SandboxOptionsTest, HelpAndReadmeTellEveryExitCodeAlike) {
    const std::string usage = kUsage;
    const std::size_t start = usage.find("\nExit codes");
    ASSERT_NE(start, std::string::npos) << "--help tells no exit codes:\n" << usage;
    std::map<std::string, std::string> help;
    // start points at the newline before "Exit codes", so the search from start + 1 finds the end
    // of that heading, and reading begins on the line below.
    std::istringstream lines(usage.substr(usage.find('\n', start + 1) + 1));
    std::string code;
    for (std::string line; std::getline(lines, line);) {
        // A line with a new code has it at column 2 and its text at column 7; a line with seven
        // blanks carries on the text of the code before. The check of the size comes first, so
        // that line[2] and substr(7) stay inside the line.
        if (line.size() > 7 && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            code = line.substr(2, line.find(' ', 2) - 2);
            help[code] = line.substr(7);
        } else if (line.rfind("       ", 0) == 0 && !code.empty()) {
            // Joins a wrapped line with one space, so the result can be compared with the table,
            // where the text stands on one line.
            help[code] += " " + line.substr(7);
        }
    }
    std::map<std::string, std::string> readme;
    const std::string text = readBytes(kSandboxPage);
    const std::size_t table = text.find("| Exit code | What it covers |\n|---|---|\n");
    ASSERT_NE(table, std::string::npos)
        << kSandboxPage << " has no table of the sandbox's exit codes";
    // The separator row with its newline is 10 characters long, so this starts at the first row of
    // codes.
    std::istringstream rows(text.substr(text.find("|---|---|\n", table) + 10));
    // Ends at the first line that is not a row of a code, which is where the table stops.
    for (std::string row; std::getline(rows, row) && row.rfind("| `", 0) == 0;) {
        const std::size_t end = row.find("` | ");
        ASSERT_NE(end, std::string::npos) << row;
        // The text is cut with row.size() - end - 6, which would wrap around to a huge number for
        // a shorter row.
        ASSERT_GE(row.size(), end + 6) << row;
        // For a row like "| `2` | bad option |" end is 4 and the size 20: the code is the 1
        // character at position 3, and the text is the 10 characters from position 8, without the
        // closing blank and bar.
        readme[row.substr(3, end - 3)] = row.substr(end + 4, row.size() - end - 6);
    }
    // Keys and texts both have to agree, so a reworded exit code has to be changed in both places.
    EXPECT_EQ(help, readme);
    std::string told;
    for (const auto& [number, covers] : help) {
        told += covers + "\n";
    }
    // Equal texts could still both leave something out, so these words make sure that the cases
    // are covered at all.
    for (const char* covered : {"a missing Windows build", "TMPDIR", "wine not on the PATH",
                                "did not foresee", "Ctrl+C", "SIGTERM"}) {
        EXPECT_NE(told.find(covered), std::string::npos) << "no exit code for " << covered;
    }
}

// The README's legend of the report's `dropped` column names every reason.
TEST(SandboxReportTest, ReadmeLegendNamesEveryDropReason) {
    const std::string readme = readBytes(kSandboxPage);
    const std::size_t start = readme.find("`dropped` gives");
    ASSERT_NE(start, std::string::npos) << "no legend of the dropped column";
    // The legend is the paragraph that starts here and runs to the next empty line, so a reason
    // named elsewhere on the page does not count.
    const std::string legend = readme.substr(start, readme.find("\n\n", start) - start);
    // Goes through the table that also names the reasons in the report, so a new reason has to be
    // added to the page.
    for (const char* reason : kDropReasonNames) {
        EXPECT_NE(legend.find("`" + std::string(reason) + "`"), std::string::npos)
            << reason << " is not in the legend:\n"
            << legend;
    }
}

// A ped flintcache never handled says why on its row, by the reasons of one
// table: the report's legend tells each, and so does the README.
TEST(SandboxReportTest, LegendAndReadmeTellEveryReasonAPedWasNotLookedAfter) {
    // Three peds with a different reason each, and ped 5, armed and near, as the one that is
    // looked after. Ped 2 has no weapon either, so it also shows that being an animal is told
    // before being unarmed.
    const std::string report = nativeReport(parsed(R"({
        "peds": [{"handle": 2, "position": [10, 0, 0], "human": false},
                 {"handle": 3, "position": [10, 0, 0]},
                 {"handle": 4, "position": [500, 0, 0], "weapon": "WEAPON_REVOLVER_CATTLEMAN"},
                 {"handle": 5, "position": [10, 0, 0], "weapon": "WEAPON_REVOLVER_CATTLEMAN"}]})"),
                                            5);
    std::map<std::string, std::string> why;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t said = line.find("(not looked after: ");
        if (said != std::string::npos) {
            // The phrase searched for is 19 characters long, so the reason starts there; leaving
            // out 20 in the length also drops the closing bracket. The key is the ped's handle,
            // the text up to the first blank.
            why[line.substr(0, line.find(' '))] = line.substr(said + 19, line.size() - said - 20);
        }
    }
    // The whole map is compared, so ped 5 turning up with a reason would fail as well.
    EXPECT_EQ(why, (std::map<std::string, std::string>{
                       {"2", "an animal"}, {"3", "unarmed"}, {"4", "never near"}}))
        << report;
    EXPECT_NE(report.find("\nnot looked after: "), std::string::npos) << "no legend line";
    const std::string readme = singleSpaced(readBytes(kSandboxPage));
    for (const NotLookedAfterReason& reason : kNotLookedAfterReasons) {
        // Report and page write the same entry in different forms: "name, meaning" in the legend,
        // and the name in backticks with the meaning in brackets on the page.
        const std::string told = std::string(reason.name) + ", " + reason.meaning;
        EXPECT_NE(report.find(told), std::string::npos) << "the legend does not tell: " << told;
        EXPECT_NE(readme.find("`" + std::string(reason.name) + "` (" + reason.meaning + ")"),
                  std::string::npos)
            << kSandboxPage << " does not tell `" << reason.name << "` (" << reason.meaning << ")";
    }
}

}  // namespace
