#include "sandbox/scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "peds/weapon_list.h"

namespace sandbox {

bool isListedWeaponHash(std::uint32_t hash) {
    return std::find(kListedWeaponHashes.begin(), kListedWeaponHashes.end(), hash) !=
           kListedWeaponHashes.end();
}

namespace {

using nlohmann::json;

// Thrown with the path of the offending field; caught at the top.
struct FieldError {
    std::string path;
    std::string why;
};

std::string describe(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

std::int64_t integer(const json& value, const std::string& path, std::int64_t low,
                     std::int64_t high) {
    if (!value.is_number_integer()) {
        throw FieldError{path, "expected a whole number, got " + describe(value)};
    }
    const bool isUnsigned = value.is_number_unsigned();
    if (isUnsigned && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        throw FieldError{path, "must be at most " + std::to_string(high)};
    }
    const std::int64_t number = value.get<std::int64_t>();
    if (number < low || number > high) {
        throw FieldError{path, "must be between " + std::to_string(low) + " and " +
                                   std::to_string(high) + ", got " + describe(value)};
    }
    return number;
}

std::int32_t int32(const json& value, const std::string& path) {
    return static_cast<std::int32_t>(integer(value, path, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
}

std::int32_t frameNumber(const json& value, const std::string& path) {
    return static_cast<std::int32_t>(integer(value, path, -1, 100000000));
}

// A 32-bit hash: a number, or a string "0x" followed by hexadecimal digits.
std::uint32_t hash32(const json& value, const std::string& path) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() < 3 || text.size() > 10 || text[0] != '0' ||
            (text[1] != 'x' && text[1] != 'X') ||
            !std::all_of(text.begin() + 2, text.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            throw FieldError{
                path, "expected \"0x\" and 1 to 8 hexadecimal digits, got " + describe(value)};
        }
        return static_cast<std::uint32_t>(std::stoul(text.substr(2), nullptr, 16));
    }
    if (value.is_number_integer()) {
        return static_cast<std::uint32_t>(integer(value, path, 0, 0xFFFFFFFFLL));
    }
    throw FieldError{path,
                     "expected a 32-bit hash (a number or \"0x...\"), got " + describe(value)};
}

float number(const json& value, const std::string& path) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "inf" || text == "-inf") {
            return text[0] == '-' ? -INFINITY : INFINITY;
        }
    }
    if (!value.is_number()) {
        throw FieldError{
            path, "expected a number (or \"nan\", \"inf\", \"-inf\"), got " + describe(value)};
    }
    return value.get<float>();
}

bool boolean(const json& value, const std::string& path) {
    if (!value.is_boolean()) {
        throw FieldError{path, "expected true or false, got " + describe(value)};
    }
    return value.get<bool>();
}

template <std::size_t N, typename T, typename Read>
std::array<T, N> fixedArray(const json& value, const std::string& path, Read read) {
    if (!value.is_array() || value.size() != N) {
        throw FieldError{
            path, "expected an array of " + std::to_string(N) + " values, got " + describe(value)};
    }
    std::array<T, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = read(value[i], path + "[" + std::to_string(i) + "]");
    }
    return out;
}

// Calls `read` for each known key of an object and refuses unknown ones, so
// that a misspelt field is an error rather than silently ignored.
template <typename Handlers>
void object(const json& value, const std::string& path, const Handlers& handlers) {
    if (!value.is_object()) {
        throw FieldError{path, "expected an object, got " + describe(value)};
    }
    for (const auto& [key, field] : value.items()) {
        const std::string fieldPath = path.empty() ? key : path + "." + key;
        bool known = false;
        for (const auto& [name, handler] : handlers) {
            if (name == key) {
                handler(field, fieldPath);
                known = true;
            }
        }
        if (!known) {
            std::string names;
            for (const auto& handler : handlers) {
                names += (names.empty() ? "" : ", ") + std::string(handler.first);
            }
            throw FieldError{fieldPath, "unknown field (known: " + names + ")"};
        }
    }
}

using Handler = std::pair<const char*, std::function<void(const json&, const std::string&)>>;

