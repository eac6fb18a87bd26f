/*
 * Runs processPed against a scripted game and checks the exact natives it calls, their words and
 * order, and what it leaves in PedLedger. Each test scripts answers in game, makes one or more
 * calls, then reads the recording in host. A call on an armed ped asks its queries, may send
 * bursts of drops, goes through the kind step, and ends in a first grant or a follow-up on
 * ammunition. PedLedger is global and keyed by ped and then by weapon or kind hash, so what one
 * call stores decides what the next does, and cases that need a first grant clear it.
 */
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "facts/facts.h"
#include "host/natives.h"
#include "peds/kind_step.h"
#include "peds/ped_ledger.h"
#include "peds/process_ped.h"
#include "tests/host_fixture.h"

namespace flintcache_test {
namespace {

using namespace natives;

constexpr std::int32_t kPed = 200;
// The two weapons stand for the two ways processPed treats a weapon: the listed one gets six times
// the native's amount and is not dropped, the unlisted one gets the plain amount and can be
// dropped.
constexpr std::uint32_t kUnlisted = 0x12345678;
constexpr std::uint32_t kListed = 0xA6FE9435;
constexpr std::uint32_t kAmmoType = 0xAB12;
constexpr std::uint32_t kModel = 0x77;
constexpr std::uint32_t kKind = 0x1111;
// A ped of this kind gets twice the amount at its first grant, on top of any factor for the
// weapon.
constexpr std::uint32_t kDoubledKind = 0xEA0BCD20;
// The scripted answers for the two group names. Only their being distinct matters, since the tests
// tell a thrown lookup from a melee one by this word.
constexpr std::uint32_t kThrownGroup = 0x7001;
constexpr std::uint32_t kMeleeGroup = 0x7002;

// Gives each test a ped in a quiet state, so that a test scripts only the answer it is about. The
// helpers below either script answers or cut the recorded calls down to one stage of processPed.
class ProcessPedTest : public HostTest {
  protected:
    // The baseline sets off nothing beyond the grant: health 1 of 1 is above the drop limit, one
    // round left means the weapon is not dry, and the weapon and kind are both unscaled, so the
    // random answer of 20 is granted as 20.
    void SetUp() override {
        HostTest::SetUp();
        holdWeapon(kUnlisted);
        game.setFor(GET_ENTITY_HEALTH, w(kPed), 1);
        game.setFor(GET_ENTITY_MAX_HEALTH, w(kPed), 1);
        game.set(GET_AMMO_TYPE_FOR_WEAPON, kAmmoType);
        setCollection(kKind);
        game.set(GET_RANDOM_INT_IN_RANGE, 20);
        game.set(GET_PED_AMMO_BY_TYPE, 1);
        game.setGroupHash("group_thrown", kThrownGroup);
        game.setGroupHash("group_melee", kMeleeGroup);
    }

    // The native reports in two ways, a yes or no result and the weapon written through a pointer,
    // so both must be scripted. With a result of 0 processPed stops after this one query.
    void holdWeapon(std::uint32_t weapon) {
        game.setFor(GET_CURRENT_PED_WEAPON, w(kPed), 1);
        game.setOut(GET_CURRENT_PED_WEAPON, w(kPed), weapon);
    }
    // The kind is found in two steps, ped to model and model to collection, so the second answer
    // is keyed by the model and not by the ped.
    void setCollection(std::uint32_t collection) {
        game.setFor(GET_ENTITY_MODEL, w(kPed), kModel);
        game.setFor(GET_DEFAULT_PED_WEAPON_COLLECTION, kModel, collection);
    }
    void setHealth(std::int32_t health, std::int32_t maxHealth) {
        game.setFor(GET_ENTITY_HEALTH, w(kPed), w(health));
        game.setFor(GET_ENTITY_MAX_HEALTH, w(kPed), w(maxHealth));
    }
    // Drives the pair (ped, weapon) past its first grant, then forgets the calls.
    void grantFirst(bool pedFlag) {
        // The flag passed here is kept in the entry as flagAtGrant and later decides whether a
        // resupply can be due.
        processPed(kPed, 10, 30, pedFlag);
        // Only the recorded calls are forgotten. The ledger entry stays, which is what makes the
        // next processPed a follow-up and not another grant.
        host.clear();
    }

