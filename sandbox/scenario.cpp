/*
 * Turns the JSON text of a scene into a checked Scenario, and a scene's settings into the text of
 * an ini file. Reading goes in two stages: the from_json overloads fill the structures from the
 * top level down and test each value by itself, then check compares the finished structures with
 * one another and fills in missing attach points. The second stage needs the whole scene, since a
 * ped may name a weapon or share a handle with a ped described elsewhere in it. A ReadError
 * carries the path of the offending field up to parseScenario, which turns it into the message.
 */
#include "sandbox/scenario.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "facts/facts.h"
#include "sandbox/json_reader.h"
#include "settings/settings_file.h"
#include "text/quoted.h"

namespace sandbox {

namespace json {

// A hash: a name as the game hashes it ("WEAPON_REPEATER_CARBINE" and
// "weapon_repeater_carbine" are one weapon), "0x" and 1 to 8 hexadecimal digits, or a number.
void from_json(const Field& in, std::uint32_t& out) {
    if (in.value().is_number_integer()) {
        // The range is that of an unsigned 32-bit value, so a hash above 2147483647 is accepted
        // and a negative number is not.
        out = static_cast<std::uint32_t>(in.integer(0, 0xFFFFFFFFLL));
        return;
    }
    if (!in.value().is_string()) {
        in.fail("expected a name, \"0x...\" or a number, got " + in.shown());
    }
    const std::string& text = in.text();
    // The cast matters because the character tests are undefined for a negative char, which a byte
    // above 127 can be.
    const auto isDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const auto isNameCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    // This test comes before the one for names because "0x1F" consists of name characters too and
    // would otherwise be hashed as a name. The length counts the prefix, so 3 to 10 characters
    // leave 1 to 8 digits, and "0x1F" gives 31. A string of plain digits such as "123" is still a
    // name.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (text.size() < 3 || text.size() > 10 ||
            !std::all_of(text.begin() + 2, text.end(), isDigit)) {
            in.fail("expected \"0x\" and 1 to 8 hexadecimal digits, got " + in.shown());
        }
        // Eight hexadecimal digits fill 32 bits at most, so the conversion cannot overflow even
        // where unsigned long is 32 bits wide.
        out = static_cast<std::uint32_t>(std::stoul(text.substr(2), nullptr, 16));
        return;
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isNameCharacter)) {
        in.fail("expected a name of letters, digits and _, \"0x...\" or a number, got " +
                in.shown());
    }
    out = joaat(text);
}

}  // namespace json

using json::Field;
using json::Object;
using json::ReadError;

// The readers of each structure live in this namespace, where the reader's
// templates find them by the structure's type.

void from_json(const Field& in, Attacker& out) {
    const std::string& by = in.text();
    if (by == "ped") {
        out = Attacker::Ped;
    } else if (by == "vehicle") {
        out = Attacker::Vehicle;
    } else {
        in.fail("expected \"ped\" or \"vehicle\", got " + in.shown());
    }
}

void from_json(const Field& in, Shot& shot) {
    Object object(in);
    // A bone left out stays an empty optional, which is different from bone number 0.
    if (const auto bone = object.find("bone")) {
        if (bone->value().is_string()) {
            shot.bone = boneNamed(bone->text());
            if (!shot.bone) {
                bone->fail(
                    "unknown bone " + bone->shown() +
                    " (named: SKEL_R_Hand, SKEL_R_Forearm, SKEL_R_UpperArm; others by number)");
            }
        } else {
            shot.bone = static_cast<std::int32_t>(bone->integer(0, 0xFFFF));
        }
    }
    object.optional("damage", shot.damage, 0, std::numeric_limits<std::int32_t>::max());
    object.optional("by", shot.by);
    object.finish();
}

