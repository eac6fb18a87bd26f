#include <bit>
#include <cmath>
#include <limits>

#include "peds/kind_step.h"
#include "peds/ped_ledger.h"
#include "peds/process_ped.h"
#include "testhost/natives.h"
#include "tests/host_fixture.h"

namespace flintcache_test {
namespace {

using namespace natives;

constexpr std::int32_t kPed = 200;
constexpr std::uint32_t kUnlisted = 0x12345678;
constexpr std::uint32_t kListed = 0xA6FE9435;
constexpr std::uint32_t kAmmoType = 0xAB12;
constexpr std::uint32_t kKindValue = 0x77;
constexpr std::uint32_t kKind = 0x1111;
constexpr std::uint32_t kDoubledKind = 0xEA0BCD20;
constexpr std::uint32_t kThrownGroup = 0x7001;
constexpr std::uint32_t kMeleeGroup = 0x7002;

class ProcessPedTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        holdWeapon(kUnlisted);
        game.setFor(kRatioNumerator, w(kPed), 1);
        game.setFor(kRatioDenominator, w(kPed), 1);
        game.set(kAmmoTypeOf, kAmmoType);
        setKind(kKind);
        game.set(kAmount, 20);
        game.set(kAmmoTest, 1);
        game.setGroupHash("group_thrown", kThrownGroup);
        game.setGroupHash("group_melee", kMeleeGroup);
    }

    void holdWeapon(std::uint32_t weapon) {
        game.setFor(natives::kWeaponQuery, w(kPed), 1);
        game.setOut(natives::kWeaponQuery, w(kPed), weapon);
    }
    void setKind(std::uint32_t kindKey) {
        game.setFor(kKindOf, w(kPed), kKindValue);
        game.setFor(kKindKeyOf, kKindValue, kindKey);
    }
    void setRatio(std::int32_t n, std::int32_t m) {
        game.setFor(kRatioNumerator, w(kPed), w(n));
        game.setFor(kRatioDenominator, w(kPed), w(m));
    }
    // Drives the pair (ped, weapon) past its first grant, then forgets the calls.
    void grantFirst(bool pedFlag) {
        processPed(kPed, 10, 30, pedFlag);
        clearCalls();
    }

    // The calls after the kind step's closing pair: the grant or follow-up.
    std::vector<Call> afterKindStep() const {
        const std::vector<Call> all = calls();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].hash == kClose) {
                return {all.begin() + static_cast<long>(i) + 1, all.end()};
            }
        }
        ADD_FAILURE() << "no kind step in the calls";
        return {};
    }
    std::vector<Call> burstCalls() const {
        std::vector<Call> out;
        for (const Call& call : calls()) {
            if (call.hash == kBurstPrelude || call.hash == kDropCall) {
                out.push_back(call);
            }
        }
        return out;
    }
};

std::vector<Call> burst(bool counting) {
    std::vector<Call> out = {{kBurstPrelude, {w(kPed), 1}}};
    for (std::int32_t i = 0; i < 14; ++i) {
        out.push_back({kDropCall, {w(kPed), 1, w(counting ? i : 0), 1, 1}});
    }
    return out;
}