PedConditions readConditions(const json& value, const std::string& path) {
    PedConditions c;
    const std::vector<Handler> handlers = {
        {"ratio",
         [&](const json& v, const std::string& p) {
             const auto r = fixedArray<2, std::int32_t>(v, p, int32);
             c.ratioNumerator = r[0];
             c.ratioDenominator = r[1];
         }},
        {"pair",
         [&](const json& v, const std::string& p) { c.pair = fixedArray<2, bool>(v, p, boolean); }},
        {"measure", [&](const json& v, const std::string& p) { c.measure = number(v, p); }},
        {"ratioTerms",
         [&](const json& v, const std::string& p) {
             c.ratioTerms = fixedArray<3, bool>(v, p, boolean);
         }},
        {"directTerms",
         [&](const json& v, const std::string& p) {
             c.directTerms = fixedArray<2, bool>(v, p, boolean);
         }},
        {"code", [&](const json& v, const std::string& p) { c.code = hash32(v, p); }},
    };
    object(value, path, handlers);
    return c;
}

PedSpec readPed(const json& value, const std::string& path) {
    PedSpec ped;
    bool hasHandle = false;
    const std::vector<Handler> handlers = {
        {"handle",
         [&](const json& v, const std::string& p) {
             ped.handle = int32(v, p);
             hasHandle = true;
         }},
        {"position",
         [&](const json& v, const std::string& p) {
             ped.position = fixedArray<3, float>(v, p, number);
         }},
        {"velocity",
         [&](const json& v, const std::string& p) {
             ped.velocity = fixedArray<2, float>(v, p, number);
         }},
        {"weapon", [&](const json& v, const std::string& p) { ped.weapon = hash32(v, p); }},
        {"ammo", [&](const json& v, const std::string& p) { ped.ammo = int32(v, p); }},
        {"fireEvery",
         [&](const json& v, const std::string& p) {
             ped.fireEvery = static_cast<std::int32_t>(integer(v, p, 0, 100000));
         }},
        {"kind", [&](const json& v, const std::string& p) { ped.kind = hash32(v, p); }},
        {"flag", [&](const json& v, const std::string& p) { ped.flag = boolean(v, p); }},
        {"thrown", [&](const json& v, const std::string& p) { ped.thrownWeapon = hash32(v, p); }},
        {"melee", [&](const json& v, const std::string& p) { ped.meleeWeapon = hash32(v, p); }},
        {"appearsAt",
         [&](const json& v, const std::string& p) { ped.appearsAt = frameNumber(v, p); }},
        {"diesAt", [&](const json& v, const std::string& p) { ped.diesAt = frameNumber(v, p); }},
        {"leavesAt",
         [&](const json& v, const std::string& p) { ped.leavesAt = frameNumber(v, p); }},
        {"conditions",
         [&](const json& v, const std::string& p) { ped.conditions = readConditions(v, p); }},
    };
    object(value, path, handlers);
    if (!hasHandle) {
        throw FieldError{path + ".handle", "missing: every ped needs a handle"};
    }
    return ped;
}

WeaponSpec readWeapon(const json& value, const std::string& path) {
    WeaponSpec weapon;
    bool hasHash = false;
    const std::vector<Handler> handlers = {
        {"hash",
         [&](const json& v, const std::string& p) {
             weapon.hash = hash32(v, p);
             hasHash = true;
         }},
        {"ammoType", [&](const json& v, const std::string& p) { weapon.ammoType = hash32(v, p); }},
        {"canDrop", [&](const json& v, const std::string& p) { weapon.canDrop = boolean(v, p); }},
        {"kindTests",
         [&](const json& v, const std::string& p) {
             weapon.kindTests = fixedArray<3, bool>(v, p, boolean);
         }},
    };
    object(value, path, handlers);
    if (!hasHash) {
        throw FieldError{path + ".hash", "missing: every weapon needs a hash"};
    }
    return weapon;
}