    // The calls after the kind step's closing pair: the grant or follow-up.
    std::vector<Call> afterKindStep() const {
        const std::vector<Call> all = host.calls();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The grant and the resupply end with this same native, so the search must stop at the
            // first one. Taking the last would leave their calls out of the result.
            if (all[i].hash == SET_PED_INFINITE_AMMO_CLIP) {
                return {all.begin() + static_cast<long>(i) + 1, all.end()};
            }
        }
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns one; this records the failure and lets the empty result go back.
        ADD_FAILURE() << "no kind step in the calls";
        return {};
    }
    // The names the game is asked to hash, in order, while it answers as set.
    void recordGroupNames(std::vector<std::string>& names) {
        // The lambda holds names by reference, so the caller's vector must live as long as the
        // responder can still be called.
        host.responder = [this, &names](std::uint64_t hash, const std::vector<std::uint64_t>& words,
                                        testhost::ResultWords& result) {
            if (hash == GET_HASH_KEY) {
                // The word carries the address of the text. It is copied into a string at once, so
                // the record does not depend on how long the caller keeps that text.
                names.emplace_back(
                    std::bit_cast<const char*>(static_cast<std::uintptr_t>(words[0])));
            }
            game.answer(hash, words, result);
        };
    }
    // Keeps the order of the calls. The single drop of a dry two-handed weapon uses the same
    // native and would show up here too, so the ped must have rounds left when this is used.
    std::vector<Call> burstCalls() const {
        std::vector<Call> out;
        for (const Call& call : host.calls()) {
            if (call.hash == SET_ALLOW_ANY_WEAPON_DROP || call.hash == MAKE_PED_DROP_WEAPON) {
                out.push_back(call);
            }
        }
        return out;
    }
};

// One call that allows drops, then 14 drops. The third word is the only difference between the two
// kinds of burst: it stays 0 for a weapon lost from the hand, and runs from 0 to 13 when the ped
// is down or run down.
std::vector<Call> burst(bool counting) {
    std::vector<Call> out = {{SET_ALLOW_ANY_WEAPON_DROP, {w(kPed), 1}}};
    for (std::int32_t i = 0; i < 14; ++i) {
        out.push_back({MAKE_PED_DROP_WEAPON, {w(kPed), 1, w(counting ? i : 0), 1, 1}});
    }
    return out;
}

// Takes the first list by value and appends to that copy, so shared pieces such as the lookups can
// be reused in several cases.
std::vector<Call> joined(std::vector<Call> a, const std::vector<Call>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ProcessPedTest, FirstSightAsksEveryQueryThenSetsTheSupply) {
    processPed(kPed, 10, 30, true);
    // The vehicle question is answered 0, so its partner about damage by a ped is not asked, while
    // the speed is read regardless. Weapon, model and collection appear twice because the kind
    // step and the grant ask again for themselves. No ammunition query appears, as a first grant
    // does not look at what the ped has.
    const std::vector<Call> expected = {
        {GET_CURRENT_PED_WEAPON, {w(kPed), kAny, 1, 0, 0}},
        {GET_ENTITY_HEALTH, {w(kPed)}},
        {GET_ENTITY_MAX_HEALTH, {w(kPed), 1}},
        {GET_AMMO_TYPE_FOR_WEAPON, {kUnlisted}},
        {HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, {w(kPed)}},
        {GET_ENTITY_SPEED, {w(kPed)}},
        {IS_PED_BEING_DRAGGED, {w(kPed)}},
        {GET_PED_IS_BEING_GRAPPLED, {w(kPed)}},
        {GET_PED_IS_GRAPPLING, {w(kPed)}},
        {IS_PED_DEAD_OR_DYING, {w(kPed), 1}},
        {IS_PED_FATALLY_INJURED, {w(kPed)}},
        {GET_PED_LAST_DAMAGE_BONE, {w(kPed), kAny}},
        // the kind step
        {GET_CURRENT_PED_WEAPON, {w(kPed), kAny, 1, 0, 0}},
        {GET_ENTITY_MODEL, {w(kPed)}},
        {GET_DEFAULT_PED_WEAPON_COLLECTION, {kModel}},
        {IS_WEAPON_A_GUN, {kUnlisted}},
        {SET_PED_INFINITE_AMMO, {w(kPed), 0, 0}},
        {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
        // the first grant
        {GET_ENTITY_MODEL, {w(kPed)}},
        {GET_DEFAULT_PED_WEAPON_COLLECTION, {kModel}},
        {GET_RANDOM_INT_IN_RANGE, {10, 30}},
        {REMOVE_AMMO_FROM_PED_BY_TYPE, {w(kPed), kAmmoType, 999, 0xA07362E6}},
        {SET_AMMO_IN_CLIP, {w(kPed), kUnlisted, 20}},
        {SET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType, 20}},
        {SET_PED_INFINITE_AMMO, {w(kPed), 0, kUnlisted}},
        {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
    };
    EXPECT_EQ(host.calls(), expected);
    const LedgerEntry& entry = PedLedger[kPed][kUnlisted];
    EXPECT_TRUE(entry.granted);
    EXPECT_TRUE(entry.flagAtGrant);
    EXPECT_FALSE(entry.refilled);
    EXPECT_EQ(entry.grantedAmount, 20);
}

// An answer of 0 must end the call before the ledger is touched. The size is checked and not an
// entry, because indexing the ledger would itself add one.
TEST_F(ProcessPedTest, UnarmedPedCostsOneQueryAndNoEntry) {
    game.setFor(GET_CURRENT_PED_WEAPON, w(kPed), 0);
    processPed(kPed, 10, 30, true);
    ASSERT_EQ(host.calls().size(), 1U);
    EXPECT_EQ(host.calls()[0].hash, GET_CURRENT_PED_WEAPON);
    EXPECT_EQ(PedLedger.size(), 0U);
}

// The factors are 6 for the listed weapon and 2 for the doubled kind, so both together give 12.
// 178956970 x 12 is 2147483640, which fits; one more gives 2147483652, five past the largest
// value, and is held at the maximum. Likewise -200000000 x 12 is held at the minimum.
TEST_F(ProcessPedTest, FirstSupplyIsScaledAndSaturated) {
    struct Case {
        std::uint32_t weapon;
        std::uint32_t kind;
        std::int32_t native;
        std::int32_t granted;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {.weapon = kUnlisted, .kind = kKind, .native = 20, .granted = 20},
        {.weapon = kListed, .kind = kKind, .native = 20, .granted = 120},
        {.weapon = kUnlisted, .kind = kDoubledKind, .native = 20, .granted = 40},
        {.weapon = kListed, .kind = kDoubledKind, .native = 20, .granted = 240},
        {.weapon = kListed, .kind = kDoubledKind, .native = -7, .granted = -84},
        {.weapon = kListed,
         .kind = kDoubledKind,
         .native = 178956970,
         .granted = 2147483640},  // x12 still fits
        {.weapon = kListed,
         .kind = kDoubledKind,
         .native = 178956971,
         .granted = kMax},  // would wrap negative
        {.weapon = kListed, .kind = kKind, .native = kMax, .granted = kMax},
        {.weapon = kUnlisted, .kind = kDoubledKind, .native = kMin, .granted = kMin},
        {.weapon = kListed, .kind = kDoubledKind, .native = -200000000, .granted = kMin},
    };
    for (const Case& c : cases) {
        // Every case but the kind and amount may share its ped and weapon with an earlier one,
        // which would then count as already granted and send no supply.
        PedLedger.clear();
        host.clear();
        holdWeapon(c.weapon);
        setCollection(c.kind);
        game.set(GET_RANDOM_INT_IN_RANGE, w(c.native));
        processPed(kPed, 10, 30, false);
        const std::vector<Call> grant = afterKindStep();
        const std::vector<Call> expected = {
            {GET_ENTITY_MODEL, {w(kPed)}},
            {GET_DEFAULT_PED_WEAPON_COLLECTION, {kModel}},
            {GET_RANDOM_INT_IN_RANGE, {10, 30}},
            {REMOVE_AMMO_FROM_PED_BY_TYPE, {w(kPed), kAmmoType, 999, 0xA07362E6}},
            {SET_AMMO_IN_CLIP, {w(kPed), c.weapon, w(c.granted)}},
            {SET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType, w(c.granted)}},
            {SET_PED_INFINITE_AMMO, {w(kPed), 0, c.weapon}},
            {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
        };
        EXPECT_EQ(grant, expected)
            << std::hex << c.weapon << " " << c.kind << std::dec << " " << c.native;
        // The ledger must hold the amount after scaling and clamping, the same one sent to the
        // clip and the ammunition type, and not the native's raw answer.
        EXPECT_EQ(PedLedger[kPed][c.weapon].grantedAmount, c.granted);
    }
}

// The bounds are given the wrong way round and with a negative one, to show that processPed
// neither sorts nor clamps them before asking.
TEST_F(ProcessPedTest, AmountBoundsReachTheNativeUnchangedAndInOrder) {
    processPed(kPed, 40, -20, false);
    ASSERT_EQ(host.countOf(GET_RANDOM_INT_IN_RANGE), 1U);
    EXPECT_EQ(host.callsOf(GET_RANDOM_INT_IN_RANGE)[0].words,
              (std::vector<std::uint64_t>{40, w(-20)}));
}

// A resupply needs the flag to be true both at the grant and in the present call; either one alone
// is not enough. It happens once per entry and takes the native's number as it is, so 33 stays 33
// where a first grant here would be 33 x 12 = 396.
TEST_F(ProcessPedTest, RiderGetsOneUnscaledResupplyWhenMountedAtGrantAndNow) {
    struct Case {
        bool flagAtGrant;
        bool pedFlagNow;
        bool refills;
    };
    const Case cases[] = {{.flagAtGrant = true, .pedFlagNow = true, .refills = true},
                          {.flagAtGrant = true, .pedFlagNow = false, .refills = false},
                          {.flagAtGrant = false, .pedFlagNow = true, .refills = false},
                          {.flagAtGrant = false, .pedFlagNow = false, .refills = false}};
    for (const Case& c : cases) {
        PedLedger.clear();
        holdWeapon(kListed);  // a scaled weapon on a doubled kind: the refill is not scaled
        setCollection(kDoubledKind);
        game.set(GET_PED_AMMO_BY_TYPE, 1);
        game.set(GET_RANDOM_INT_IN_RANGE, 20);
        grantFirst(c.flagAtGrant);
        game.set(GET_PED_AMMO_BY_TYPE, 0);
        // Differs from the grant's 20, so an amount of 33 can only have come from a new question
        // to the native.
        game.set(GET_RANDOM_INT_IN_RANGE, 33);
        game.setFor(IS_PED_ON_MOUNT, w(kPed), 1);  // the refill comes first when due
        processPed(kPed, 10, 30, c.pedFlagNow);
        const std::vector<Call> followUp = afterKindStep();
        const LedgerEntry& entry = PedLedger[kPed][kListed];
        if (c.refills) {
            const std::vector<Call> expected = {
                {GET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType}},
                {GET_RANDOM_INT_IN_RANGE, {10, 30}},
                {SET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType, 33}},
                {SET_PED_INFINITE_AMMO, {w(kPed), 0, kListed}},
                {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
            };
            EXPECT_EQ(followUp, expected);
            EXPECT_TRUE(entry.refilled);
            EXPECT_EQ(entry.grantedAmount, 33);
            // Never a second time.
            host.clear();
            // The scripted count stays at 0 whatever the ped was given, so the ped is dry again.
            // With the refill already marked as used, the call falls through to the swap for a
            // mounted ped.
            processPed(kPed, 10, 30, true);
            EXPECT_EQ(host.countOf(GET_RANDOM_INT_IN_RANGE), 0U);
            EXPECT_EQ(host.countOf(TASK_SWAP_WEAPON), 1U);
        } else {
            EXPECT_EQ(host.countOf(GET_RANDOM_INT_IN_RANGE), 0U) << c.flagAtGrant << c.pedFlagNow;
            EXPECT_FALSE(entry.refilled);
            // This is the first grant, 20 x 12, left as it was because no refill took place.
            EXPECT_EQ(entry.grantedAmount, 240);
        }
    }
}

// The flag is true both times and the ped is mounted, so a dry weapon would bring a refill at
// once. Seeing only the ammunition query shows that the count alone held it back, even when it is
// negative.
TEST_F(ProcessPedTest, RoundsLeftMeanNothingMoreHappens) {
    // Only an answer of 0 is dry, whatever odd number the game gives instead.
    for (const std::int32_t rounds : {1, 7, -1, std::numeric_limits<std::int32_t>::min()}) {
        PedLedger.clear();
        game.set(GET_PED_AMMO_BY_TYPE, 1);
        grantFirst(true);
        game.set(GET_PED_AMMO_BY_TYPE, w(rounds));
        game.setFor(IS_PED_ON_MOUNT, w(kPed), 1);
        processPed(kPed, 10, 30, true);
        const std::vector<Call> expected = {{GET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType}}};
        EXPECT_EQ(afterKindStep(), expected) << rounds << " rounds";
    }
}