std::vector<Call> joined(std::vector<Call> a, const std::vector<Call>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ProcessPedTest, FirstCallMakesEveryQueryThenTheGrant) {
    processPed(kPed, 10, 30, true);
    const std::vector<Call> expected = {
        {natives::kWeaponQuery, {w(kPed), kAny, 1, 0, 0}},
        {kRatioNumerator, {w(kPed)}},
        {kRatioDenominator, {w(kPed), 1}},
        {kAmmoTypeOf, {kUnlisted}},
        {kPair1, {w(kPed)}},
        {kMeasure, {w(kPed)}},
        {kRatioTerm1, {w(kPed)}},
        {kRatioTerm2, {w(kPed)}},
        {kRatioTerm3, {w(kPed)}},
        {kDirectTerm1, {w(kPed), 1}},
        {kDirectTerm2, {w(kPed)}},
        {natives::kCodeQuery, {w(kPed), kAny}},
        // the kind step
        {natives::kWeaponQuery, {w(kPed), kAny, 1, 0, 0}},
        {kKindOf, {w(kPed)}},
        {kKindKeyOf, {kKindValue}},
        {kKindTest1, {kUnlisted}},
        {kEquip, {w(kPed), 0, 0}},
        {kClose, {w(kPed), 0}},
        // the first grant
        {kKindOf, {w(kPed)}},
        {kKindKeyOf, {kKindValue}},
        {kAmount, {10, 30}},
        {kGrantAmmoType, {w(kPed), kAmmoType, 999, 0xA07362E6}},
        {kGrantWeaponAmmo, {w(kPed), kUnlisted, 20}},
        {kAddAmmo, {w(kPed), kAmmoType, 20}},
        {kEquip, {w(kPed), 0, kUnlisted}},
        {kClose, {w(kPed), 0}},
    };
    EXPECT_EQ(calls(), expected);
    const LedgerEntry& entry = PedLedger[kPed][kUnlisted];
    EXPECT_TRUE(entry.granted);
    EXPECT_TRUE(entry.flagAtGrant);
    EXPECT_FALSE(entry.refilled);
    EXPECT_EQ(entry.grantedAmount, 20);
}

TEST_F(ProcessPedTest, UnarmedPedCostsOneQueryAndNoEntry) {
    game.setFor(natives::kWeaponQuery, w(kPed), 0);
    processPed(kPed, 10, 30, true);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].hash, natives::kWeaponQuery);
    EXPECT_EQ(PedLedger.size(), 0U);
}

TEST_F(ProcessPedTest, FirstGrantAmountIsScaledAndSaturated) {
    struct Case {
        std::uint32_t weapon;
        std::uint32_t kind;
        std::int32_t native;
        std::int32_t granted;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {kUnlisted, kKind, 20, 20},
        {kListed, kKind, 20, 120},
        {kUnlisted, kDoubledKind, 20, 40},
        {kListed, kDoubledKind, 20, 240},
        {kListed, kDoubledKind, -7, -84},
        {kListed, kDoubledKind, 178956970, 2147483640},  // x12 still fits
        {kListed, kDoubledKind, 178956971, kMax},        // would wrap negative
        {kListed, kKind, kMax, kMax},
        {kUnlisted, kDoubledKind, kMin, kMin},
        {kListed, kDoubledKind, -200000000, kMin},
    };
    for (const Case& c : cases) {
        PedLedger.clear();
        clearCalls();
        holdWeapon(c.weapon);
        setKind(c.kind);
        game.set(kAmount, w(c.native));
        processPed(kPed, 10, 30, false);
        const std::vector<Call> grant = afterKindStep();
        const std::vector<Call> expected = {
            {kKindOf, {w(kPed)}},
            {kKindKeyOf, {kKindValue}},
            {kAmount, {10, 30}},
            {kGrantAmmoType, {w(kPed), kAmmoType, 999, 0xA07362E6}},
            {kGrantWeaponAmmo, {w(kPed), c.weapon, w(c.granted)}},
            {kAddAmmo, {w(kPed), kAmmoType, w(c.granted)}},
            {kEquip, {w(kPed), 0, c.weapon}},
            {kClose, {w(kPed), 0}},
        };
        EXPECT_EQ(grant, expected)
            << std::hex << c.weapon << " " << c.kind << std::dec << " " << c.native;
        EXPECT_EQ(PedLedger[kPed][c.weapon].grantedAmount, c.granted);
    }
}

TEST_F(ProcessPedTest, AmountBoundsReachTheNativeUnchangedAndInOrder) {
    processPed(kPed, 40, -20, false);
    ASSERT_EQ(countOf(kAmount), 1U);
    EXPECT_EQ(callsOf(kAmount)[0].words, (std::vector<std::uint64_t>{40, w(-20)}));
}

