/*
 * Runs single frame passes against a scripted game and checks what they leave behind: the recorded
 * native calls in order, the ledger, and the time of the last drop. The first fixture scripts a
 * player and an empty item set, the second adds keys and a clock that tests move by hand, and the
 * third runs one table row per test. A test scripts the answers first, then runs the pass, then
 * reads the record. Calls pile up across passes until host.clear(), so counts cover all passes
 * since then. The last part ties the table of setting effects to kSettingSpecs in both directions.
 */
#include <algorithm>
#include <string_view>

#include "host/natives.h"
#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "settings/settings.h"
#include "tests/host_fixture.h"

namespace flintcache_test {
namespace {

using namespace natives;

using testhost::HostEvent;

constexpr std::int32_t kPlayer = 7;
// Handle that the scripted CREATE_ITEMSET answers with; the expected lists look for it again in
// the search, the item reads and the final DESTROY_ITEMSET.
constexpr std::int32_t kItemSet = 0x55;
constexpr std::int32_t kPed = 101;
constexpr std::uint32_t kWeapon = 0x12345678;  // not a listed weapon

// Scripts enough answers for a pass to run from start to end with no ped in reach. Tests then add
// peds with armPed and setItems, and override single answers with setFor.
class FrameLoopTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        game.set(PLAYER_PED_ID, kPlayer);
        game.setVector(GET_ENTITY_COORDS, 10.0F, -20.0F, 30.5F);
        game.set(CREATE_ITEMSET, kItemSet);
        // The pass reads the player's weapon through an out pointer, so the hash is scripted as a
        // written value and not as a result. The hot key tests expect this same hash in
        // IS_WEAPON_KNIFE.
        game.setOut(GET_CURRENT_PED_WEAPON, kPlayer, 0xAAAA0001);
        game.setItems(0, {});
    }

    // The calls a pass makes for a ped it accepts, from the weapon query of
    // the loop to the identifier call, leaving out processPed's own calls.
    static bool isLoopCall(const Call& call) {
        // The filter goes by hash alone, whichever ped the call is about. GET_CURRENT_PED_WEAPON
        // is not in the set, so the plain weapon query does not show up in the filtered list.
        static const std::set<std::uint64_t> loopHashes = {GET_CURRENT_PED_WEAPON_ENTITY_INDEX,
                                                           ACTIVATE_PHYSICS,
                                                           SET_ENTITY_HAS_GRAVITY,
                                                           SET_PED_CAN_PLAY_GESTURE_ANIMS,
                                                           SET_PED_CONFIG_FLAG,
                                                           DOES_ENTITY_EXIST,
                                                           IS_ENTITY_A_PED,
                                                           IS_PED_HUMAN,
                                                           GET_INDEXED_ITEM_IN_ITEMSET,
                                                           GET_ENTITY_FROM_ITEM};
        return loopHashes.count(call.hash) != 0;
    }
};

TEST_F(FrameLoopTest, EmptyAreaStillReleasesTheSetAndWaits) {
    // The lowest 32-bit integer is written as a difference because 2147483648 does not fit an int
    // literal. A negative count must end like zero: no item is read and the set is still
    // destroyed.
    for (const std::int32_t count : {0, -1, -2147483647 - 1}) {
        host.clear();
        game.setItems(count, {});
        runFramePass();
        // Floats appear as their bit patterns: 10.0 is 0x41200000, -20.0 is 0xC1A00000, 30.5 is
        // 0x41F40000, and the radius 200.0 is 0x43480000. The whole record is compared, so one
        // extra call fails the test too.
        const std::vector<Call> expected = {
            {PLAYER_PED_ID, {}},
            {GET_ENTITY_COORDS, {w(kPlayer), 1, 0}},
            {GET_CURRENT_PED_WEAPON, {w(kPlayer), kAny, 1, 0, 0}},
            {CREATE_ITEMSET, {1}},
            {GET_ENTITIES_NEAR_POINT,
             {0x41200000, 0xC1A00000, 0x41F40000, 0x43480000, w(kItemSet), 1}},
            {DESTROY_ITEMSET, {w(kItemSet)}},
        };
        EXPECT_EQ(host.calls(), expected) << "count " << count;
        // back() on an empty vector is undefined, so the test stops here if nothing was recorded.
        ASSERT_FALSE(host.events.empty());
        // The wait has to come after DESTROY_ITEMSET. Were it earlier, the set would stay alive
        // across the wait.
        EXPECT_EQ(host.events.back().kind, HostEvent::Kind::Wait);
        EXPECT_EQ(host.events.back().waitMs, 0U);
    }
}