// Uses a plain TEST, without the scripted game, so it has to empty the global ledger itself before
// and after.
TEST(PedLedgerTest, ManyPedsWithOneWeaponAreEachRememberedApart) {
    // Enough peds that the hashed index's probe sequences meet: each must
    // still find its own entry and no other.
    PedLedger.clear();
    constexpr std::int32_t kPeds = 5000;
    for (std::int32_t ped = 0; ped < kPeds; ++ped) {
        LedgerEntry& entry = PedLedger[ped][kUnlisted];
        ASSERT_FALSE(entry.granted) << "ped " << ped << " found another ped's entry";
        entry.granted = true;
        entry.grantedAmount = ped;
    }
    // A second pass, once all the entries are in, shows that growth along the way lost or mixed up
    // none of them. The size check after it shows that these lookups found entries and did not add
    // new ones.
    for (std::int32_t ped = 0; ped < kPeds; ++ped) {
        ASSERT_EQ(PedLedger[ped][kUnlisted].grantedAmount, ped);
    }
    EXPECT_EQ(PedLedger.size(), static_cast<std::size_t>(kPeds));
    PedLedger.clear();
}

// The grant is made with the flag false, so no refill is due even though the flag is true later.
// Nothing is remembered about the swap: as long as the ped stays dry and mounted, the next call
// orders it again.
TEST_F(ProcessPedTest, DryRiderSwapsWeapons) {
    grantFirst(false);
    game.set(GET_PED_AMMO_BY_TYPE, 0);
    game.setFor(IS_PED_ON_MOUNT, w(kPed), 1);
    for (int call = 0; call < 2; ++call) {
        host.clear();
        processPed(kPed, 10, 30, true);
        const std::vector<Call> expected = {
            {GET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType}},
            {IS_PED_ON_MOUNT, {w(kPed)}},
            {TASK_SWAP_WEAPON, {w(kPed), 0, 1, 0, 0}},
        };
        EXPECT_EQ(afterKindStep(), expected) << "call " << call;
    }
}