TEST_F(ProcessPedTest, RefillHappensOnceUnscaledWhenBothFlagsHold) {
    struct Case {
        bool flagAtGrant;
        bool pedFlagNow;
        bool refills;
    };
    const Case cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        PedLedger.clear();
        holdWeapon(kListed);  // a scaled weapon on a doubled kind: the refill is not scaled
        setKind(kDoubledKind);
        game.set(kAmmoTest, 1);
        game.set(kAmount, 20);
        grantFirst(c.flagAtGrant);
        game.set(kAmmoTest, 0);
        game.set(kAmount, 33);
        game.setFor(kPedFlag, w(kPed), 1);  // the refill comes first when due
        processPed(kPed, 10, 30, c.pedFlagNow);
        const std::vector<Call> followUp = afterKindStep();
        const LedgerEntry& entry = PedLedger[kPed][kListed];
        if (c.refills) {
            const std::vector<Call> expected = {
                {kAmmoTest, {w(kPed), kAmmoType}},
                {kAmount, {10, 30}},
                {kAddAmmo, {w(kPed), kAmmoType, 33}},
                {kEquip, {w(kPed), 0, kListed}},
                {kClose, {w(kPed), 0}},
            };
            EXPECT_EQ(followUp, expected);
            EXPECT_TRUE(entry.refilled);
            EXPECT_EQ(entry.grantedAmount, 33);
            // Never a second time.
            clearCalls();
            processPed(kPed, 10, 30, true);
            EXPECT_EQ(countOf(kAmount), 0U);
            EXPECT_EQ(countOf(kFallbackStep), 1U);
        } else {
            EXPECT_EQ(countOf(kAmount), 0U) << c.flagAtGrant << c.pedFlagNow;
            EXPECT_FALSE(entry.refilled);
            EXPECT_EQ(entry.grantedAmount, 240);
        }
    }
}

TEST_F(ProcessPedTest, AmmunitionLeftMeansNothingAfterTheTest) {
    grantFirst(true);
    processPed(kPed, 10, 30, true);
    const std::vector<Call> expected = {{kAmmoTest, {w(kPed), kAmmoType}}};
    EXPECT_EQ(afterKindStep(), expected);
}

TEST_F(ProcessPedTest, FallbackWhenPedFlagNativeAnswers) {
    grantFirst(false);
    game.set(kAmmoTest, 0);
    game.setFor(kPedFlag, w(kPed), 1);
    for (int call = 0; call < 2; ++call) {
        clearCalls();
        processPed(kPed, 10, 30, true);
        const std::vector<Call> expected = {
            {kAmmoTest, {w(kPed), kAmmoType}},
            {kPedFlag, {w(kPed)}},
            {kFallbackStep, {w(kPed), 0, 1, 0, 0}},
        };
        EXPECT_EQ(afterKindStep(), expected) << "call " << call;
    }
}

TEST_F(ProcessPedTest, UnlistedFallbackDropsAndHandsOverTheFirstGroupWeapon) {
    struct Case {
        std::uint32_t g;
        std::uint32_t thrown;
        std::uint32_t melee;
        std::vector<Call> tail;  // after the weapon test
    };
    const std::vector<Call> lookThrown = {
        {natives::kGroupNameHash, {kAny}},
        {kGroupWeapon, {w(kPed), kThrownGroup, 0, 1}},
    };
    const std::vector<Call> lookMelee = {
        {natives::kGroupNameHash, {kAny}},
        {kGroupWeapon, {w(kPed), kMeleeGroup, 0, 1}},
    };
    const Call drop = {kDropCall, {w(kPed), 1, 0, 1, 1}};
    const std::vector<Case> cases = {
        {0, 0x51, 0x52, {}},
        {1, 0, 0, joined(joined({drop}, lookThrown), lookMelee)},
        {1, 0x51, 0x52,
         joined(joined({drop}, lookThrown), {{kGiveWeapon, {w(kPed), 0x51, 1, 0, 0, 0}}})},
        {1, 0, 0x52,
         joined(joined(joined({drop}, lookThrown), lookMelee),
                {{kGiveWeapon, {w(kPed), 0x52, 1, 0, 0, 0}}})},
    };
    for (const Case& c : cases) {
        PedLedger.clear();
        game.set(kAmmoTest, 1);
        grantFirst(false);
        game.set(kAmmoTest, 0);
        game.setFor(kWeaponTest, kUnlisted, c.g);
        game.setFor(kGroupWeapon, w(kPed), 0);
        game.set(kGroupWeapon, 0);
        game.answerGroupWeapon(kPed, kThrownGroup, c.thrown);
        game.answerGroupWeapon(kPed, kMeleeGroup, c.melee);
        processPed(kPed, 10, 30, false);
        const std::vector<Call> expected = joined(
            {
                {kAmmoTest, {w(kPed), kAmmoType}},
                {kPedFlag, {w(kPed)}},
                {kWeaponTest, {kUnlisted}},
            },
            c.tail);
        EXPECT_EQ(afterKindStep(), expected) << c.g << " " << c.thrown << " " << c.melee;
    }
}