HotKeyHold readHold(const json& value, const std::string& path) {
    HotKeyHold hold;
    const std::vector<Handler> handlers = {
        {"from", [&](const json& v, const std::string& p) { hold.from = frameNumber(v, p); }},
        {"to", [&](const json& v, const std::string& p) { hold.to = frameNumber(v, p); }},
        {"keys",
         [&](const json& v, const std::string& p) {
             if (!v.is_array() || v.empty()) {
                 throw FieldError{p, "expected an array of virtual-key codes"};
             }
             hold.keys.clear();
             for (std::size_t i = 0; i < v.size(); ++i) {
                 hold.keys.push_back(static_cast<std::int32_t>(
                     integer(v[i], p + "[" + std::to_string(i) + "]", 0, 255)));
             }
         }},
    };
    object(value, path, handlers);
    if (hold.to < hold.from) {
        throw FieldError{path + ".to", "must not come before \"from\""};
    }
    return hold;
}

template <typename T, typename Read>
std::vector<T> list(const json& value, const std::string& path, Read read) {
    if (!value.is_array()) {
        throw FieldError{path, "expected an array, got " + describe(value)};
    }
    std::vector<T> out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        out.push_back(read(value[i], path + "[" + std::to_string(i) + "]"));
    }
    return out;
}

Scenario readScenario(const json& document) {
    Scenario s;
    const std::vector<Handler> handlers = {
        {"name",
         [&](const json& v, const std::string& p) {
             if (!v.is_string()) {
                 throw FieldError{p, "expected a string, got " + describe(v)};
             }
             s.name = v.get<std::string>();
         }},
        {"frames",
         [&](const json& v, const std::string& p) {
             s.frames = static_cast<std::int32_t>(integer(v, p, 0, 100000000));
         }},
        {"seed",
         [&](const json& v, const std::string& p) {
             s.seed = static_cast<std::uint64_t>(
                 integer(v, p, 0, std::numeric_limits<std::int64_t>::max()));
         }},
        {"player",
         [&](const json& v, const std::string& p) {
             const std::vector<Handler> player = {
                 {"handle",
                  [&](const json& f, const std::string& q) { s.playerHandle = int32(f, q); }},
                 {"position",
                  [&](const json& f, const std::string& q) {
                      s.playerPosition = fixedArray<3, float>(f, q, number);
                  }},
                 {"weapon",
                  [&](const json& f, const std::string& q) { s.playerWeapon = hash32(f, q); }},
                 {"rearmAfter",
                  [&](const json& f, const std::string& q) {
                      s.playerRearmAfter = static_cast<std::int32_t>(integer(f, q, 0, 100000));
                  }},
                 {"hotKey",
                  [&](const json& f, const std::string& q) {
                      s.hotKey = list<HotKeyHold>(f, q, readHold);
                  }},
             };
             object(v, p, player);
         }},
        {"weapons", [&](const json& v,
                        const std::string& p) { s.weapons = list<WeaponSpec>(v, p, readWeapon); }},
        {"peds",
         [&](const json& v, const std::string& p) { s.peds = list<PedSpec>(v, p, readPed); }},
    };
    object(document, "", handlers);
    // A handle belongs to one ped at a time: a later ped may take it up only
    // after the earlier one has left.
    auto end = [](const PedSpec& ped) {
        return ped.leavesAt >= 0 ? ped.leavesAt : std::numeric_limits<std::int32_t>::max();
    };
    for (std::size_t i = 0; i < s.peds.size(); ++i) {
        const std::string path = "peds[" + std::to_string(i) + "]";
        if (s.peds[i].handle == s.playerHandle) {
            throw FieldError{path + ".handle", "is the player's handle"};
        }
        if (s.peds[i].leavesAt >= 0 && s.peds[i].leavesAt <= s.peds[i].appearsAt) {
            throw FieldError{path + ".leavesAt", "must come after \"appearsAt\""};
        }
        for (std::size_t j = 0; j < i; ++j) {
            const PedSpec& a = s.peds[j];
            const PedSpec& b = s.peds[i];
            if (a.handle == b.handle && a.appearsAt < end(b) && b.appearsAt < end(a)) {
                throw FieldError{
                    path + ".handle",
                    std::to_string(b.handle) + " is still held by peds[" + std::to_string(j) +
                        "]: give that one a \"leavesAt\" before this one's \"appearsAt\""};
            }
        }
    }
    return s;
}

}  // namespace

std::optional<Scenario> parseScenario(const std::string& text, const std::string& fileName,
                                      std::string& error) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    try {
        return readScenario(document);
    } catch (const FieldError& e) {
        error = fileName + ": " + (e.path.empty() ? "(top level)" : e.path) + ": " + e.why;
    } catch (const json::exception& e) {
        error = fileName + ": " + e.what();
    }
    return std::nullopt;
}