// A weapon that is not two-handed ends the follow-up at the test. Otherwise the weapon is dropped
// first, then the thrown group is asked, and the melee group only if that gave 0. A weapon is put
// in the hand only when one was found.
TEST_F(ProcessPedTest, DryTwoHandedUnlistedWeaponIsDroppedForAThrownOrMeleeOne) {
    struct Case {
        std::uint32_t twoHanded;
        std::uint32_t thrown;
        std::uint32_t melee;
        std::vector<Call> tail;  // after the weapon test
    };
    const std::vector<Call> lookThrown = {
        {GET_HASH_KEY, {kAny}},
        {GET_BEST_PED_WEAPON_IN_GROUP, {w(kPed), kThrownGroup, 0, 1}},
    };
    const std::vector<Call> lookMelee = {
        {GET_HASH_KEY, {kAny}},
        {GET_BEST_PED_WEAPON_IN_GROUP, {w(kPed), kMeleeGroup, 0, 1}},
    };
    // A single drop, without the call that allows drops which opens a burst.
    const Call drop = {MAKE_PED_DROP_WEAPON, {w(kPed), 1, 0, 1, 1}};
    const std::vector<Case> cases = {
        {.twoHanded = 0, .thrown = 0x51, .melee = 0x52, .tail = {}},
        {.twoHanded = 1,
         .thrown = 0,
         .melee = 0,
         .tail = joined(joined({drop}, lookThrown), lookMelee)},
        {.twoHanded = 1,
         .thrown = 0x51,
         .melee = 0x52,
         .tail = joined(joined({drop}, lookThrown),
                        {{SET_CURRENT_PED_WEAPON, {w(kPed), 0x51, 1, 0, 0, 0}}})},
        {.twoHanded = 1,
         .thrown = 0,
         .melee = 0x52,
         .tail = joined(joined(joined({drop}, lookThrown), lookMelee),
                        {{SET_CURRENT_PED_WEAPON, {w(kPed), 0x52, 1, 0, 0, 0}}})},
    };
    for (const Case& c : cases) {
        PedLedger.clear();
        game.set(GET_PED_AMMO_BY_TYPE, 1);
        grantFirst(false);
        game.set(GET_PED_AMMO_BY_TYPE, 0);
        game.setFor(IS_WEAPON_TWO_HANDED, kUnlisted, c.twoHanded);
        // Both the answer for this ped and the general one are set to 0 before the groups are
        // scripted, so a weapon found in one case is not carried into the next.
        game.setFor(GET_BEST_PED_WEAPON_IN_GROUP, w(kPed), 0);
        game.set(GET_BEST_PED_WEAPON_IN_GROUP, 0);
        game.answerGroupWeapon(kPed, kThrownGroup, c.thrown);
        game.answerGroupWeapon(kPed, kMeleeGroup, c.melee);
        processPed(kPed, 10, 30, false);
        const std::vector<Call> expected = joined(
            {
                {GET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType}},
                {IS_PED_ON_MOUNT, {w(kPed)}},
                {IS_WEAPON_TWO_HANDED, {kUnlisted}},
            },
            c.tail);
        EXPECT_EQ(afterKindStep(), expected) << c.twoHanded << " " << c.thrown << " " << c.melee;
    }
}

// Unlike an unlisted weapon, a listed one is not dropped: the ped is told to swap, and then both
// groups are looked up in turn. Each result is set as the current weapon even when it is 0, and
// the melee one comes last. The two-handed test is still asked but its answer changes nothing, so
// both rounds expect the same calls.
TEST_F(ProcessPedTest, DryListedWeaponSwapsToThrownThenMeleeEvenWhenNone) {
    holdWeapon(kListed);
    grantFirst(false);
    game.set(GET_PED_AMMO_BY_TYPE, 0);
    game.answerGroupWeapon(kPed, kThrownGroup, 0);
    game.answerGroupWeapon(kPed, kMeleeGroup, 0x52);
    for (const std::uint32_t g : {0U, 1U}) {
        host.clear();
        game.setFor(IS_WEAPON_TWO_HANDED, kListed, g);
        processPed(kPed, 10, 30, false);
        const std::vector<Call> expected = {
            {GET_PED_AMMO_BY_TYPE, {w(kPed), kAmmoType}},
            {IS_PED_ON_MOUNT, {w(kPed)}},
            {IS_WEAPON_TWO_HANDED, {kListed}},
            {TASK_SWAP_WEAPON, {w(kPed), 0, 1, 0, 0}},
            {GET_HASH_KEY, {kAny}},
            {GET_BEST_PED_WEAPON_IN_GROUP, {w(kPed), kThrownGroup, 0, 1}},
            {SET_CURRENT_PED_WEAPON, {w(kPed), 0, 1, 0, 0, 0}},
            {GET_HASH_KEY, {kAny}},
            {GET_BEST_PED_WEAPON_IN_GROUP, {w(kPed), kMeleeGroup, 0, 1}},
            {SET_CURRENT_PED_WEAPON, {w(kPed), 0x52, 1, 0, 0, 0}},
        };
        EXPECT_EQ(afterKindStep(), expected) << "g " << g;
    }
}

// Calls groupWeapon directly. The first lookup has no weapon scripted and gives 0; the second
// gives 0x99 only if the hash answered for the name is the group passed on to the weapon query.
TEST_F(ProcessPedTest, GroupNamesAreHashedFromTheirText) {
    std::vector<std::string> names;
    recordGroupNames(names);
    EXPECT_EQ(groupWeapon(kPed, "group_thrown"), 0U);
    game.answerGroupWeapon(kPed, kMeleeGroup, 0x99);
    EXPECT_EQ(groupWeapon(kPed, "group_melee"), 0x99U);
    EXPECT_EQ(names, (std::vector<std::string>{"group_thrown", "group_melee"}));
}