TEST_F(ProcessPedTest, ListedFallbackHandsOverBothGroupWeaponsEvenWhenNone) {
    holdWeapon(kListed);
    grantFirst(false);
    game.set(kAmmoTest, 0);
    game.answerGroupWeapon(kPed, kThrownGroup, 0);
    game.answerGroupWeapon(kPed, kMeleeGroup, 0x52);
    for (const std::uint32_t g : {0U, 1U}) {
        clearCalls();
        game.setFor(kWeaponTest, kListed, g);
        processPed(kPed, 10, 30, false);
        const std::vector<Call> expected = {
            {kAmmoTest, {w(kPed), kAmmoType}},
            {kPedFlag, {w(kPed)}},
            {kWeaponTest, {kListed}},
            {kFallbackStep, {w(kPed), 0, 1, 0, 0}},
            {natives::kGroupNameHash, {kAny}},
            {kGroupWeapon, {w(kPed), kThrownGroup, 0, 1}},
            {kGiveWeapon, {w(kPed), 0, 1, 0, 0, 0}},
            {natives::kGroupNameHash, {kAny}},
            {kGroupWeapon, {w(kPed), kMeleeGroup, 0, 1}},
            {kGiveWeapon, {w(kPed), 0x52, 1, 0, 0, 0}},
        };
        EXPECT_EQ(afterKindStep(), expected) << "g " << g;
    }
}

TEST_F(ProcessPedTest, GroupNamesAreHashedFromTheirText) {
    std::vector<std::string> names;
    host.responder = [this, &names](std::uint64_t hash, const std::vector<std::uint64_t>& words,
                                    testhost::ResultWords& result) {
        if (hash == natives::kGroupNameHash) {
            names.emplace_back(std::bit_cast<const char*>(static_cast<std::uintptr_t>(words[0])));
        }
        game.answer(hash, words, result);
    };
    EXPECT_EQ(groupWeapon(kPed, "group_thrown"), 0U);
    game.answerGroupWeapon(kPed, kMeleeGroup, 0x99);
    EXPECT_EQ(groupWeapon(kPed, "group_melee"), 0x99U);
    EXPECT_EQ(names, (std::vector<std::string>{"group_thrown", "group_melee"}));
}