// One action per event, as the key that names it.
void from_json(const Field& in, Event& event) {
    Object object(in);
    object.optional("at", event.at, 0, kMostFrames);
    object.required("ped", event.ped);
    struct Action {
        const char* key;
        Event::Kind kind;
    };
    static constexpr Action kActions[] = {
        {"shot", Event::Kind::Shot},           {"mounts", Event::Kind::Mounts},
        {"dismounts", Event::Kind::Dismounts}, {"dragged", Event::Kind::Dragged},
        {"grappled", Event::Kind::Grappled},   {"grappling", Event::Kind::Grappling},
        {"released", Event::Kind::Released},   {"dies", Event::Kind::Dies},
        {"moves", Event::Kind::Moves},         {"walksOut", Event::Kind::WalksOut},
        {"walksIn", Event::Kind::WalksIn},
    };
    // The loop visits the whole table even after a match, so that an event with two actions is
    // caught as well as one with none, and so that the message can list every key.
    int actions = 0;
    std::string names;
    for (const Action& action : kActions) {
        names += (names.empty() ? "" : ", ") + std::string(action.key);
        const auto field = object.find(action.key);
        if (!field) {
            continue;
        }
        ++actions;
        event.kind = action.kind;
        // A shot and a move bring data of their own. The other actions are mere flags, and a false
        // one is refused instead of being taken as absent: {"ped": 5, "dies": false} is an error
        // at "dies".
        if (action.kind == Event::Kind::Shot) {
            from_json(*field, event.shot);
        } else if (action.kind == Event::Kind::Moves) {
            json::from_json(*field, event.velocity);
        } else if (!field->boolean()) {
            field->fail("must be true");
        }
    }
    if (actions != 1) {
        in.fail("needs exactly one of: " + names);
    }
    object.finish();
}

void from_json(const Field& in, std::vector<std::pair<Hash, std::int32_t>>& rounds) {
    Object object(in);
    for (const auto& [key, value] : object.entries()) {
        Hash type = 0;
        // The key is wrapped as a field of its own so that it follows the same rules as any other
        // hash, with the path of its value for messages. {"0x10": 50} gives the pair 16 and 50.
        // Keys that spell one type in two ways, such as "0x10" and "0X10", give two pairs, as
        // nothing is merged here.
        json::from_json(Field(nlohmann::json(key), value.path()), type);
        rounds.emplace_back(type, static_cast<std::int32_t>(
                                      value.integer(0, std::numeric_limits<std::int32_t>::max())));
    }
}

// A carried weapon: the weapon alone, which goes where its group goes, or
// {"weapon": ..., "at": "SATCHEL"} at a point of the scene's choosing.
void from_json(const Field& in, CarriedWeapon& carried) {
    // In the short form the point is left as it was, and placeCarried chooses one later for a
    // weapon whose point is 0.
    if (!in.value().is_object()) {
        json::from_json(in, carried.weapon);
        return;
    }
    Object object(in);
    object.required("weapon", carried.weapon);
    if (const auto at = object.find("at")) {
        if (!at->value().is_string()) {
            at->fail("expected an attach point's name (PISTOL_R, SATCHEL, ...), got " +
                     at->shown());
        }
        carried.point = attachPointNamed(at->text());
        // The hand is a known name, so it needs its own refusal before the test for unknown names,
        // which come back negative. The list of known points leaves the hand out for the same
        // reason.
        if (carried.point == kPrimaryHand) {
            at->fail(at->shown() + " is the hand: put the weapon in hand under \"weapon\"");
        }
        if (carried.point < 0) {
            std::string known;
            for (const facts::AttachPoint& point : facts::kAttachPoints) {
                if (point.index > kPrimaryHand) {
                    known += (known.empty() ? "" : ", ") + std::string(point.shortName());
                }
            }
            at->fail("unknown attach point " + at->shown() + " (known: " + known + ")");
        }
    }
    object.finish();
}