Scenario defaultScenario() {
    Scenario s;
    s.name = "busy street";
    s.playerHandle = 1;
    s.playerWeapon = 0x1B83E2AD;  // the player's revolver, unlisted
    s.playerRearmAfter = 40;
    s.hotKey = {{120, 200, {164, 88}}, {400, 430, {164, 88}}};

    // A few street weapons with ammunition types; the listed ones come from
    // the plug-in's own list.
    s.weapons = {
        {0xA6FE9435, 0x3001, true, {true, true, true}},
        {0x1EAA7376, 0x3002, true, {true, true, true}},
        {0xC9622757, 0x3003, true, {true, false, true}},
        {0x1B83E2AD, 0x3004, true, {true, true, true}},
        {0x6A3A1E4C, 0x3005, false, {true, true, true}},
        {0x0DB8D5C3, 0x3006, true, {false, true, true}},
    };
    std::vector<std::uint32_t> armoury;
    for (const WeaponSpec& weapon : s.weapons) {
        armoury.push_back(weapon.hash);
    }
    const std::array<std::uint32_t, 4> kinds = {0x1A2B3C4D, 0x5E6F7081, 0x92A3B4C5, 0xD6E7F809};

    // The street is laid out by its own fixed seed, so every run sees the
    // same people; --seed varies only the game's random amounts.
    std::mt19937 layout(20261216);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(layout() % n); };
    auto coordinate = [&](float range) {
        return static_cast<float>(static_cast<double>(layout() % 20001) / 10000.0 - 1.0) * range;
    };
    for (std::int32_t i = 0; i < 36; ++i) {
        PedSpec ped;
        ped.handle = 100 + i;
        ped.position = {coordinate(220.0F), coordinate(220.0F), 0.0F};
        ped.velocity = {coordinate(0.6F), coordinate(0.6F)};
        ped.weapon = i % 9 == 8 ? 0 : armoury[pick(static_cast<std::uint32_t>(armoury.size()))];
        ped.ammo = static_cast<std::int32_t>(2 + pick(20));
        ped.fireEvery = static_cast<std::int32_t>(1 + pick(4));
        ped.kind = kinds[pick(kinds.size())];
        ped.flag = pick(3) != 0;
        ped.thrownWeapon = pick(2) == 0 ? 0xA5E972D7 : 0;
        ped.meleeWeapon = pick(2) == 0 ? 0xDB21AC8C : 0;
        ped.appearsAt = i < 28 ? 0 : static_cast<std::int32_t>(pick(300));
        if (pick(6) == 0) {
            ped.diesAt = ped.appearsAt + 100 + static_cast<std::int32_t>(pick(300));
        }
        ped.conditions.ratioNumerator = static_cast<std::int32_t>(pick(10));
        ped.conditions.ratioDenominator = 10;
        if (pick(5) == 0) {
            ped.conditions.ratioTerms[pick(3)] = true;
        }
        if (pick(8) == 0) {
            ped.conditions.directTerms[pick(2)] = true;
        }
        if (pick(12) == 0) {
            ped.conditions.pair = {true, true};
            ped.conditions.measure = 40.0F + static_cast<float>(pick(30));
        }
        if (pick(10) == 0) {
            ped.conditions.code = 0xB3F1;
        }
        s.peds.push_back(ped);
    }
    // The doubled kind, carrying a listed weapon.
    s.peds[3].kind = 0xEA0BCD20;
    s.peds[3].weapon = 0xA6FE9435;
    s.peds[3].flag = true;
    s.peds[3].position = {30.0F, 40.0F, 0.0F};
    // A ped that dies, and a newcomer who later gets its handle.
    s.peds[5].diesAt = 180;
    s.peds[5].leavesAt = 240;
    PedSpec newcomer = s.peds[6];
    newcomer.handle = s.peds[5].handle;
    newcomer.appearsAt = 300;
    newcomer.weapon = 0x1EAA7376;
    newcomer.position = {20.0F, -15.0F, 0.0F};
    s.peds.push_back(newcomer);
    return s;
}

}  // namespace sandbox