TEST_F(ProcessPedTest, BurstsFollowTheirConditionsInOrder) {
    struct Case {
        const char* name;
        std::uint64_t ratioTerm;   // 0: none answers
        bool code;                 // the code test answers with a matching code
        std::uint64_t directTerm;  // 0: none answers
        bool pairAndMeasure;
        std::vector<Call> bursts;
    };
    const std::vector<Case> cases = {
        {"none", 0, false, 0, false, {}},
        {"first ratio term", kRatioTerm1, false, 0, false, burst(false)},
        {"third ratio term", kRatioTerm3, false, 0, false, burst(false)},
        {"code", 0, true, 0, false, burst(false)},
        {"direct term", 0, false, kDirectTerm2, false, burst(true)},
        {"pair and measure", 0, false, 0, true, burst(true)},
        {"both", kRatioTerm2, false, kDirectTerm1, false, joined(burst(false), burst(true))},
    };
    for (const Case& c : cases) {
        clearCalls();
        ::testing::ScopedTrace trace(__FILE__, __LINE__, c.name);
        testhost::ScriptedGame& g = game;
        for (const std::uint64_t term : {kRatioTerm1, kRatioTerm2, kRatioTerm3}) {
            g.setFor(term, w(kPed), term == c.ratioTerm ? 1 : 0);
        }
        for (const std::uint64_t term : {kDirectTerm1, kDirectTerm2}) {
            g.setFor(term, w(kPed), term == c.directTerm ? 1 : 0);
        }
        g.setFor(natives::kCodeQuery, w(kPed), c.code ? 1 : 0);
        g.setOut(natives::kCodeQuery, w(kPed), 0xB3F1);
        g.setFor(kPair1, w(kPed), c.pairAndMeasure ? 1 : 0);
        g.setFor(kPair2, w(kPed), c.pairAndMeasure ? 1 : 0);
        g.setFloatFor(kMeasure, w(kPed), c.pairAndMeasure ? 50.5F : 0.0F);
        setRatio(1, 10);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(burstCalls(), c.bursts);
        // The bursts come before the kind step.
        const std::vector<Call> all = calls();
        std::size_t lastBurst = 0;
        std::size_t kindStep = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].hash == kDropCall) {
                lastBurst = i;
            }
            if (all[i].hash == kKindOf && kindStep == 0) {
                kindStep = i;
            }
        }
        EXPECT_LT(lastBurst, kindStep);
    }
}

TEST_F(ProcessPedTest, RatioGateAt0Point3) {
    struct Case {
        std::int32_t n;
        std::int32_t m;
        bool burst;
    };
    const Case cases[] = {
        {3, 10, false},   // the float nearest 0.3 is not below the double 0.3
        {29, 100, true},  // 0.29
        {1, 0, false},    // +infinity
        {0, 0, true},     // NaN
        {-1, 0, true},    // -infinity
        {-5, 10, true},   // any negative ratio
        {2147483647, -2147483647 - 1, true},
        {1, 1, false},
    };
    game.setFor(kRatioTerm1, w(kPed), 1);
    for (const Case& c : cases) {
        clearCalls();
        setRatio(c.n, c.m);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(countOf(kDropCall), c.burst ? 14U : 0U) << c.n << "/" << c.m;
    }
}

TEST_F(ProcessPedTest, MeasureMustExceed50) {
    struct Case {
        float measure;
        bool pair;
        bool asksDirectTerms;
    };
    const Case cases[] = {
        {50.0F, true, true},     {std::nanf(""), true, true}, {50.000004F, true, false},
        {INFINITY, true, false}, {1000.0F, false, true},  // the pair does not hold
    };
    for (const Case& c : cases) {
        clearCalls();
        game.setFor(kPair1, w(kPed), c.pair ? 1 : 0);
        game.setFor(kPair2, w(kPed), 1);
        game.setFloatFor(kMeasure, w(kPed), c.measure);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(countOf(kDirectTerm1), c.asksDirectTerms ? 1U : 0U) << c.measure;
        EXPECT_EQ(countOf(kDropCall), c.asksDirectTerms ? 0U : 14U) << c.measure;
        EXPECT_EQ(countOf(kPair2), c.pair ? 1U : 0U);
    }
}