// The groups a dry ped falls back on are the game's own: the community's
// weapon list files thrown weapons and melee weapons under these names.
TEST_F(ProcessPedTest, FallbackGroupsAreTheGamesThrownAndMeleeGroups) {
    std::vector<std::string> names;
    recordGroupNames(names);
    // A dry listed weapon asks for both groups in one call. An unlisted one would stop at the
    // two-handed test or at the first weapon found, and might show fewer names.
    holdWeapon(kListed);
    grantFirst(false);
    game.set(GET_PED_AMMO_BY_TYPE, 0);
    processPed(kPed, 10, 30, false);
    // The recorder is in place before the first grant, so a count of exactly two also shows that
    // the grant hashes no names.
    ASSERT_EQ(names.size(), 2U);
    // Hashes the recorded text itself and compares it with the facts table, since the scripted
    // hash 0x7001 would say nothing about whether the name is a real group.
    EXPECT_EQ(joaat(names[0]), facts::weapon(joaat("WEAPON_THROWN_TOMAHAWK"))->groupHash);
    EXPECT_EQ(joaat(names[1]), facts::weapon(joaat("WEAPON_MELEE_KNIFE"))->groupHash);
    EXPECT_EQ(facts::weapon(joaat("WEAPON_MELEE_HATCHET"))->group, names[0])
        << "a hatchet is a thrown weapon to the game";
}

// Two separate decisions, each with its own burst: losing the weapon from the hand needs low
// health and a struggle or a right arm hit, while being down or run down needs no such health.
// When both hold, the burst from the hand comes first and the counting one second.
TEST_F(ProcessPedTest, BurstsFollowTheirConditionsInOrder) {
    struct Case {
        const char* name;
        std::uint64_t grappleTest = 0;  // dragged or grappling: 0 for none
        bool rightArmHit = false;       // last hit in SKEL_R_UpperArm
        std::uint64_t downTest = 0;     // dead or fatally injured: 0 for none
        bool runDown = false;  // hurt by a vehicle and a ped at over 50 (m/s by our reading)
        std::vector<Call> bursts;
    };
    const std::vector<Case> cases = {
        {.name = "none", .bursts = {}},
        {.name = "dragged", .grappleTest = IS_PED_BEING_DRAGGED, .bursts = burst(false)},
        {.name = "grappling", .grappleTest = GET_PED_IS_GRAPPLING, .bursts = burst(false)},
        {.name = "right arm hit", .rightArmHit = true, .bursts = burst(false)},
        {.name = "fatally injured", .downTest = IS_PED_FATALLY_INJURED, .bursts = burst(true)},
        {.name = "run down", .runDown = true, .bursts = burst(true)},
        {.name = "both",
         .grappleTest = GET_PED_IS_BEING_GRAPPLED,
         .downTest = IS_PED_DEAD_OR_DYING,
         .bursts = joined(burst(false), burst(true))},
    };
    for (const Case& c : cases) {
        host.clear();
        ::testing::ScopedTrace trace(__FILE__, __LINE__, c.name);
        testhost::ScriptedGame& g = game;
        // Writes an answer for every term in each case, 1 for the chosen one and 0 for the others,
        // so that nothing set by the previous case remains.
        for (const std::uint64_t term :
             {IS_PED_BEING_DRAGGED, GET_PED_IS_BEING_GRAPPLED, GET_PED_IS_GRAPPLING}) {
            g.setFor(term, w(kPed), term == c.grappleTest ? 1 : 0);
        }
        for (const std::uint64_t term : {IS_PED_DEAD_OR_DYING, IS_PED_FATALLY_INJURED}) {
            g.setFor(term, w(kPed), term == c.downTest ? 1 : 0);
        }
        g.setFor(GET_PED_LAST_DAMAGE_BONE, w(kPed), c.rightArmHit ? 1 : 0);
        g.setOut(GET_PED_LAST_DAMAGE_BONE, w(kPed), SKEL_R_UpperArm);
        g.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, w(kPed), c.runDown ? 1 : 0);
        g.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, w(kPed), c.runDown ? 1 : 0);
        g.setFloatFor(GET_ENTITY_SPEED, w(kPed), c.runDown ? 50.5F : 0.0F);
        // A ratio of 0.1 is under the limit of 0.3, so the struggle and arm cases are free to
        // burst.
        setHealth(1, 10);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(burstCalls(), c.bursts);
        // The bursts come before the kind step.
        const std::vector<Call> all = host.calls();
        // Zero serves as not found for both positions. That works because the first call is the
        // weapon query: a case without bursts leaves lastBurst at 0, and the first model query is
        // at a later position.
        std::size_t lastBurst = 0;
        std::size_t kindStep = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].hash == MAKE_PED_DROP_WEAPON) {
                lastBurst = i;
            }
            if (all[i].hash == GET_ENTITY_MODEL && kindStep == 0) {
                kindStep = i;
            }
        }
        EXPECT_LT(lastBurst, kindStep);
    }
}

// The ratio is a float compared with the double 0.3: 3/10 becomes about 0.30000001 and is not
// below it. A zero maximum is not treated apart, so the sign of the health decides, and 0/0 counts
// as low. In the largest case both values round to 2147483648 in size and give -1.
TEST_F(ProcessPedTest, DropInHandOnlyBelow30PercentHealth) {
    struct Case {
        std::int32_t health;
        std::int32_t maxHealth;
        bool burst;
    };
    const Case cases[] = {
        {.health = 3,
         .maxHealth = 10,
         .burst = false},  // the float nearest 0.3 is not below the double 0.3
        {.health = 29, .maxHealth = 100, .burst = true},  // 0.29
        {.health = 1, .maxHealth = 0, .burst = false},    // +infinity
        {.health = 0, .maxHealth = 0, .burst = true},     // NaN
        {.health = -1, .maxHealth = 0, .burst = true},    // -infinity
        {.health = -5, .maxHealth = 10, .burst = true},   // any negative ratio
        {.health = 2147483647, .maxHealth = -2147483647 - 1, .burst = true},
        {.health = 1, .maxHealth = 1, .burst = false},
    };
    // Being dragged holds throughout, so the health ratio alone decides whether the weapon is let
    // go.
    game.setFor(IS_PED_BEING_DRAGGED, w(kPed), 1);
    for (const Case& c : cases) {
        host.clear();
        setHealth(c.health, c.maxHealth);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(host.countOf(MAKE_PED_DROP_WEAPON), c.burst ? 14U : 0U)
            << c.health << "/" << c.maxHealth;
    }
}

