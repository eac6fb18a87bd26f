// The end-of-run report, in game terms: for every ped its weapon, the supply
// it got, resupplies, what it dropped and why, what it took up; and totals.
// Everything comes from the world's record of what changed and its state.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sandbox/world.h"

namespace sandbox {

struct PedSummary {
    bool lookedAfter = false;  // the plug-in set a config flag on it
    // The first supply for the weapon shown, the one the scene puts in its
    // hand: the rounds set, or none for a supply of no ammunition type.
    std::optional<std::int32_t> supply;
    bool supplyOfNoType = false;
    Hash supplyWeapon = 0;  // the weapon shown, once it had its supply
    int resupplies = 0;     // supplies again for the same weapon, once dry
    int resuppliesOfNoType = 0;
    int otherSupplies = 0;  // first supplies for weapons taken up later
    int otherSuppliesOfNoType = 0;
    std::array<int, kDropReasons> drops{};
    // Where each dropped weapon was, by reason: 0 the hand, else its attach point.
    std::array<std::vector<std::int32_t>, kDropReasons> dropPlaces{};
    std::vector<std::string> tookUp;  // "swapped to X", "took X", "its kind's collection"
    // Told to do what changed nothing: to swap with nothing better to swap
    // to; to take up a weapon (by the weapon asked for, 0 for none); given
    // rounds of no ammunition type.
    int nothingToSwapTo = 0;
    std::map<Hash, int> handUnchanged;
    int roundsOfNoType = 0;
    int swaps = 0;        // weapons taken up by a swap
    int putInHand = 0;    // weapons put in its hand
    int collections = 0;  // its weapons replaced by its kind's collection
    bool infiniteAmmoOff = false;
    std::int32_t roundsLeft = 0;

    bool supplied() const { return supply.has_value() || supplyOfNoType; }
};

struct StreetSummary {
    std::vector<PedSummary> peds;  // as World::peds()
    int playerDrops = 0;
    int droppedWeaponsThatFell = 0;  // physics and gravity on, as the weapon in hand has them
};

StreetSummary summarise(const World& world);

// Why a ped was not looked after (flintcache set no config flag on it): its
// row names the reason, and the report's legend tells what each means.
struct NotLookedAfterReason {
    const char* name;  // "(not looked after: an animal)"
    const char* meaning;
};
inline constexpr std::array<NotLookedAfterReason, 3> kNotLookedAfterReasons = {{
    {"an animal", "not human"},
    {"unarmed", "no weapon in its hand as the scene begins"},
    {"never near",
     "human and armed as the scene begins, but never within 200 m of the player, across the "
     "ground, while in the street with a weapon in its hand"},
}};

// The reason for a ped that was not looked after, from the table above.
const NotLookedAfterReason& notLookedAfterReason(const PedState& ped);

// Tells supplies from resupplies in the world's record: the first rounds
// set for a ped's weapon, the one in hand as the frame began, are its supply
// for that weapon; rounds set for it in a later frame, when the ped had none
// left as that frame began, a resupply. Rounds of no ammunition type count
// the same way: a ped never has any.
class SupplyLog {
  public:
    explicit SupplyLog(const Chronicle& chronicle);
    bool isSupply(const Change& change) const;
    bool isResupply(const Change& change) const;

  private:
    std::map<std::pair<std::size_t, Hash>, const Change*> first_;
};

struct RunFacts {
    std::int32_t frames = 0;
    std::uint64_t seed = 0;
    std::string settings;  // where the settings came from
};

// The same world gives the same report whichever way the plug-in was run.
void printReport(const World& world, const RunFacts& facts, std::ostream& out);

// A weapon's name without its WEAPON_ prefix, or "unarmed".
std::string shortWeaponName(const Catalogue& catalogue, Hash weapon);

// "3 down (hand, PISTOL_R, LANTERN), 1 dry (hand)": the drops by reason,
// each with where the weapons were; "-" for none.
std::string dropsText(const PedSummary& ped);

bool isListedWeaponHash(Hash weapon);

}  // namespace sandbox