TEST_F(ProcessPedTest, ListedWeaponSkipsTheConditionsAndNeverBursts) {
    holdWeapon(kListed);
    for (const std::uint64_t term :
         {kRatioTerm1, kRatioTerm2, kRatioTerm3, kDirectTerm1, kDirectTerm2}) {
        game.setFor(term, w(kPed), 1);
    }
    game.setFor(natives::kCodeQuery, w(kPed), 1);
    game.setOut(natives::kCodeQuery, w(kPed), 0x590E);
    game.setFor(kPair1, w(kPed), 1);
    game.setFor(kPair2, w(kPed), 1);
    game.setFloatFor(kMeasure, w(kPed), 99.0F);
    setRatio(0, 1);
    processPed(kPed, 10, 30, false);
    for (const std::uint64_t term :
         {kRatioTerm1, kRatioTerm2, kRatioTerm3, kDirectTerm1, kDirectTerm2, kDropCall}) {
        EXPECT_EQ(countOf(term), 0U) << testhost::hashName(term);
    }
    for (const std::uint64_t asked : {kRatioNumerator, kRatioDenominator, kAmmoTypeOf, kPair1,
                                      kPair2, kMeasure, natives::kCodeQuery}) {
        EXPECT_EQ(countOf(asked), 1U) << testhost::hashName(asked);
    }
}

TEST_F(ProcessPedTest, CodeTestCountsOnlyWhenItAnswers) {
    setRatio(0, 1);
    struct Case {
        std::uint32_t answer;
        std::uint32_t code;
        bool burst;
    };
    const Case cases[] = {{0, 0x590E, false}, {1, 0x590E, true},  {1, 0xD3AB, true},
                          {1, 0xB3F1, true},  {1, 0x590F, false}, {0xFFFFFFFF, 0xD3AB, true}};
    for (const Case& c : cases) {
        clearCalls();
        game.setFor(natives::kCodeQuery, w(kPed), c.answer);
        game.setOut(natives::kCodeQuery, w(kPed), c.code);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(countOf(kDropCall), c.burst ? 14U : 0U) << c.answer << " " << c.code;
    }
}

TEST_F(ProcessPedTest, ReusedHandleFindsTheEarlierHoldersEntries) {
    grantFirst(true);
    // Later, another ped gets the same handle and is seen with the same weapon.
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(countOf(kGrantWeaponAmmo), 0U);
    EXPECT_EQ(countOf(kAmmoTest), 1U);
    // With another weapon it gets a grant of its own.
    clearCalls();
    holdWeapon(0x0BADF00D);
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(countOf(kGrantWeaponAmmo), 1U);
    EXPECT_EQ(PedLedger.size(), 3U);  // two weapons and the kind
}

class KindStepTest : public ProcessPedTest {
  protected:
    void passKindTests(bool first, bool second, bool third) {
        game.setFor(kKindTest1, kUnlisted, first ? 1 : 0);
        game.setFor(kKindTest2, kUnlisted, second ? 1 : 0);
        game.setFor(kKindTest3, kUnlisted, third ? 1 : 0);
    }
    // From the kind step's own weapon query (the second one) to its closing pair.
    std::vector<Call> kindStepCalls() const {
        const std::vector<Call> all = calls();
        std::vector<Call> out;
        int queries = 0;
        for (const Call& call : all) {
            queries += call.hash == natives::kWeaponQuery ? 1 : 0;
            if (queries >= 2) {
                out.push_back(call);
                if (call.hash == kClose) {
                    break;
                }
            }
        }
        return out;
    }
};

TEST_F(KindStepTest, StepIsMadeOncePerKindWhenAllThreeTestsPass) {
    passKindTests(true, true, true);
    processPed(kPed, 10, 30, false);
    std::vector<Call> expected = {
        {natives::kWeaponQuery, {w(kPed), kAny, 1, 0, 0}},
        {kKindOf, {w(kPed)}},
        {kKindKeyOf, {kKindValue}},
        {kKindTest1, {kUnlisted}},
        {kKindTest2, {kUnlisted}},
        {kKindTest3, {kUnlisted}},
        {kKindStep1, {w(kPed), 1, 1}},
        {kKindStep2, {w(kPed), kKind}},
        {kEquip, {w(kPed), 0, 0}},
        {kClose, {w(kPed), 0}},
    };
    EXPECT_EQ(kindStepCalls(), expected);
    EXPECT_TRUE(PedLedger[kPed][kKind].kindStepDone);

    clearCalls();
    processPed(kPed, 10, 30, false);
    expected = {
        {natives::kWeaponQuery, {w(kPed), kAny, 1, 0, 0}},
        {kKindOf, {w(kPed)}},
        {kKindKeyOf, {kKindValue}},
        {kEquip, {w(kPed), 0, 0}},
        {kClose, {w(kPed), 0}},
    };
    EXPECT_EQ(kindStepCalls(), expected);

    // Another kind for the same ped gets its own step.
    clearCalls();
    setKind(0x2222);
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(countOf(kKindStep2), 1U);
}