TEST_F(FrameLoopTest, AcceptedPedIsPreparedHandedOnAndIdentified) {
    game.armPed(kPed, kWeapon);
    game.setItems(1, {kPed});
    game.setFor(GET_CURRENT_PED_WEAPON_ENTITY_INDEX, w(kPed),
                0xFFFFFF01);  // handed on as is
    // IS_PED_ON_MOUNT is not among the loop's hashes, so this answer adds nothing to the filtered
    // list below.
    game.setFor(IS_PED_ON_MOUNT, w(kPed), 1);
    AmmoMin = 40;  // above AmmoMax: passed on unchanged
    AmmoMax = -3;
    runFramePass();

    std::vector<Call> loopCalls;
    for (const Call& call : host.calls()) {
        if (isLoopCall(call)) {
            loopCalls.push_back(call);
        }
    }
    // The weapon entity is asked for twice, once before each call that uses it. Its value
    // 0xFFFFFF01 is negative as a signed handle and still reaches ACTIVATE_PHYSICS and
    // SET_ENTITY_HAS_GRAVITY, so the loop puts no check in between.
    const std::vector<Call> expected = {
        {GET_INDEXED_ITEM_IN_ITEMSET, {0, w(kItemSet)}},
        {GET_ENTITY_FROM_ITEM, {testhost::itemHandle(0)}},
        {DOES_ENTITY_EXIST, {w(kPed)}},
        {IS_ENTITY_A_PED, {w(kPed)}},
        {IS_PED_HUMAN, {w(kPed)}},
        {GET_CURRENT_PED_WEAPON_ENTITY_INDEX, {w(kPed), 0}},
        {ACTIVATE_PHYSICS, {0xFFFFFF01}},
        {GET_CURRENT_PED_WEAPON_ENTITY_INDEX, {w(kPed), 0}},
        {SET_ENTITY_HAS_GRAVITY, {0xFFFFFF01, 1}},
        {SET_PED_CAN_PLAY_GESTURE_ANIMS, {w(kPed), 0, 0}},
        {SET_PED_CONFIG_FLAG, {w(kPed), 515, 1}},
    };
    EXPECT_EQ(loopCalls, expected);
    // processPed ran between the preparation and the identifier call, with
    // the settings as they stand.
    const std::vector<Call> amount = host.callsOf(GET_RANDOM_INT_IN_RANGE);
    ASSERT_EQ(amount.size(), 1U);
    // The bounds arrive in the order minimum, maximum, neither swapped nor clamped, although 40 is
    // above -3. As a pushed word, -3 is 0x00000000FFFFFFFD.
    EXPECT_EQ(amount[0].words, (std::vector<std::uint64_t>{w(40), w(-3)}));
    EXPECT_TRUE(PedLedger[kPed][kWeapon].flagAtGrant);
    // With the flag call second to last and the set's release last, whatever processPed calls must
    // lie before the flag call.
    EXPECT_EQ(host.calls()[host.calls().size() - 2].hash, SET_PED_CONFIG_FLAG);
    EXPECT_EQ(host.calls().back().hash, DESTROY_ITEMSET);
}

TEST_F(FrameLoopTest, FailingValidityTestEndsThePedThere) {
    // These stand in the order in which the loop asks them, because the expected list below is a
    // prefix of this one.
    const std::vector<std::uint64_t> tests = {DOES_ENTITY_EXIST, IS_ENTITY_A_PED, IS_PED_HUMAN};
    for (std::size_t failing = 0; failing < tests.size(); ++failing) {
        host.clear();
        // The ped is set up anew in each round. Round one makes DOES_ENTITY_EXIST answer 0 for it,
        // and if that still held in round two, the pass would stop before reaching
        // IS_ENTITY_A_PED.
        game.armPed(kPed, kWeapon);
        game.setFor(tests[failing], w(kPed), 0);
        game.setItems(1, {kPed});
        runFramePass();
        std::vector<std::uint64_t> asked;
        for (const Call& call : host.calls()) {
            // Calls without arguments, such as PLAYER_PED_ID, have no first word to read, hence
            // the emptiness test before the index.
            if (!call.words.empty() && call.words[0] == w(kPed)) {
                asked.push_back(call.hash);
            }
        }
        // The extra one includes the failing test itself. With failing = 1 the ped is asked
        // DOES_ENTITY_EXIST and IS_ENTITY_A_PED, and nothing after that.
        const std::vector<std::uint64_t> expected(tests.begin(),
                                                  tests.begin() + static_cast<long>(failing) + 1);
        EXPECT_EQ(asked, expected) << "failing test " << failing;
        EXPECT_EQ(PedLedger.size(), 0U);
    }
}

