#include <algorithm>

#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "settings/settings.h"
#include "testhost/natives.h"
#include "tests/host_fixture.h"

namespace flintcache_test {
namespace {

using namespace natives;

using testhost::HostEvent;

constexpr std::int32_t kPlayer = 7;
constexpr std::int32_t kItemSet = 0x55;
constexpr std::int32_t kPed = 101;
constexpr std::uint32_t kWeapon = 0x12345678;  // not a listed weapon

class FrameLoopTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        game.set(kPlayerPed, kPlayer);
        game.setVector(kPosition, 10.0F, -20.0F, 30.5F);
        game.set(kNewItemSet, kItemSet);
        game.setOut(natives::kWeaponQuery, kPlayer, 0xAAAA0001);
        game.setItems(0, {});
    }

    void armPed(std::int32_t ped, std::uint32_t weapon) {
        for (const std::uint64_t hash : {kValid1, kValid2, kValid3}) {
            game.setFor(hash, w(ped), 1);
        }
        game.setFor(natives::kWeaponQuery, w(ped), 1);
        game.setOut(natives::kWeaponQuery, w(ped), weapon);
    }

    // The calls a pass makes for a ped it accepts, from the weapon query of
    // the loop to the identifier call, leaving out processPed's own calls.
    static bool isLoopCall(const Call& call) {
        static const std::set<std::uint64_t> loopHashes = {0x3B390A939AF0B5FC,
                                                           0x710311ADF0E20730,
                                                           0x0CEDB728A1083FA7,
                                                           0xBAF20C5432058024,
                                                           kIdentifier,
                                                           kValid1,
                                                           kValid2,
                                                           kValid3,
                                                           0x275A2E2C0FAB7612,
                                                           0xEE04C0AFD4EFAF0E};
        return loopHashes.count(call.hash) != 0;
    }
};

TEST_F(FrameLoopTest, EmptyAreaStillReleasesTheSetAndWaits) {
    for (const std::int32_t count : {0, -1, -2147483647 - 1}) {
        clearCalls();
        game.setItems(count, {});
        runFramePass();
        const std::vector<Call> expected = {
            {kPlayerPed, {}},
            {kPosition, {w(kPlayer), 1, 0}},
            {natives::kWeaponQuery, {w(kPlayer), kAny, 1, 0, 0}},
            {kNewItemSet, {1}},
            {natives::kAreaQuery, {0x41200000, 0xC1A00000, 0x41F40000, 0x43480000, w(kItemSet), 1}},
            {kReleaseItemSet, {w(kItemSet)}},
        };
        EXPECT_EQ(calls(), expected) << "count " << count;
        ASSERT_FALSE(host.events.empty());
        EXPECT_EQ(host.events.back().kind, HostEvent::Kind::Wait);
        EXPECT_EQ(host.events.back().waitMs, 0U);
    }
}

TEST_F(FrameLoopTest, AcceptedPedIsPreparedHandedOnAndIdentified) {
    armPed(kPed, kWeapon);
    game.setItems(1, {kPed});
    game.setFor(0x3B390A939AF0B5FC, w(kPed), 0xFFFFFF01);  // handed on as is
    game.setFor(kPedFlag, w(kPed), 1);
    AmmoMin = 40;  // above AmmoMax: passed on unchanged
    AmmoMax = -3;
    runFramePass();

    std::vector<Call> loopCalls;
    for (const Call& call : calls()) {
        if (isLoopCall(call)) {
            loopCalls.push_back(call);
        }
    }
    const std::vector<Call> expected = {
        {0x275A2E2C0FAB7612, {0, w(kItemSet)}},
        {0xEE04C0AFD4EFAF0E, {testhost::itemHandle(0)}},
        {kValid1, {w(kPed)}},
        {kValid2, {w(kPed)}},
        {kValid3, {w(kPed)}},
        {0x3B390A939AF0B5FC, {w(kPed), 0}},
        {0x710311ADF0E20730, {0xFFFFFF01}},
        {0x3B390A939AF0B5FC, {w(kPed), 0}},
        {0x0CEDB728A1083FA7, {0xFFFFFF01, 1}},
        {0xBAF20C5432058024, {w(kPed), 0, 0}},
        {kIdentifier, {w(kPed), 515, 1}},
    };
    EXPECT_EQ(loopCalls, expected);
    // processPed ran between the preparation and the identifier call, with
    // the settings as they stand.
    const std::vector<Call> amount = callsOf(kAmount);
    ASSERT_EQ(amount.size(), 1U);
    EXPECT_EQ(amount[0].words, (std::vector<std::uint64_t>{w(40), w(-3)}));
    EXPECT_TRUE(PedLedger[kPed][kWeapon].flagAtGrant);
    EXPECT_EQ(calls()[calls().size() - 2].hash, kIdentifier);
    EXPECT_EQ(calls().back().hash, kReleaseItemSet);
}

TEST_F(FrameLoopTest, FailingValidityTestEndsThePedThere) {
    const std::vector<std::uint64_t> tests = {kValid1, kValid2, kValid3};
    for (std::size_t failing = 0; failing < tests.size(); ++failing) {
        clearCalls();
        armPed(kPed, kWeapon);
        game.setFor(tests[failing], w(kPed), 0);
        game.setItems(1, {kPed});
        runFramePass();
        std::vector<std::uint64_t> asked;
        for (const Call& call : calls()) {
            if (!call.words.empty() && call.words[0] == w(kPed)) {
                asked.push_back(call.hash);
            }
        }
        const std::vector<std::uint64_t> expected(tests.begin(),
                                                  tests.begin() + static_cast<long>(failing) + 1);
        EXPECT_EQ(asked, expected) << "failing test " << failing;
        EXPECT_EQ(PedLedger.size(), 0U);
    }
}