// The limit is strict: 50 itself and NaN do not pass, while 50.000004, stored as the next float
// above 50, does. When the run-down condition holds, the burst follows without asking whether the
// ped is dead or dying, so the count of that query shows which way the code went.
TEST_F(ProcessPedTest, DroppingEverythingAfterBeingRunDownNeedsOver50MetresPerSecond) {
    struct Case {
        float speed;
        bool hurtByBoth;
        bool asksDirectTerms;
    };
    const Case cases[] = {
        {.speed = 50.0F, .hurtByBoth = true, .asksDirectTerms = true},
        {.speed = std::nanf(""), .hurtByBoth = true, .asksDirectTerms = true},
        {.speed = 50.000004F, .hurtByBoth = true, .asksDirectTerms = false},
        {.speed = INFINITY, .hurtByBoth = true, .asksDirectTerms = false},
        {.speed = 1000.0F,
         .hurtByBoth = false,
         .asksDirectTerms = true},  // the hurtByBoth does not hold
    };
    for (const Case& c : cases) {
        host.clear();
        // Only the vehicle's answer changes while the ped's stays 1. The second question is asked
        // only after a yes to the first, which is what the last count in the loop checks.
        game.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, w(kPed), c.hurtByBoth ? 1 : 0);
        game.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, w(kPed), 1);
        game.setFloatFor(GET_ENTITY_SPEED, w(kPed), c.speed);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(host.countOf(IS_PED_DEAD_OR_DYING), c.asksDirectTerms ? 1U : 0U) << c.speed;
        EXPECT_EQ(host.countOf(MAKE_PED_DROP_WEAPON), c.asksDirectTerms ? 0U : 14U) << c.speed;
        EXPECT_EQ(host.countOf(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED), c.hurtByBoth ? 1U : 0U);
    }
}

// Every condition for both bursts is made true at once, so only the weapon being listed can hold
// them back. The struggle and death questions are then not asked at all, whereas the earlier
// queries still are, once each.
TEST_F(ProcessPedTest, ListedWeaponSkipsTheConditionsAndNeverBursts) {
    holdWeapon(kListed);
    for (const std::uint64_t term :
         {IS_PED_BEING_DRAGGED, GET_PED_IS_BEING_GRAPPLED, GET_PED_IS_GRAPPLING,
          IS_PED_DEAD_OR_DYING, IS_PED_FATALLY_INJURED}) {
        game.setFor(term, w(kPed), 1);
    }
    game.setFor(GET_PED_LAST_DAMAGE_BONE, w(kPed), 1);
    game.setOut(GET_PED_LAST_DAMAGE_BONE, w(kPed), 0x590E);
    game.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, w(kPed), 1);
    game.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, w(kPed), 1);
    game.setFloatFor(GET_ENTITY_SPEED, w(kPed), 99.0F);
    setHealth(0, 1);
    processPed(kPed, 10, 30, false);
    for (const std::uint64_t term :
         {IS_PED_BEING_DRAGGED, GET_PED_IS_BEING_GRAPPLED, GET_PED_IS_GRAPPLING,
          IS_PED_DEAD_OR_DYING, IS_PED_FATALLY_INJURED, MAKE_PED_DROP_WEAPON}) {
        EXPECT_EQ(host.countOf(term), 0U) << testhost::nativeText(term);
    }
    for (const std::uint64_t asked :
         {GET_ENTITY_HEALTH, GET_ENTITY_MAX_HEALTH, GET_AMMO_TYPE_FOR_WEAPON,
          HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED,
          GET_ENTITY_SPEED, GET_PED_LAST_DAMAGE_BONE}) {
        EXPECT_EQ(host.countOf(asked), 1U) << testhost::nativeText(asked);
    }
}

// Every way a ped's weapon can leave its hand, mounted and on foot: a listed
// weapon never does, where an unlisted one in the same state does.
TEST_F(ProcessPedTest, ListedWeaponIsNeverDroppedOnAnyPathMountedOrOnFoot) {
    // One state that can cost a ped its weapon, applied to the script after the first grant. The
    // two flags say whether an unlisted weapon is dropped in that state; a listed one is expected
    // to stay in every path.
    struct Path {
        const char* name;
        std::function<void(testhost::ScriptedGame&)> state;
        bool unlistedDropsOnFoot = true;
        bool unlistedDropsMounted = true;
    };
    // Returns a function that runs later, inside the loops below, so the bone is captured by
    // value; a reference to the parameter would no longer be valid by then.
    const auto bone = [](std::uint32_t hit) {
        return [hit](testhost::ScriptedGame& g) {
            g.setFor(GET_PED_LAST_DAMAGE_BONE, w(kPed), 1);
            g.setOut(GET_PED_LAST_DAMAGE_BONE, w(kPed), hit);
        };
    };
    const auto answers = [](std::uint64_t native) {
        return [native](testhost::ScriptedGame& g) { g.setFor(native, w(kPed), 1); };
    };
    const Path paths[] = {
        {.name = "dragged", .state = answers(IS_PED_BEING_DRAGGED)},
        {.name = "being grappled", .state = answers(GET_PED_IS_BEING_GRAPPLED)},
        {.name = "grappling", .state = answers(GET_PED_IS_GRAPPLING)},
        {.name = "hit in the right hand", .state = bone(SKEL_R_Hand)},
        {.name = "hit in the right forearm", .state = bone(SKEL_R_Forearm)},
        {.name = "hit in the right upper arm", .state = bone(SKEL_R_UpperArm)},
        {.name = "dead or dying", .state = answers(IS_PED_DEAD_OR_DYING)},
        {.name = "fatally injured", .state = answers(IS_PED_FATALLY_INJURED)},
        {.name = "run down",
         .state =
             [](testhost::ScriptedGame& g) {
                 g.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, w(kPed), 1);
                 g.setFor(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, w(kPed), 1);
                 g.setFloatFor(GET_ENTITY_SPEED, w(kPed), 60.0F);
             }},
        // Out of ammunition with a two-handed weapon: on foot an unlisted one
        // goes to the ground; a rider is only told to swap.
        {.name = "dry and two-handed",
         .state =
             [](testhost::ScriptedGame& g) {
                 g.set(GET_PED_AMMO_BY_TYPE, 0);
                 g.set(IS_WEAPON_TWO_HANDED, 1);
             },
         .unlistedDropsMounted = false},
    };
    for (const Path& path : paths) {
        for (const bool mounted : {false, true}) {
            for (const std::uint32_t weapon : {kListed, kUnlisted}) {
                // The script is replaced before SetUp runs, since SetUp writes the baseline into
                // it. The other order would wipe the baseline, and without the replacement the
                // answers of the previous path would remain.
                game = testhost::ScriptedGame{};
                SetUp();
                holdWeapon(weapon);
                // 0.01 is far under the limit, so the paths that depend on low health can take
                // effect.
                setHealth(1, 100);
                game.setFor(IS_PED_ON_MOUNT, w(kPed), mounted ? 1 : 0);
                // The grant is made before the path's state is applied, so it runs in the quiet
                // state and its calls are not counted.
                grantFirst(mounted);
                path.state(game);
                // A rider's one resupply comes first; the paths run after it.
                for (int frame = 0; frame < 3; ++frame) {
                    // In the dry path a mounted ped's flag is true both at the grant and now, so
                    // the first frame goes to the refill and the later ones reach the swap.
                    processPed(kPed, 10, 30, mounted);
                }
                const bool drops = weapon == kUnlisted &&
                                   (mounted ? path.unlistedDropsMounted : path.unlistedDropsOnFoot);
                // Asks only whether a drop happened, because the number depends on the path: a
                // burst is 14 drops a frame, the dry path a single one.
                EXPECT_EQ(host.countOf(MAKE_PED_DROP_WEAPON) > 0, drops)
                    << path.name << (mounted ? ", mounted, " : ", on foot, ")
                    << (weapon == kListed ? "listed" : "unlisted");
                if (weapon == kListed) {
                    EXPECT_EQ(host.countOf(SET_ALLOW_ANY_WEAPON_DROP), 0U) << path.name;
                }
            }
        }
    }
}