TEST_F(FrameLoopTest, PlayerAndUnarmedPedsAreSkippedAfterTheirChecks) {
    // The player is armed and valid here, so that being the player is the one thing left to rule
    // it out.
    game.armPed(kPlayer, 0xAAAA0001);
    game.armPed(kPed, kWeapon);
    game.setFor(GET_CURRENT_PED_WEAPON, w(kPed), 0);  // unarmed
    game.setItems(2, {kPlayer, kPed});
    runFramePass();
    std::vector<Call> perPed;
    for (const Call& call : host.calls()) {
        // The pass asks for the player's coordinates as the centre of its search. That call is
        // about the area and not about a listed ped, so it is left out.
        if (!call.words.empty() && (call.words[0] == w(kPlayer) || call.words[0] == w(kPed)) &&
            call.hash != GET_ENTITY_COORDS) {
            perPed.push_back(call);
        }
    }
    // The player drops out right after the three validity tests, with no second weapon query. The
    // other ped gets as far as the weapon query, whose answer 0 ends it.
    const std::vector<Call> expected = {
        {GET_CURRENT_PED_WEAPON, {w(kPlayer), kAny, 1, 0, 0}},  // the pass's own query
        {DOES_ENTITY_EXIST, {w(kPlayer)}},
        {IS_ENTITY_A_PED, {w(kPlayer)}},
        {IS_PED_HUMAN, {w(kPlayer)}},
        {DOES_ENTITY_EXIST, {w(kPed)}},
        {IS_ENTITY_A_PED, {w(kPed)}},
        {IS_PED_HUMAN, {w(kPed)}},
        {GET_CURRENT_PED_WEAPON, {w(kPed), kAny, 1, 0, 0}},
    };
    EXPECT_EQ(perPed, expected);
    EXPECT_EQ(PedLedger.size(), 0U);
    EXPECT_EQ(host.countOf(SET_PED_CONFIG_FLAG), 0U);
}

TEST_F(FrameLoopTest, PedListedTwiceIsHandledTwiceInOnePass) {
    game.armPed(kPed, kWeapon);
    // The same ped sits at indexes 0 and 1. The loop keeps no record of peds it has seen in this
    // pass, so the flag is set twice; the ledger is what prevents a second grant.
    game.setItems(2, {kPed, kPed});
    game.setFor(IS_PED_ON_MOUNT, w(kPed), 1);
    game.set(GET_RANDOM_INT_IN_RANGE, 25);
    runFramePass();
    EXPECT_EQ(host.countOf(SET_PED_CONFIG_FLAG), 2U);
    // The first hand-over grants; the second finds the grant and goes on to
    // the ammunition test.
    EXPECT_EQ(host.countOf(SET_AMMO_IN_CLIP), 1U);
    EXPECT_EQ(host.countOf(GET_PED_AMMO_BY_TYPE), 1U);
}

// Adds held keys and a movable clock. Time stands still unless a test moves clockNanos, so
// cooldown limits can be hit to the nanosecond.
class HotKeyTest : public FrameLoopTest {
  protected:
    void SetUp() override {
        FrameLoopTest::SetUp();
        // One second back is well past the 200 ms cooldown, so the first pass of a test may drop
        // at once.
        lastDropTime = clockNanos - 1'000'000'000;
    }
    std::size_t playerDrops() const {
        std::size_t drops = 0;
        for (const Call& call : host.callsOf(MAKE_PED_DROP_WEAPON)) {
            // Checks the arguments of each recorded drop while counting, so a drop by another ped
            // fails the test instead of being counted silently. EXPECT is used because ASSERT
            // cannot stand in a function that returns a value.
            EXPECT_EQ(call.words, (std::vector<std::uint64_t>{w(kPlayer), 1, 0, 1, 1}));
            ++drops;
        }
        return drops;
    }
    void pass(std::int64_t advanceMs = 0) {
        // The clock moves before the pass, in nanoseconds: pass(100) adds 100,000,000 and the pass
        // already sees the later time.
        clockNanos += advanceMs * 1'000'000;
        runFramePass();
    }
};

TEST_F(HotKeyTest, BothKeysDropThePlayersWeaponWithThePlayersHash) {
    keysDown = {164, 88};
    pass();
    EXPECT_EQ(playerDrops(), 1U);
    const std::vector<Call> asked = host.callsOf(IS_WEAPON_KNIFE);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].words, (std::vector<std::uint64_t>{0xAAAA0001}));
    // The cooldown starts from the clock reading of the pass that made the drop.
    EXPECT_EQ(lastDropTime, clockNanos);
}