void from_json(const Field& in, PedSpec& ped) {
    Object object(in);
    object.required("handle", ped.handle);
    if (const auto model = object.find("model")) {
        json::from_json(*model, ped.model);
        // Messages show a model as the scene spells it; one given as a number is shown in
        // hexadecimal.
        ped.modelText = model->value().is_string() ? model->text() : hex32(ped.model);
    }
    object.optional("weaponCollection", ped.weaponCollection);
    object.optional("human", ped.human);
    object.optional("position", ped.position);
    object.optional("velocity", ped.velocity);
    object.optional("health", ped.health, 0, std::numeric_limits<std::int32_t>::max());
    object.optional("maxHealth", ped.maxHealth, 0, std::numeric_limits<std::int32_t>::max());
    object.optional("mounted", ped.mounted);
    object.optional("weapon", ped.weapon);
    object.optional("carries", ped.carries);
    if (const auto ammo = object.find("ammo")) {
        from_json(*ammo, ped.ammo);
    }
    object.optional("infiniteAmmo", ped.infiniteAmmo);
    object.optional("fireEvery", ped.fireEvery, 0, 100'000);
    // The lower bound of -1 lets a scene write out "never", the value that also holds when the
    // field is missing. The same goes for "leavesAt".
    object.optional("picksUpAfter", ped.picksUpAfter, -1, kMostFrames);
    object.optional("appearsAt", ped.appearsAt, 0, kMostFrames);
    object.optional("leavesAt", ped.leavesAt, -1, kMostFrames);
    object.finish();
    // The two are compared only after both are read, and a missing one counts with its default of
    // 100. A scene that gives just "health": 150 is therefore refused, and so is one that gives
    // just "maxHealth": 50.
    if (ped.health > ped.maxHealth) {
        in.fail("health " + std::to_string(ped.health) + " is above maxHealth " +
                std::to_string(ped.maxHealth));
    }
}

void from_json(const Field& in, HotKeyHold& hold) {
    Object object(in);
    object.optional("from", hold.from, 0, kMostFrames);
    object.optional("to", hold.to, 0, kMostFrames);
    if (const auto keys = object.find("keys")) {
        json::from_json(*keys, hold.keys);
        if (hold.keys.empty()) {
            keys->fail("expected at least one virtual-key code");
        }
        for (std::size_t i = 0; i < hold.keys.size(); ++i) {
            // The failure is raised on the element, so the message points at the one key code that
            // is out of range and not at the list.
            if (hold.keys[i] < 0 || hold.keys[i] > 255) {
                (*keys)[i].fail("a virtual-key code is 0 to 255");
            }
        }
    }
    object.finish();
    // "to" is the first frame with the keys up, so equal values are allowed and hold the keys for
    // no frame. "to" defaults to 0, which means that {"from": 10} alone is refused.
    if (hold.to < hold.from) {
        in.fail("\"to\" must not come before \"from\"");
    }
}

void from_json(const Field& in, PlayerSpec& player) {
    Object object(in);
    object.optional("handle", player.handle);
    object.optional("position", player.position);
    object.optional("weapon", player.weapon);
    // Unlike a ped, the player has no "never" here: the smallest wait is 0 frames.
    object.optional("picksUpAfter", player.picksUpAfter, 0, kMostFrames);
    object.optional("hotKey", player.hotKey);
    object.finish();
}

// A weapon of the scene's own: its group gives what the game's tests answer
// for it and where a ped carries it, unless the scene says otherwise.
void from_json(const Field& in, WeaponInfo& weapon) {
    Object object(in);
    std::string name;
    Hash hash = 0;
    if (const auto named = object.find("name")) {
        name = named->text();
        // The hash of the name is only a starting value. A "hash" field read below replaces it,
        // while the name is still passed on to describeWeapon.
        json::from_json(*named, hash);
    }
    // The hash must be read on the left of the &&. With the operands swapped, a weapon that has a
    // name would skip the read and its explicit hash would be lost.
    if (!object.optional("hash", hash) && name.empty()) {
        in.fail("needs a name or a hash");
    }
    Hash group = 0;
    object.optional("group", group);
    // This assignment replaces the whole structure, so it has to come before the optional fields,
    // which then override single values. A weapon without a group is described with group 0.
    weapon = describeWeapon(name, hash, group);
    object.optional("ammo", weapon.ammoType);
    object.optional("twoHanded", weapon.twoHanded);
    object.optional("gun", weapon.gun);
    object.optional("melee", weapon.melee);
    object.optional("thrown", weapon.thrown);
    object.optional("knife", weapon.knife);
    object.optional("clipSize", weapon.clipSize, 0, 1000);
    object.finish();
}

void from_json(const Field& in, WeaponCollection& collection) {
    Object object(in);
    object.required("name", collection.hash);
    object.optional("weapons", collection.weapons);
    object.finish();
}

// The settings a scene starts with, as a player would write them: each
// value, a number or the text after the "=", goes into the file as it is and
// is read there by the plug-in's own rules.
void from_json(const Field& in, std::vector<SceneSetting>& settings) {
    Object object(in);
    std::string known;
    // Walking the known settings, not the scene's fields, puts the result in the order of
    // kSettingSpecs however the scene orders them.
    for (const SettingSpec& spec : kSettingSpecs) {
        known += (known.empty() ? "" : ", ") + std::string(spec.name);
        const auto field = object.find(spec.name);
        if (!field) {
            continue;
        }
        SceneSetting setting{spec.name, ""};
        if (field->value().is_number_integer()) {
            setting.value =
                std::to_string(field->integer(std::numeric_limits<std::int64_t>::min(),
                                              std::numeric_limits<std::int64_t>::max()));
        } else {
            setting.value = field->text();
            // A line break inside a value would end its line in the ini file and start another
            // one, which could pass for a further setting.
            if (std::any_of(setting.value.begin(), setting.value.end(),
                            [](char c) { return c == '\r' || c == '\n'; })) {
                field->fail("a setting is one line");
            }
        }
        settings.push_back(setting);
    }
    object.finish();
}

void from_json(const Field& in, Scenario& s) {
    Object object(in);
    object.optional("name", s.name);
    object.optional("frames", s.frames, 0, kMostFrames);
    object.optional("settings", s.settings);
    // The seed is read as a signed 32-bit number and then widened, so a scene can give 0 to
    // 2147483647. Without the field the scenario keeps its own default.
    std::int32_t seed = 1;
    if (object.optional("seed", seed, 0, std::numeric_limits<std::int32_t>::max())) {
        s.seed = static_cast<std::uint64_t>(seed);
    }
    object.optional("player", s.player);
    object.optional("weapons", s.weapons);
    object.optional("weaponCollections", s.weaponCollections);
    object.optional("peds", s.peds);
    object.optional("events", s.events);
    object.finish();
}

namespace {

// Builds the paths used in messages. A nested list is passed with its leading dot, so "peds[2]"
// followed by indexed(".carries", 0) reads "peds[2].carries[0]".
std::string indexed(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// Gives each carried weapon its attach point: first those the scene places,
// two at one point refused, then the others in the scene's order where their
// group goes, else at the alternate; with both taken the scene is refused.
void placeCarried(const Catalogue& catalogue, PedSpec& ped, const std::string& path) {
    // Holds the weapons that already have a point, which is what freePointFor looks at. Two passes
    // are needed so that a placed weapon listed late keeps its point: if the first weapon has no
    // point and the second is set at SATCHEL, the first must find SATCHEL taken even though it
    // comes earlier.
    std::vector<CarriedWeapon> placed;
    for (std::size_t w = 0; w < ped.carries.size(); ++w) {
        const CarriedWeapon& named = ped.carries[w];
        if (named.point == 0) {
            continue;
        }
        // Only earlier entries are compared, so a clash is reported once, at the later weapon.
        // Entries still waiting for a point hold 0 and cannot match, since the weapon compared has
        // a point other than 0.
        for (std::size_t other = 0; other < w; ++other) {
            if (ped.carries[other].point == named.point) {
                throw ReadError{path + indexed(".carries", w) + ".at",
                                "ped " + std::to_string(ped.handle) + " carries " +
                                    catalogue.weaponName(ped.carries[other].weapon) + " at " +
                                    attachPointName(named.point) + " already (" +
                                    indexed("carries", other) + ")"};
            }
        }
        placed.push_back(named);
    }
    for (std::size_t w = 0; w < ped.carries.size(); ++w) {
        // This is a reference into the ped, because the chosen point is stored in the scenario
        // itself.
        CarriedWeapon& carried = ped.carries[w];
        if (carried.point != 0) {
            continue;
        }
        const WeaponInfo* info = catalogue.weapon(carried.weapon);
        carried.point = freePointFor(info, placed);
        if (carried.point < 0) {
            throw ReadError{path + indexed(".carries", w),
                            "ped " + std::to_string(ped.handle) + " has no free attach point for " +
                                catalogue.weaponName(carried.weapon) + ": " + takenText(info)};
        }
        // Recording the weapon at once makes its point taken for the next one in the list.
        placed.push_back(carried);
    }
}

// A collection given to a ped: its first weapon in hand, the others where
// their groups go; one that finds no free point is refused.
void checkCollectionFits(const Catalogue& catalogue, const WeaponCollection& collection,
                         const std::string& path) {
    std::vector<CarriedWeapon> placed;
    // Counting starts at 1 because the first weapon is in the hand and needs no attach point. An
    // empty collection or one with a single weapon passes without a look. The points found serve
    // this test alone and are not kept.
    for (std::size_t w = 1; w < collection.weapons.size(); ++w) {
        const WeaponInfo* info = catalogue.weapon(collection.weapons[w]);
        const std::int32_t point = freePointFor(info, placed);
        if (point < 0) {
            throw ReadError{path + indexed(".weapons", w),
                            "a ped given the collection has no free attach point for " +
                                catalogue.weaponName(collection.weapons[w]) + ": " +
                                takenText(info)};
        }
        placed.push_back({collection.weapons[w], point});
    }
}

// What a well-formed file can still get wrong: a weapon or ammunition type
// nobody describes, a handle held twice, an event for a ped that is not
// there, a model with two weapon collections, two weapons at one attach
// point. Places the carried weapons the scene does not place.
void check(Scenario& s) {
    // The scene's own weapons must be added before the first lookup, so that the player, the
    // collections and the peds can name them. The first problem found is thrown and ends the
    // check.
    Catalogue catalogue;
    for (const WeaponInfo& weapon : s.weapons) {
        catalogue.add(weapon);
    }
    const auto checkWeapon = [&catalogue](Hash weapon, const std::string& path) {
        // Hash 0 stands for no weapon and passes, which lets an unarmed ped or player through.
        if (weapon != 0 && catalogue.weapon(weapon) == nullptr) {
            throw ReadError{path, "unknown weapon " + hex32(weapon) +
                                      " (describe a weapon of your own under \"weapons\")"};
        }
    };
    checkWeapon(s.player.weapon, "player.weapon");
    for (std::size_t c = 0; c < s.weaponCollections.size(); ++c) {
        for (std::size_t w = 0; w < s.weaponCollections[c].weapons.size(); ++w) {
            checkWeapon(s.weaponCollections[c].weapons[w],
                        indexed("weaponCollections", c) + indexed(".weapons", w));
        }
        checkCollectionFits(catalogue, s.weaponCollections[c], indexed("weaponCollections", c));
    }
    std::set<Hash> ammoTypes;
    for (const WeaponInfo& weapon : catalogue.weapons()) {
        ammoTypes.insert(weapon.ammoType);
    }
    // Gives the first frame at which the ped is gone. One that never leaves gets the largest frame
    // number, so the overlap test below needs no special case for -1.
    const auto end = [](const PedSpec& ped) {
        return ped.leavesAt >= 0 ? ped.leavesAt : std::numeric_limits<std::int32_t>::max();
    };
    std::vector<std::pair<Hash, Hash>> modelCollections;
    for (std::size_t i = 0; i < s.peds.size(); ++i) {
        PedSpec& ped = s.peds[i];
        const std::string path = indexed("peds", i);
        if (ped.handle == s.player.handle) {
            throw ReadError{path + ".handle", "is the player's handle"};
        }
        // Equal frames are refused as well, since the ped would then be present for no frame. As
        // "appearsAt" defaults to 0, a "leavesAt" of 0 can never pass.
        if (ped.leavesAt >= 0 && ped.leavesAt <= ped.appearsAt) {
            throw ReadError{path + ".leavesAt", "must come after \"appearsAt\""};
        }
        checkWeapon(ped.weapon, path + ".weapon");
        for (std::size_t w = 0; w < ped.carries.size(); ++w) {
            checkWeapon(ped.carries[w].weapon, path + indexed(".carries", w));
        }
        // This comes after the weapons are checked, so that an unknown weapon is reported as such
        // and not as one without a free point.
        placeCarried(catalogue, ped, path);
        for (const auto& [type, rounds] : ped.ammo) {
            // Type 0 is a weapon without one: the world holds no rounds of it.
            if (type == 0) {
                throw ReadError{path + ".ammo",
                                "ammunition type 0 is none: a weapon without an ammunition type "
                                "has no rounds to give"};
            }
            // The type is compared with the whole catalogue, so a ped may hold rounds for a weapon
            // it does not carry.
            if (ammoTypes.count(type) == 0) {
                throw ReadError{path + ".ammo",
                                "no weapon fires ammunition type " + catalogue.ammoName(type)};
            }
        }
        // No collection counts as collection 0, so a model that has a collection on one ped and
        // none on another is refused too.
        for (const auto& [known, collection] : modelCollections) {
            if (known == ped.model && collection != ped.weaponCollection) {
                throw ReadError{path + ".weaponCollection",
                                ped.modelText + " has weapon collection " + hex32(collection) +
                                    " elsewhere: one model, one collection"};
            }
        }
        modelCollections.emplace_back(ped.model, ped.weaponCollection);
        for (std::size_t j = 0; j < i; ++j) {
            const PedSpec& other = s.peds[j];
            // Two stays overlap when each begins before the other ends. If one ped leaves at frame
            // 100, another may take its handle at 100, because 100 < 100 is false, but not at 99.
            if (other.handle == ped.handle && other.appearsAt < end(ped) &&
                ped.appearsAt < end(other)) {
                throw ReadError{path + ".handle", std::to_string(ped.handle) +
                                                      " is still held by " + indexed("peds", j) +
                                                      ": give that one a \"leavesAt\" before "
                                                      "this one's \"appearsAt\""};
            }
        }
    }
    for (std::size_t e = 0; e < s.events.size(); ++e) {
        const Event& event = s.events[e];
        // Several peds can hold one handle at different times, so any of them may match. A ped
        // with "appearsAt" 10 and "leavesAt" 20 can have events at frames 10 to 19.
        const bool there = std::any_of(s.peds.begin(), s.peds.end(), [&event](const PedSpec& ped) {
            return ped.handle == event.ped && ped.appearsAt <= event.at &&
                   (ped.leavesAt < 0 || event.at < ped.leavesAt);
        });
        if (!there) {
            throw ReadError{indexed("events", e) + ".ped", "no ped " + std::to_string(event.ped) +
                                                               " is in the street at frame " +
                                                               std::to_string(event.at)};
        }
    }
}

}  // namespace

std::optional<Scenario> parseScenario(const std::string& text, const std::string& fileName,
                                      std::string& error) {
    // Field names and values from the file reach the message: it stays one
    // line that cannot drive a terminal.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; })) {
        error = oneLine(fileName) + ": is empty: a scenario is a JSON object, {} at the least";
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = oneLine(fileName) + ": not valid JSON: " + oneLine(e.what());
        return std::nullopt;
    }
    try {
        Scenario scenario;
        from_json(Field(document, ""), scenario);
        // Only a scenario that passes this step is returned. It must not be skipped for a trusted
        // text either, because it also sets the attach points.
        check(scenario);
        return scenario;
    } catch (const ReadError& e) {
        // A problem with the document as a whole has no path and is shown as "(top level)". A
        // nested one reads, for example, "street.json: peds[2].handle: is the player's handle".
        error = oneLine(fileName) + ": " + oneLine(e.path.empty() ? "(top level)" : e.path) + ": " +
                oneLine(e.why);
    }
    return std::nullopt;
}

std::string settingsFileText(const Scenario& scenario) {
    std::string text;
    std::string section;
    // The outer loop follows kSettingSpecs, so the file has the order of the specs, and a setting
    // whose name is not among them is left out. Without settings the text is empty.
    for (const SettingSpec& spec : kSettingSpecs) {
        for (const SceneSetting& setting : scenario.settings) {
            if (setting.name != spec.name) {
                continue;
            }
            // A header is written only when the section changes, so two neighbouring settings of
            // one section share a single header.
            if (section != spec.section) {
                section = spec.section;
                text += "[" + section + "]\r\n";
            }
            text += setting.name + " = " + setting.value + "\r\n";
        }
    }
    return text;
}

Scenario defaultScenario() {
    std::string error;
    const std::optional<Scenario> street =
        parseScenario(kBusyStreetJson, "busy_street.json", error);
    // If the built-in text did not parse, the result would be a plain Scenario of 600 frames
    // without peds, and the error text would be dropped.
    return street.value_or(Scenario{});
}

}  // namespace sandbox