// The bone counts only if the native's answer is not 0; 0xFFFFFFFF serves as well as 1. With an
// answer of 0 the bone is ignored even when it would match. 0x590F, one above a matching bone,
// shows that the test is for exact values.
TEST_F(ProcessPedTest, RightArmBoneCountsOnlyWhenTheGameTellsIt) {
    setHealth(0, 1);
    struct Case {
        std::uint32_t answer;
        std::uint32_t bone;
        bool burst;
    };
    const Case cases[] = {{.answer = 0, .bone = 0x590E, .burst = false},
                          {.answer = 1, .bone = 0x590E, .burst = true},
                          {.answer = 1, .bone = 0xD3AB, .burst = true},
                          {.answer = 1, .bone = 0xB3F1, .burst = true},
                          {.answer = 1, .bone = 0x590F, .burst = false},
                          {.answer = 0xFFFFFFFF, .bone = 0xD3AB, .burst = true}};
    for (const Case& c : cases) {
        host.clear();
        game.setFor(GET_PED_LAST_DAMAGE_BONE, w(kPed), c.answer);
        game.setOut(GET_PED_LAST_DAMAGE_BONE, w(kPed), c.bone);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(host.countOf(MAKE_PED_DROP_WEAPON), c.burst ? 14U : 0U)
            << c.answer << " " << c.bone;
    }
}

// Of the arm bones the community lists, the right arm's let a badly wounded
// ped's weapon go and the left arm's do not.
TEST_F(ProcessPedTest, OnlyTheCommunitysRightArmBonesLetTheWeaponGo) {
    setHealth(0, 1);
    // Fixes the size of the table, so that added or removed bones are noticed and the loop cannot
    // pass by running over nothing.
    ASSERT_EQ(facts::kBones.size(), 6U);
    for (const facts::Bone& bone : facts::kBones) {
        host.clear();
        game.setFor(GET_PED_LAST_DAMAGE_BONE, w(kPed), 1);
        game.setOut(GET_PED_LAST_DAMAGE_BONE, w(kPed), static_cast<std::uint32_t>(bone.id));
        processPed(kPed, 10, 30, false);
        // The expectation comes from the bone's name while processPed sees only its id, so the two
        // are checked against each other.
        const bool rightArm = bone.name.starts_with("SKEL_R_");
        EXPECT_EQ(host.countOf(MAKE_PED_DROP_WEAPON), rightArm ? 14U : 0U) << bone.name;
    }
}

// The ledger knows a ped only by its handle, so a new holder of the handle inherits the entry:
// with the same weapon it gets no supply, only the ammunition query of a follow-up. A weapon not
// yet seen under that handle is a new key and brings a grant.
TEST_F(ProcessPedTest, ReusedHandleFindsTheEarlierHoldersEntries) {
    grantFirst(true);
    // Later, another ped gets the same handle and is seen with the same weapon.
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(host.countOf(SET_AMMO_IN_CLIP), 0U);
    EXPECT_EQ(host.countOf(GET_PED_AMMO_BY_TYPE), 1U);
    // With another weapon it gets a grant of its own.
    host.clear();
    holdWeapon(0x0BADF00D);
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(host.countOf(SET_AMMO_IN_CLIP), 1U);
    EXPECT_EQ(PedLedger.size(), 3U);  // two weapons and the kind
}