TEST_F(HotKeyTest, OneKeyAloneDoesNothing) {
    keysDown = {88};  // only the second key: the first is asked, not the second
    pass();
    EXPECT_EQ(keysAsked, (std::vector<std::int32_t>{164}));
    keysDown = {164};
    // keysAsked grows over passes, so it is emptied to show the second pass alone.
    keysAsked.clear();
    pass();
    EXPECT_EQ(keysAsked, (std::vector<std::int32_t>{164, 88}));
    EXPECT_EQ(playerDrops(), 0U);
    EXPECT_EQ(host.countOf(IS_WEAPON_KNIFE), 0U);
}

TEST_F(HotKeyTest, KeyCodesComeFromTheSettings) {
    DropKey1 = 0x11;
    DropKey2 = 0x41;
    keysDown = {164, 88};
    pass();
    EXPECT_EQ(playerDrops(), 0U);
    keysDown = {0x11, 0x41};
    pass();
    // The count covers both passes. The first gave none, so this one drop belongs to the new keys.
    EXPECT_EQ(playerDrops(), 1U);
}

TEST_F(HotKeyTest, HeldKeysDropAtMostOncePer200Ms) {
    keysDown = {164, 88};
    // Frames at 0, 100, 199.999, 200, 350 and 400 ms after the first drop.
    pass();
    pass(100);
    clockNanos += 99'999'999;
    runFramePass();
    pass(0);
    clockNanos += 1;  // exactly 200 ms since the first drop
    runFramePass();
    pass(150);
    pass(50);
    // The drops fall at 0, 200 and 400 ms. The pass at 350 ms is only 150 ms after the second
    // drop, which shows that the cooldown runs from the latest drop and not from the first.
    EXPECT_EQ(playerDrops(), 3U);
}

TEST_F(HotKeyTest, ForbiddingPredicateBlocksWithoutStartingTheCooldown) {
    keysDown = {164, 88};
    game.set(IS_WEAPON_KNIFE, 1);
    const std::int64_t before = lastDropTime;
    pass();
    pass(16);
    EXPECT_EQ(playerDrops(), 0U);
    // Two questions only 16 ms apart prove that a refusal starts no cooldown, since a running one
    // would stop the pass before the predicate.
    EXPECT_EQ(host.countOf(IS_WEAPON_KNIFE), 2U);
    EXPECT_EQ(lastDropTime, before);
    game.set(IS_WEAPON_KNIFE, 0);
    pass(16);
    EXPECT_EQ(playerDrops(), 1U);
}

TEST_F(HotKeyTest, IdleForTheFirst200MsAfterLoad) {
    lastDropTime = clockNanos;  // the module has just been loaded
    keysDown = {164, 88};
    pass(199);
    EXPECT_EQ(playerDrops(), 0U);
    // The time test comes before the weapon test, so during the cooldown the game is not asked
    // about the weapon at all.
    EXPECT_EQ(host.countOf(IS_WEAPON_KNIFE), 0U);
    pass(1);
    EXPECT_EQ(playerDrops(), 1U);
}

TEST_F(HotKeyTest, PlayerWeaponSlotKeepsTheLastHashWritten) {
    keysDown = {164, 88};
    pass();
    game.setOut(GET_CURRENT_PED_WEAPON, kPlayer, 0xBBBB0002);
    // 300 ms is past the cooldown; any step under 200 ms would leave the predicate unasked and the
    // new hash unseen.
    pass(300);
    const std::vector<Call> asked = host.callsOf(IS_WEAPON_KNIFE);
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[1].words[0], 0xBBBB0002U);
}

// Every setting changes what the plug-in asks of the game. A new setting
// needs a row here; the table of settings is checked against this one.
class SettingEffectTest;

struct SettingEffect {
    const char* setting;  // its name in kSettingSpecs
    // Sets the setting to a value other than its built-in one and shows the
    // calls following it.
    void (*shows)(SettingEffectTest& test);
};

// GoogleTest finds this by argument lookup and uses it in messages; without it a row would be
// printed as raw bytes.
void PrintTo(const SettingEffect& row, std::ostream* out) {
    *out << row.setting;
}