TEST_F(FrameLoopTest, PlayerAndUnarmedPedsAreSkippedAfterTheirChecks) {
    armPed(kPlayer, 0xAAAA0001);
    armPed(kPed, kWeapon);
    game.setFor(natives::kWeaponQuery, w(kPed), 0);  // unarmed
    game.setItems(2, {kPlayer, kPed});
    runFramePass();
    std::vector<Call> perPed;
    for (const Call& call : calls()) {
        if (!call.words.empty() && (call.words[0] == w(kPlayer) || call.words[0] == w(kPed)) &&
            call.hash != kPosition) {
            perPed.push_back(call);
        }
    }
    const std::vector<Call> expected = {
        {natives::kWeaponQuery, {w(kPlayer), kAny, 1, 0, 0}},  // the pass's own query
        {kValid1, {w(kPlayer)}},
        {kValid2, {w(kPlayer)}},
        {kValid3, {w(kPlayer)}},
        {kValid1, {w(kPed)}},
        {kValid2, {w(kPed)}},
        {kValid3, {w(kPed)}},
        {natives::kWeaponQuery, {w(kPed), kAny, 1, 0, 0}},
    };
    EXPECT_EQ(perPed, expected);
    EXPECT_EQ(PedLedger.size(), 0U);
    EXPECT_EQ(countOf(kIdentifier), 0U);
}

TEST_F(FrameLoopTest, PedListedTwiceIsHandledTwiceInOnePass) {
    armPed(kPed, kWeapon);
    game.setItems(2, {kPed, kPed});
    game.setFor(kPedFlag, w(kPed), 1);
    game.set(kAmount, 25);
    runFramePass();
    EXPECT_EQ(countOf(kIdentifier), 2U);
    // The first hand-over grants; the second finds the grant and goes on to
    // the ammunition test.
    EXPECT_EQ(countOf(0xDCD2A934D65CB497), 1U);
    EXPECT_EQ(countOf(0x39D22031557946C1), 1U);
}

class HotKeyTest : public FrameLoopTest {
  protected:
    void SetUp() override {
        FrameLoopTest::SetUp();
        lastDropTime = clockNanos - 1'000'000'000;
    }
    std::size_t playerDrops() const {
        std::size_t drops = 0;
        for (const Call& call : callsOf(kDropCall)) {
            EXPECT_EQ(call.words, (std::vector<std::uint64_t>{w(kPlayer), 1, 0, 1, 1}));
            ++drops;
        }
        return drops;
    }
    void pass(std::int64_t advanceMs = 0) {
        clockNanos += advanceMs * 1'000'000;
        runFramePass();
    }
};

TEST_F(HotKeyTest, BothKeysDropThePlayersWeaponWithThePlayersHash) {
    keysDown = {164, 88};
    pass();
    EXPECT_EQ(playerDrops(), 1U);
    const std::vector<Call> asked = callsOf(kDropForbidden);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].words, (std::vector<std::uint64_t>{0xAAAA0001}));
    EXPECT_EQ(lastDropTime, clockNanos);
}

TEST_F(HotKeyTest, OneKeyAloneDoesNothing) {
    keysDown = {88};  // only the second key: the first is asked, not the second
    pass();
    EXPECT_EQ(keysAsked, (std::vector<std::int32_t>{164}));
    keysDown = {164};
    keysAsked.clear();
    pass();
    EXPECT_EQ(keysAsked, (std::vector<std::int32_t>{164, 88}));
    EXPECT_EQ(playerDrops(), 0U);
    EXPECT_EQ(countOf(kDropForbidden), 0U);
}

TEST_F(HotKeyTest, KeyCodesComeFromTheSettings) {
    DropKey1 = 0x11;
    DropKey2 = 0x41;
    keysDown = {164, 88};
    pass();
    EXPECT_EQ(playerDrops(), 0U);
    keysDown = {0x11, 0x41};
    pass();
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
    EXPECT_EQ(playerDrops(), 3U);
}

TEST_F(HotKeyTest, ForbiddingPredicateBlocksWithoutStartingTheCooldown) {
    keysDown = {164, 88};
    game.set(kDropForbidden, 1);
    const std::int64_t before = lastDropTime;
    pass();
    pass(16);
    EXPECT_EQ(playerDrops(), 0U);
    EXPECT_EQ(countOf(kDropForbidden), 2U);
    EXPECT_EQ(lastDropTime, before);
    game.set(kDropForbidden, 0);
    pass(16);
    EXPECT_EQ(playerDrops(), 1U);
}

TEST_F(HotKeyTest, IdleForTheFirst200MsAfterLoad) {
    lastDropTime = clockNanos;  // the module has just been loaded
    keysDown = {164, 88};
    pass(199);
    EXPECT_EQ(playerDrops(), 0U);
    EXPECT_EQ(countOf(kDropForbidden), 0U);
    pass(1);
    EXPECT_EQ(playerDrops(), 1U);
}

TEST_F(HotKeyTest, PlayerWeaponSlotKeepsTheLastHashWritten) {
    keysDown = {164, 88};
    pass();
    game.setOut(natives::kWeaponQuery, kPlayer, 0xBBBB0002);
    pass(300);
    const std::vector<Call> asked = callsOf(kDropForbidden);
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[1].words[0], 0xBBBB0002U);
}

}  // namespace
}  // namespace flintcache_test