TEST_F(KindStepTest, FailingTestStopsTheChainAndRetriesNextTime) {
    struct Case {
        bool first, second, third;
        std::size_t testsAsked;
    };
    const Case cases[] = {{false, true, true, 1}, {true, false, true, 2}, {true, true, false, 3}};
    for (const Case& c : cases) {
        PedLedger.clear();
        clearCalls();
        passKindTests(c.first, c.second, c.third);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(countOf(kKindTest1) + countOf(kKindTest2) + countOf(kKindTest3), c.testsAsked);
        EXPECT_EQ(countOf(kKindStep1), 0U);
        EXPECT_FALSE(PedLedger[kPed][kKind].kindStepDone);
        const std::vector<Call> step = kindStepCalls();
        ASSERT_GE(step.size(), 2U);
        EXPECT_EQ(step[step.size() - 2], (Call{kEquip, {w(kPed), 0, 0}}));
        EXPECT_EQ(step.back(), (Call{kClose, {w(kPed), 0}}));
    }
    clearCalls();
    passKindTests(true, true, true);
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(countOf(kKindStep1), 1U);
}

TEST_F(KindStepTest, KindKeyEqualToTheWeaponSharesOneEntry) {
    setKind(kUnlisted);
    passKindTests(true, true, true);
    game.set(kAmount, 21);
    processPed(kPed, 10, 30, true);
    const LedgerEntry& shared = PedLedger[kPed][kUnlisted];
    EXPECT_TRUE(shared.kindStepDone);
    EXPECT_TRUE(shared.granted);
    EXPECT_TRUE(shared.flagAtGrant);
    EXPECT_EQ(shared.grantedAmount, 21);
    EXPECT_EQ(PedLedger.size(), 1U);
    // The next call finds both parts done: no step, no grant.
    clearCalls();
    processPed(kPed, 10, 30, true);
    EXPECT_EQ(countOf(kKindTest1), 0U);
    EXPECT_EQ(countOf(kGrantWeaponAmmo), 0U);
}

TEST_F(KindStepTest, WeaponEntryStaysValidWhileTheKindStepAddsEntries) {
    // Fill the ledger to every size around its growth points, so that the
    // kind entry's insertion is the one that makes the containers grow.
    for (std::int32_t filler = 0; filler < 1200; filler += 7) {
        PedLedger.clear();
        for (std::int32_t i = 0; i < filler; ++i) {
            PedLedger[-1 - i][0x1];
        }
        game.set(kAmount, w(filler));
        processPed(kPed, 10, 30, true);
        const LedgerEntry& entry = PedLedger[kPed][kUnlisted];
        ASSERT_TRUE(entry.granted) << filler;
        ASSERT_EQ(entry.grantedAmount, filler);
        ASSERT_FALSE(PedLedger[kPed][kKind].granted);
    }
}

TEST_F(KindStepTest, KindStepClosesBeforeTheGrant) {
    processPed(kPed, 10, 30, false);
    std::vector<Call> closing;
    for (const Call& call : calls()) {
        if (call.hash == kEquip || call.hash == kClose) {
            closing.push_back(call);
        }
    }
    const std::vector<Call> expected = {
        {kEquip, {w(kPed), 0, 0}},
        {kClose, {w(kPed), 0}},
        {kEquip, {w(kPed), 0, kUnlisted}},
        {kClose, {w(kPed), 0}},
    };
    EXPECT_EQ(closing, expected);
}

}  // namespace
}  // namespace flintcache_test