// The helpers are public because the table's lambdas are not members of the fixture and could not
// reach protected ones.
class SettingEffectTest : public HotKeyTest, public ::testing::WithParamInterface<SettingEffect> {
  public:
    // The bounds a new armed ped's supply is drawn between.
    std::vector<std::uint64_t> supplyBounds() {
        game.armPed(kPed, kWeapon);
        game.setItems(1, {kPed});
        pass();
        const std::vector<Call> draws = host.callsOf(GET_RANDOM_INT_IN_RANGE);
        // No draw, or more than one, gives an empty list, which matches no expected pair of bounds
        // and so fails the caller's comparison.
        return draws.size() == 1 ? draws[0].words : std::vector<std::uint64_t>{};
    }
    // The player's drops in a pass with these keys down, long after the last.
    std::size_t dropsWith(const std::set<std::int32_t>& keys) {
        keysDown = keys;
        keysAsked.clear();
        // Rows call this twice, so the record is emptied to count the drops of this pass alone.
        host.clear();
        pass(1000);
        return playerDrops();
    }
    static const std::vector<std::int32_t>& keysPolled() { return keysAsked; }
};

const SettingEffect kSettingEffects[] = {
    {.setting = "AmmoMin",
     .shows =
         [](SettingEffectTest& test) {
             AmmoMin = 3;
             EXPECT_EQ(test.supplyBounds(), (std::vector<std::uint64_t>{3, w(AmmoMax)}));
         }},
    {.setting = "AmmoMax",
     .shows =
         [](SettingEffectTest& test) {
             AmmoMax = 77;
             EXPECT_EQ(test.supplyBounds(), (std::vector<std::uint64_t>{w(AmmoMin), 77}));
         }},
    {.setting = "DropKey1",
     .shows =
         [](SettingEffectTest& test) {
             DropKey1 = 0x11;  // Ctrl
             // The old first key is down with the right second key. Only 0x11 is polled, as the
             // second key is not asked for once the first is up.
             EXPECT_EQ(test.dropsWith({164, DropKey2}), 0U);
             EXPECT_EQ(test.keysPolled(), std::vector<std::int32_t>{0x11});
             EXPECT_EQ(test.dropsWith({0x11, DropKey2}), 1U);
         }},
    {.setting = "DropKey2",
     .shows =
         [](SettingEffectTest& test) {
             DropKey2 = 0x41;  // A
             // Here the first key is down, so both are polled, and it is the second that fails.
             EXPECT_EQ(test.dropsWith({DropKey1, 88}), 0U);
             EXPECT_EQ(test.keysPolled(), (std::vector<std::int32_t>{DropKey1, 0x41}));
             EXPECT_EQ(test.dropsWith({DropKey1, 0x41}), 1U);
         }},
};

TEST(SettingEffectTable, HasOneRowForEachSettingAndNoOther) {
    for (const SettingSpec& spec : kSettingSpecs) {
        // Names are compared as string_view because == on two C strings would compare their
        // addresses.
        const auto rows = std::count_if(std::begin(kSettingEffects), std::end(kSettingEffects),
                                        [&spec](const SettingEffect& row) {
                                            return std::string_view(row.setting) == spec.name;
                                        });
        EXPECT_NE(rows, 0) << "no effect row for " << spec.name << " in " << __FILE__;
        EXPECT_LE(rows, 1) << "more than one effect row for " << spec.name;
    }
    for (const SettingEffect& row : kSettingEffects) {
        EXPECT_TRUE(std::any_of(
            kSettingSpecs.begin(), kSettingSpecs.end(),
            [&row](const SettingSpec& spec) { return std::string_view(row.setting) == spec.name; }))
            << "the effect row for " << row.setting << " names no setting of kSettingSpecs";
    }
}

TEST_P(SettingEffectTest, ChangesTheCalls) {
    const auto spec = std::find_if(
        kSettingSpecs.begin(), kSettingSpecs.end(),
        [](const SettingSpec& s) { return std::string_view(s.name) == GetParam().setting; });
    // Must stop the test, since the end iterator would give an index one past the table below.
    ASSERT_TRUE(spec != kSettingSpecs.end()) << GetParam().setting << " is no setting";
    // settingValues() runs parallel to kSettingSpecs, so the spec's position picks the variable.
    // It is bound by reference before the row runs, and therefore shows the changed value
    // afterwards.
    const std::int32_t& value =
        *settingValues()[static_cast<std::size_t>(spec - kSettingSpecs.begin())];
    GetParam().shows(*this);
    // A row that kept the built-in value could pass its call checks without showing that the
    // setting matters.
    EXPECT_NE(value, spec->builtIn)
        << "the row must set " << spec->name << " to a value other than its built-in one";
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingEffectTest, ::testing::ValuesIn(kSettingEffects),
                         [](const ::testing::TestParamInfo<SettingEffect>& param) {
                             // GoogleTest needs unique test names made of letters, digits and
                             // underscores, so setting names have to keep to that.
                             return std::string(param.param.setting);
                         });

}  // namespace
}  // namespace flintcache_test
