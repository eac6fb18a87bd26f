/*
 * Turns the world's chronicle of changes and its final state into per-ped summaries and the
 * printed report. SupplyLog decides which settings of rounds count as a first supply or a
 * resupply; summarise applies it while walking the chronicle, then adds what can only be read from
 * the peds at the end. printReport prints one row per ped and sums the totals from those same
 * summaries, so rows and totals agree. The plot uses summarise and SupplyLog too, so a change to
 * their rules moves both outputs.
 */
#include "sandbox/report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "facts/facts.h"
#include "peds/process_ped.h"
#include "peds/weapon_list.h"

namespace sandbox {
namespace {

// Keeps the order in which the items first came up, which a set would lose.
void addOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

// An empty list gives "-", so a table column is never left blank.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text.empty() ? "-" : text;
}

// Reasons that did not occur are left out; with no drops at all the text is "-".
std::string countsText(const std::array<int, kDropReasons>& drops) {
    std::vector<std::string> parts;
    for (std::size_t reason = 0; reason < kDropReasons; ++reason) {
        if (drops[reason] > 0) {
            parts.push_back(std::to_string(drops[reason]) + " " + kDropReasonNames[reason]);
        }
    }
    return joined(parts);
}

std::string timesText(int count) {
    return count == 1 ? "once" : std::to_string(count) + " times";
}

// What a ped was told to do that changed nothing, in one line; empty for none.
std::string unchangedText(const Catalogue& catalogue, const PedSummary& ped) {
    // Collected first and joined with semicolons, not through joined(), because no parts must give
    // an empty text: printReport skips the line then.
    std::vector<std::string> parts;
    if (ped.nothingToSwapTo > 0) {
        parts.push_back("told to swap " + timesText(ped.nothingToSwapTo));
    }
    // The count is kept per weapon asked for, so each weapon gets its own part.
    for (const auto& [weapon, count] : ped.handUnchanged) {
        parts.push_back(
            "told to take up " +
            (weapon == 0 ? std::string("no weapon") : shortWeaponName(catalogue, weapon)) + " " +
            timesText(count));
    }
    if (ped.roundsOfNoType > 0) {
        parts.push_back("given rounds of no ammunition type " + timesText(ped.roundsOfNoType));
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

// What a ped that went down still carries: beyond the attach points that
// flintcache's drops reach.
std::string keptText(const Catalogue& catalogue, const PedState& state, const PedSummary& ped) {
    // Needs at least one drop for going down; a ped that lost no weapon that way gets no note,
    // whatever it carries.
    if (ped.drops[static_cast<std::size_t>(DropReason::Down)] == 0 || state.carried.empty()) {
        return {};
    }
    std::vector<std::string> kept;
    for (const CarriedWeapon& carried : state.carried) {
        kept.push_back(shortWeaponName(catalogue, carried.weapon) + " at " +
                       attachPointName(carried.point));
    }
    return "down, and still carries " + joined(kept) +
           ": flintcache's drops reach attach "
           "points 0 to " +
           std::to_string(kAttachPointCount - 1);
}

}  // namespace

// One part per drop reason that occurred. Three drops for one reason, two from place A and one
// from place B, read as "3", the reason's name and "(A x2, B)", with places in the order they
// first came up.
std::string dropsText(const PedSummary& ped) {
    std::vector<std::string> parts;
    for (std::size_t reason = 0; reason < kDropReasons; ++reason) {
        if (ped.drops[reason] == 0) {
            continue;
        }
        // Each place once, with a count when it is there more than once.
        std::vector<std::pair<std::int32_t, int>> places;
        for (const std::int32_t point : ped.dropPlaces[reason]) {
            const auto known =
                std::find_if(places.begin(), places.end(),
                             [point](const auto& place) { return place.first == point; });
            if (known != places.end()) {
                ++known->second;
            } else {
                places.emplace_back(point, 1);
            }
        }
        std::vector<std::string> shown;
        for (const auto& [point, count] : places) {
            shown.push_back(attachPointName(point) +
                            (count > 1 ? " x" + std::to_string(count) : std::string()));
        }
        parts.push_back(std::to_string(ped.drops[reason]) + " " + kDropReasonNames[reason] + " (" +
                        joined(shown) + ")");
    }
    return joined(parts);
}

namespace {

// Rounds of no ammunition type change no count but are a supply all the same, so both kinds go
// through the supply rules.
bool setsRounds(const Change& change) {
    return change.kind == Change::Kind::RoundsSet || change.kind == Change::Kind::RoundsOfNoType;
}

}  // namespace

// Remembers, for each pair of ped and weapon, the first change that sets rounds; emplace leaves an
// entry alone once it is there. The entries are pointers into the chronicle, which therefore has
// to outlive the log and keep its elements in place.
SupplyLog::SupplyLog(const Chronicle& chronicle) {
    for (const Change& change : chronicle) {
        if (setsRounds(change)) {
            first_.emplace(std::make_pair(change.ped, change.weapon), &change);
        }
    }
}

// Compares addresses, not contents: a copy of the first change would not be recognised.
bool SupplyLog::isSupply(const Change& change) const {
    const auto first = first_.find({change.ped, change.weapon});
    return setsRounds(change) && first != first_.end() && first->second == &change;
}

// A resupply is a later setting of rounds for the same ped and weapon, in a later frame than the
// first, after the weapon ran dry. If the first supply is in frame 10, a second setting in frame
// 10 is none, and one in frame 50 is if ranDry is set.
bool SupplyLog::isResupply(const Change& change) const {
    const auto first = first_.find({change.ped, change.weapon});
    // Rounds of no type count as dry without a look at ranDry.
    const bool dry = change.kind == Change::Kind::RoundsOfNoType || change.ranDry;
    return setsRounds(change) && first != first_.end() && first->second != &change && dry &&
           change.frame > first->second->frame;
}

bool isListedWeaponHash(Hash weapon) {
    return std::any_of(kListedWeapons.begin(), kListedWeapons.end(),
                       [weapon](const ListedWeapon& listed) { return listed.hash == weapon; });
}

// Hash 0 means no weapon and never reaches the catalogue. The 7 is the length of "WEAPON_"; a name
// without that prefix is shown whole.
std::string shortWeaponName(const Catalogue& catalogue, Hash weapon) {
    if (weapon == 0) {
        return "unarmed";
    }
    const std::string name = catalogue.weaponName(weapon);
    return name.rfind("WEAPON_", 0) == 0 ? name.substr(7) : name;
}

// The numbers are positions in kNotLookedAfterReasons, so its order matters: 0 for a ped that is
// not human, 1 for a human without a weapon, 2 for the rest. An unarmed animal gets 0, as that
// test comes first.
const NotLookedAfterReason& notLookedAfterReason(const PedState& ped) {
    return kNotLookedAfterReasons[!ped.spec.human ? 0 : ped.spec.weapon == 0 ? 1 : 2];
}

// Works in two passes: the chronicle gives what happened to each ped, and the final state then
// gives whether it was looked after and the rounds it has left. The result has one entry per ped,
// in the order of world.peds(), which callers rely on when they index both with the same number.
StreetSummary summarise(const World& world) {
    StreetSummary street;
    street.peds.resize(world.peds().size());
    const SupplyLog supplies(world.chronicle());
    for (const Change& change : world.chronicle()) {
        // Counted for the street and skipped before the ped lookup, so such a change adds to no
        // ped's row.
        if (change.kind == Change::Kind::PlayerDropped) {
            ++street.playerDrops;
            continue;
        }
        PedSummary& ped = street.peds.at(change.ped);
        const std::string weapon = shortWeaponName(world.catalogue(), change.weapon);
        const bool ofNoType = change.kind == Change::Kind::RoundsOfNoType;
        // One change per ped and weapon can be the supply, so supply and supplyOfNoType are never
        // both set. A first supply for a weapon other than the one in the ped's spec goes to
        // otherSupplies and does not touch the supply column.
        if (supplies.isSupply(change)) {
            if (change.weapon == world.peds()[change.ped].spec.weapon) {
                ped.supplyWeapon = change.weapon;
                if (ofNoType) {
                    ped.supplyOfNoType = true;
                } else {
                    ped.supply = change.after;
                }
            } else {
                ++ped.otherSupplies;
                ped.otherSuppliesOfNoType += ofNoType ? 1 : 0;
            }
        } else if (supplies.isResupply(change)) {
            ++ped.resupplies;
            ped.resuppliesOfNoType += ofNoType ? 1 : 0;
        }
        // Runs for supplies and resupplies as well: a change with rounds of no type can be counted
        // as a supply above and again in roundsOfNoType here.
        switch (change.kind) {
            case Change::Kind::WeaponDropped:
                ++ped.drops[static_cast<std::size_t>(change.reason)];
                ped.dropPlaces[static_cast<std::size_t>(change.reason)].push_back(
                    change.attachPoint);
                street.droppedWeaponsThatFell += change.fell ? 1 : 0;
                break;
            case Change::Kind::WeaponPutInHand:
                // The text is kept once, while the counter grows with each change; the totals use
                // the counter.
                addOnce(ped.tookUp, "took " + weapon);
                ++ped.putInHand;
                break;
            case Change::Kind::WeaponSwapped:
                addOnce(ped.tookUp, "swapped to " + weapon);
                ++ped.swaps;
                break;
            case Change::Kind::WeaponsReplaced:
                addOnce(ped.tookUp, "its kind's collection");
                ++ped.collections;
                break;
            case Change::Kind::InfiniteAmmoOff:
                // A flag, not a count, because the total is of peds and not of switches.
                ped.infiniteAmmoOff = true;
                break;
            case Change::Kind::NothingToSwapTo:
                ++ped.nothingToSwapTo;
                break;
            case Change::Kind::HandUnchanged:
                ++ped.handUnchanged[change.weapon];
                break;
            case Change::Kind::RoundsOfNoType:
                ++ped.roundsOfNoType;
                break;
            // RoundsSet ends here, its work already done by the supply rules above.
            default:
                break;
        }
    }
    for (std::size_t i = 0; i < world.peds().size(); ++i) {
        const PedState& state = world.peds()[i];
        // A ped counts as looked after when it has any config flag at the end. Setting such flags
        // is part of what the report lists as done to each armed ped, so none at all is read as
        // never handled.
        street.peds[i].lookedAfter = !state.configFlags.empty();
        street.peds[i].roundsLeft = world.roundsFor(state, state.spec.weapon);
    }
    return street;
}

namespace {

// What flintcache does to every armed ped in every frame, and how many it
// holds for as the street ends, from the peds' state.
void printEveryFrame(const World& world, const StreetSummary& street, std::ostream& out) {
    struct Kept {
        std::string what;
        std::string named;  // what, shorter, for the count
        int peds = 0;
    };
    // The first two entries have fixed places and the config flags follow in table order; the
    // counting below relies on that with kept[0], kept[1] and kept[2 + flag].
    std::vector<Kept> kept = {{"infinite ammunition off", "infinite ammunition off"},
                              {"gestures off", "gestures off"}};
    for (const facts::PedConfigFlag& flag : facts::kPedConfigFlags) {
        kept.push_back(
            {std::string(flag.name) + " (config flag " + std::to_string(flag.index) + ") on",
             std::string(flag.name) + " on"});
    }
    int lookedAfter = 0;
    int holding = 0;
    int falling = 0;
    for (std::size_t i = 0; i < world.peds().size(); ++i) {
        const PedState& state = world.peds()[i];
        if (!street.peds[i].lookedAfter) {
            continue;
        }
        ++lookedAfter;
        // All three sources of endless rounds have to be off: the ped's own switch, the one per
        // weapon and the endless clip.
        kept[0].peds +=
            !state.infiniteAmmo && state.infiniteAmmoWeapons.empty() && !state.infiniteClip ? 1 : 0;
        kept[1].peds += state.gestures ? 0 : 1;
        for (std::size_t flag = 0; flag < facts::kPedConfigFlags.size(); ++flag) {
            kept[2 + flag].peds +=
                static_cast<int>(state.configFlags.count(facts::kPedConfigFlags[flag].index));
        }
        // Weapons in hand have a total of their own, since a looked-after ped may end with empty
        // hands. A held weapon can be without an object, and then counts as held but not as
        // falling.
        if (state.inHand != 0) {
            ++holding;
            const WeaponObject* held = world.heldObject(i);
            falling += held != nullptr && held->physics && held->gravity ? 1 : 0;
        }
    }
    std::string what;
    std::string counts;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        what += (i == 0 ? "" : ", ") + kept[i].what;
        counts += (i == 0 ? "" : ", ") + kept[i].named + " for " + std::to_string(kept[i].peds);
    }
    out << "  every frame, each armed ped   " << what
        << ", physics and gravity on the weapon in hand\n"
        << "  as the street ends            " << counts << " of the " << lookedAfter
        << " peds looked after; physics and gravity on for " << falling << " of the " << holding
        << " weapons in their hands\n";
}

}  // namespace

// Prints heading, table, legend and totals in that order. The totals are summed while the rows are
// printed, so they cover looked-after peds only.
void printReport(const World& world, const RunFacts& facts, std::ostream& out) {
    const Scenario& scenario = world.scenario();
    const Catalogue& catalogue = world.catalogue();
    const StreetSummary street = summarise(world);
    // Shared by each snprintf below. A text longer than 1023 characters is cut, its final newline
    // included, so a totals block that grows may need a larger buffer.
    char line[1024];
    // Whole milliseconds first, then seconds: 600 frames at 16.7 ms are 10020 ms and print as
    // 10.02.
    out << "flintcache sandbox: \"" << scenario.name << "\", " << facts.frames << " frames ("
        << static_cast<double>(facts.frames * World::kFrameNanos / 1000000) / 1000.0
        << " s of game time), seed " << facts.seed << "\n";
    out << "settings: " << facts.settings << "\n\n";
    // Heading and rows use this one format, which is why the numbers are passed as text too.
    // Widths pad but do not cut, so a longer name pushes the rest of its row to the right.
    const char* const format = "%-11s %-38s %-6s %6s %10s %6s  %-32s %s\n";
    std::snprintf(line, sizeof line, format, "ped", "weapon", "listed", "supply", "resupplies",
                  "left", "dropped", "took up");
    out << line;

    int lookedAfter = 0;
    int supplies = 0;
    int listedSupplies = 0;
    int doubledSupplies = 0;
    int suppliesOfNoType = 0;
    int laterSupplies = 0;
    int laterSuppliesOfNoType = 0;
    int resupplies = 0;
    int resuppliesOfNoType = 0;
    int infiniteOff = 0;
    std::array<int, kDropReasons> drops{};
    int swaps = 0;
    int putInHand = 0;
    int collections = 0;
    int nothingToSwapTo = 0;
    int handUnchanged = 0;
    int roundsOfNoType = 0;
    for (std::size_t i = 0; i < world.peds().size(); ++i) {
        const PedState& state = world.peds()[i];
        const PedSummary& ped = street.peds[i];
        // A handle can be used again by a later ped; the number after # tells the two rows apart.
        std::string name = std::to_string(state.spec.handle);
        if (state.incarnation > 1) {
            name.append("#").append(std::to_string(state.incarnation));
        }
        if (state.spec.weaponCollection == kDoubledKind) {
            name.append("*");
        }
        const Hash weapon = state.spec.weapon;
        const char* listed = weapon == 0 ? "" : isListedWeaponHash(weapon) ? "yes" : "no";
        // Such a ped gets a shorter row with the reason and adds nothing to the totals.
        if (!ped.lookedAfter) {
            std::snprintf(line, sizeof line, "%-11s %-38s %-6s  (not looked after: %s)\n",
                          name.c_str(), shortWeaponName(catalogue, weapon).c_str(), listed,
                          notLookedAfterReason(state).name);
            out << line;
            continue;
        }
        ++lookedAfter;
        const WeaponInfo* info = catalogue.weapon(weapon);
        // Without an ammunition type the column shows "-", since a 0 would read as having run out.
        const bool hasAmmoType = info != nullptr && info->ammoType != 0;
        // The strings made inside this call live until the call ends, so their c_str() pointers
        // hold; kept in variables beforehand, the pointers would dangle.
        std::snprintf(line, sizeof line, format, name.c_str(),
                      shortWeaponName(catalogue, weapon).c_str(), listed,
                      ped.supply           ? std::to_string(*ped.supply).c_str()
                      : ped.supplyOfNoType ? "none"
                                           : "-",
                      std::to_string(ped.resupplies).c_str(),
                      hasAmmoType ? std::to_string(ped.roundsLeft).c_str() : "-",
                      dropsText(ped).c_str(), joined(ped.tookUp).c_str());
        out << line;
        // The indent of 12 is the first column's 11 and its space, so a note starts under the
        // weapon name.
        for (const std::string& note :
             {unchangedText(catalogue, ped), keptText(catalogue, state, ped)}) {
            if (!note.empty()) {
                out << std::string(12, ' ') << note << "\n";
            }
        }
        supplies += ped.supplied() ? 1 : 0;
        // This and the doubled count overlap: a listed weapon on a ped of the doubled kind is in
        // both, so the two need not add up to supplies.
        listedSupplies += ped.supplied() && isListedWeaponHash(ped.supplyWeapon) ? 1 : 0;
        doubledSupplies += ped.supplied() && state.spec.weaponCollection == kDoubledKind ? 1 : 0;
        suppliesOfNoType += ped.supplyOfNoType ? 1 : 0;
        laterSupplies += ped.otherSupplies;
        laterSuppliesOfNoType += ped.otherSuppliesOfNoType;
        resupplies += ped.resupplies;
        resuppliesOfNoType += ped.resuppliesOfNoType;
        infiniteOff += ped.infiniteAmmoOff ? 1 : 0;
        for (std::size_t reason = 0; reason < drops.size(); ++reason) {
            drops[reason] += ped.drops[reason];
        }
        swaps += ped.swaps;
        putInHand += ped.putInHand;
        collections += ped.collections;
        nothingToSwapTo += ped.nothingToSwapTo;
        for (const auto& [asked, count] : ped.handUnchanged) {
            handUnchanged += count;
        }
        roundsOfNoType += ped.roundsOfNoType;
    }
    // Explains the columns and marks of the rows above, so a change to a column, the "*" or the
    // "#" has to be made here as well.
    out << "\n"
           "supply      rounds set at its first supply for the weapon shown, the first it was "
           "seen holding; none: a supply of no ammunition type, which sets no rounds\n"
           "resupplies  new supplies after it had run dry, for any of its weapons, of no "
           "ammunition type too: one at most per weapon\n"
           "left        rounds of the shown weapon's ammunition type at the end\n"
           "dropped     weapons that left it, by reason, with where each was: the hand or the "
           "attach point\n"
           "took up     what it took in hand: by a swap, put in its hand, or its kind's "
           "collection\n"
           "-           none: under supply, no supply for the weapon shown (its handle was known "
           "with it); under left, no ammunition type; under dropped and took up, nothing\n"
           "weapons without their WEAPON_ prefix; * the doubled kind (weapon collection "
           "0xEA0BCD20); #2 a later ped with a reused handle;\n"
           "a line under a ped: what it was told that changed nothing, and what it kept when it "
           "went down\n";
    out << "not looked after: flintcache never handled the ped:";
    // Reads the table that notLookedAfterReason picks from, so the reasons explained here carry
    // the names shown in the rows.
    for (std::size_t i = 0; i < kNotLookedAfterReasons.size(); ++i) {
        out << (i == 0 ? " " : "; ") << kNotLookedAfterReasons[i].name << ", "
            << kNotLookedAfterReasons[i].meaning;
    }
    out << "\n\n";

    // Covers the drops of looked-after peds; the player's hot-key drops have a line of their own
    // further down.
    int dropped = 0;
    for (const int count : drops) {
        dropped += count;
    }
    // A run of zero frames shows 0.0 instead of dividing by zero.
    const double perFrame =
        facts.frames > 0 ? static_cast<double>(world.nativeCalls()) / facts.frames : 0.0;
    const auto plural = [](int count, const char* one, const char* more) {
        return std::to_string(count) + " " + (count == 1 ? one : more);
    };
    std::snprintf(line, sizeof line,
                  "totals\n"
                  "  peds looked after             %d of the %zu in the street\n"
                  "  first supplies                %d, one per ped for the weapon shown: %d for a "
                  "listed weapon (x6), %d on the doubled kind (x2), %d of no ammunition type\n"
                  "  supplies for weapons taken up %d, each the first for a ped's later weapon: "
                  "%d of no ammunition type\n"
                  "  resupplies                    %d, one at most per ped and weapon: %d of no "
                  "ammunition type\n"
                  "  infinite ammunition           switched off for %s that had it on\n",
                  lookedAfter, world.peds().size(), supplies, listedSupplies, doubledSupplies,
                  suppliesOfNoType, laterSupplies, laterSuppliesOfNoType, resupplies,
                  resuppliesOfNoType, plural(infiniteOff, "ped", "peds").c_str());
    // Has to be written before printEveryFrame, which writes straight to out and whose lines
    // belong in the middle of the totals.
    out << line;
    printEveryFrame(world, street, out);
    std::snprintf(line, sizeof line,
                  "  weapons dropped               %d (%s); %d of them with physics and gravity "
                  "on, as flintcache keeps them for the weapon in hand\n"
                  "  weapons taken up              %d by a swap, %d put in hand; %s given "
                  "its kind's collection\n",
                  dropped, countsText(drops).c_str(), street.droppedWeaponsThatFell, swaps,
                  putInHand, plural(collections, "ped", "peds").c_str());
    out << line;
    std::snprintf(line, sizeof line,
                  "  told, and nothing changed     to swap %s, to take up a weapon %s; given "
                  "rounds of no ammunition type %s\n"
                  "  player hot-key drops          %d\n"
                  "  natives per frame             %.1f calls from flintcache to the game, on "
                  "average\n"
                  "  item sets                     %d created, %d released\n",
                  plural(nothingToSwapTo, "time", "times").c_str(),
                  plural(handUnchanged, "time", "times").c_str(),
                  plural(roundsOfNoType, "time", "times").c_str(), street.playerDrops, perFrame,
                  world.setsCreated(), world.setsReleased());
    out << line;
    // A native the world has no answer for is answered with zeros: say so.
    for (const auto& [hash, calls] : world.unanswered()) {
        // Room for "0x", 16 hex digits and the closing null, 19 characters.
        char shownHash[24];
        std::snprintf(shownHash, sizeof shownHash, "0x%016llX",
                      static_cast<unsigned long long>(hash));
        const std::string_view name = natives::nameOf(hash);
        // A native without a known name is shown by its hash. The name is copied into a string
        // because a string_view need not end in a null, which %s requires.
        std::snprintf(line, sizeof line,
                      "  no answer in the sandbox      %s, called %lld times, answered 0\n",
                      name.empty() ? shownHash : std::string(name).c_str(),
                      static_cast<long long>(calls));
        out << line;
    }
}

}  // namespace sandbox