// Covers the step that runs once per ped and kind: if the weapon passes three tests, the ped's
// weapons are removed and the kind's collection is given. The closing pair of ammunition calls is
// sent whether or not that happens.
class KindStepTest : public ProcessPedTest {
  protected:
    // The answers are tied to the unlisted weapon, so they take effect only while the ped holds
    // that one.
    void passKindTests(bool first, bool second, bool third) {
        game.setFor(IS_WEAPON_A_GUN, kUnlisted, first ? 1 : 0);
        game.setFor(IS_WEAPON_MELEE_WEAPON, kUnlisted, second ? 1 : 0);
        game.setFor(IS_WEAPON_THROWABLE, kUnlisted, third ? 1 : 0);
    }
    // From the kind step's own weapon query (the second one) to its closing pair.
    std::vector<Call> kindStepCalls() const {
        const std::vector<Call> all = host.calls();
        std::vector<Call> out;
        int queries = 0;
        for (const Call& call : all) {
            // processPed asks for the weapon once at its start and the kind step asks again, so
            // the second query marks where the step begins. The recording must therefore hold a
            // single processPed from its start.
            queries += call.hash == GET_CURRENT_PED_WEAPON ? 1 : 0;
            if (queries >= 2) {
                out.push_back(call);
                // Stops at the first closing call, since the grant that may follow sends the same
                // native again.
                if (call.hash == SET_PED_INFINITE_AMMO_CLIP) {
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
        {GET_CURRENT_PED_WEAPON, {w(kPed), kAny, 1, 0, 0}},
        {GET_ENTITY_MODEL, {w(kPed)}},
        {GET_DEFAULT_PED_WEAPON_COLLECTION, {kModel}},
        {IS_WEAPON_A_GUN, {kUnlisted}},
        {IS_WEAPON_MELEE_WEAPON, {kUnlisted}},
        {IS_WEAPON_THROWABLE, {kUnlisted}},
        {REMOVE_ALL_PED_WEAPONS, {w(kPed), 1, 1}},
        {GIVE_WEAPON_COLLECTION_TO_PED, {w(kPed), kKind}},
        {SET_PED_INFINITE_AMMO, {w(kPed), 0, 0}},
        {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
    };
    EXPECT_EQ(kindStepCalls(), expected);
    EXPECT_TRUE(PedLedger[kPed][kKind].kindStepDone);

    // The ledger is kept here, so the second call finds kindStepDone set. It still looks up the
    // kind, which it needs as the key, and still sends the closing pair, but asks no tests and
    // gives nothing.
    host.clear();
    processPed(kPed, 10, 30, false);
    expected = {
        {GET_CURRENT_PED_WEAPON, {w(kPed), kAny, 1, 0, 0}},
        {GET_ENTITY_MODEL, {w(kPed)}},
        {GET_DEFAULT_PED_WEAPON_COLLECTION, {kModel}},
        {SET_PED_INFINITE_AMMO, {w(kPed), 0, 0}},
        {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
    };
    EXPECT_EQ(kindStepCalls(), expected);

    // Another kind for the same ped gets its own step.
    host.clear();
    // A different collection is a different key under the same ped, so its kindStepDone is still
    // false.
    setCollection(0x2222);
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(host.countOf(GIVE_WEAPON_COLLECTION_TO_PED), 1U);
}

// The tests are asked in a fixed order and the first failure ends them, so 1, 2 or 3 are asked
// depending on which one fails. The step is not marked as done, which leaves it open for the next
// call.
TEST_F(KindStepTest, FailingTestStopsTheChainAndRetriesNextTime) {
    struct Case {
        bool gun, melee, thrown;
        std::size_t testsAsked;
    };
    const Case cases[] = {{.gun = false, .melee = true, .thrown = true, .testsAsked = 1},
                          {.gun = true, .melee = false, .thrown = true, .testsAsked = 2},
                          {.gun = true, .melee = true, .thrown = false, .testsAsked = 3}};
    for (const Case& c : cases) {
        PedLedger.clear();
        host.clear();
        passKindTests(c.gun, c.melee, c.thrown);
        processPed(kPed, 10, 30, false);
        EXPECT_EQ(host.countOf(IS_WEAPON_A_GUN) + host.countOf(IS_WEAPON_MELEE_WEAPON) +
                      host.countOf(IS_WEAPON_THROWABLE),
                  c.testsAsked);
        EXPECT_EQ(host.countOf(REMOVE_ALL_PED_WEAPONS), 0U);
        EXPECT_FALSE(PedLedger[kPed][kKind].kindStepDone);
        const std::vector<Call> step = kindStepCalls();
        // Keeps size() - 2 from wrapping around, as the size is unsigned.
        ASSERT_GE(step.size(), 2U);
        EXPECT_EQ(step[step.size() - 2], (Call{SET_PED_INFINITE_AMMO, {w(kPed), 0, 0}}));
        EXPECT_EQ(step.back(), (Call{SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}}));
    }
    // The ledger is not cleared this time: the retry must work on the entry left by the last
    // failed case.
    host.clear();
    passKindTests(true, true, true);
    processPed(kPed, 10, 30, false);
    EXPECT_EQ(host.countOf(REMOVE_ALL_PED_WEAPONS), 1U);
}

// Weapon and kind hashes are keys in the same map of a ped, so equal hashes meet in one entry.
// Each part must write only its own fields: if the grant or the step reset the whole entry, the
// other's mark would be lost and its work repeated on the next call.
TEST_F(KindStepTest, KindKeyEqualToTheWeaponSharesOneEntry) {
    setCollection(kUnlisted);
    passKindTests(true, true, true);
    game.set(GET_RANDOM_INT_IN_RANGE, 21);
    processPed(kPed, 10, 30, true);
    const LedgerEntry& shared = PedLedger[kPed][kUnlisted];
    EXPECT_TRUE(shared.kindStepDone);
    EXPECT_TRUE(shared.granted);
    EXPECT_TRUE(shared.flagAtGrant);
    EXPECT_EQ(shared.grantedAmount, 21);
    EXPECT_EQ(PedLedger.size(), 1U);
    // The next call finds both parts done: no step, no grant.
    host.clear();
    processPed(kPed, 10, 30, true);
    EXPECT_EQ(host.countOf(IS_WEAPON_A_GUN), 0U);
    EXPECT_EQ(host.countOf(SET_AMMO_IN_CLIP), 0U);
}

// The weapon's entry must survive an insertion made by the kind step during the same call. If
// growth moved the entries, a reference taken earlier would no longer be valid and the grant would
// not reach the entry read back here.
TEST_F(KindStepTest, WeaponEntryStaysValidWhileTheKindStepAddsEntries) {
    // Fill the ledger to every size around its growth points, so that the
    // kind entry's insertion is the one that makes the containers grow.
    for (std::int32_t filler = 0; filler < 1200; filler += 7) {
        PedLedger.clear();
        for (std::int32_t i = 0; i < filler; ++i) {
            // Indexing alone adds the entry. The filler peds have negative handles, from -1 down,
            // and so do not meet kPed.
            PedLedger[-1 - i][0x1];
        }
        // The amount changes with each round and is not scaled for this weapon and kind, so the
        // entry must hold exactly this round's number.
        game.set(GET_RANDOM_INT_IN_RANGE, w(filler));
        processPed(kPed, 10, 30, true);
        const LedgerEntry& entry = PedLedger[kPed][kUnlisted];
        ASSERT_TRUE(entry.granted) << filler;
        ASSERT_EQ(entry.grantedAmount, filler);
        // Shows that the grant was written to the weapon's entry and did not land in the kind's.
        ASSERT_FALSE(PedLedger[kPed][kKind].granted);
    }
}

// Both stages end with the same two natives, told apart by the last word of the first: 0 from the
// kind step, the weapon's hash from the grant. The grant's pair must come second, so that the
// setting made for the weapon is the last one sent.
TEST_F(KindStepTest, KindStepClosesBeforeTheGrant) {
    processPed(kPed, 10, 30, false);
    std::vector<Call> closing;
    for (const Call& call : host.calls()) {
        if (call.hash == SET_PED_INFINITE_AMMO || call.hash == SET_PED_INFINITE_AMMO_CLIP) {
            closing.push_back(call);
        }
    }
    const std::vector<Call> expected = {
        {SET_PED_INFINITE_AMMO, {w(kPed), 0, 0}},
        {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
        {SET_PED_INFINITE_AMMO, {w(kPed), 0, kUnlisted}},
        {SET_PED_INFINITE_AMMO_CLIP, {w(kPed), 0}},
    };
    EXPECT_EQ(closing, expected);
}

}  // namespace
}  // namespace flintcache_test
