// What the modding community has published about the game, as the tables in
// facts/ hold it: the natives flintcache calls with their signatures, the
// weapons with their groups, the ammunition types, the weapon attach points
// and the ped config flag flintcache sets. The sandbox, the tests and the
// readmes' checks take these facts from here and nowhere else.
//
// The tables are compiled in and read at compile time: a row with a missing
// column, a number that does not parse, or a hash that is not the hash of its
// name stops the build. The plug-in itself does not include this header; the
// tests pin its own constants to these tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "facts/tables.h"
#include "host/natives.h"

namespace facts {

struct Native {
    std::string_view name;  // NAMESPACE::PUBLIC_NAME
    std::uint64_t hash = 0;
    std::string_view returns;  // the public return type: BOOL, int, float, Vector3, Hash, void...
    std::string_view parameters;  // "Type name; Type name", empty for none
};

// Where the sandbox's ammunition type for a weapon comes from.
enum class AmmoFrom {
    List,     // a type of ammo_types.tsv named after the weapon
    Sandbox,  // the sandbox's own reading, by the weapon's group
    None,     // no type is named after it
};

struct Weapon {
    std::string_view name;
    Hash hash = 0;
    std::string_view group;  // empty for the kinds of damage that have none
    Hash groupHash = 0;
    std::string_view added;  // "base", or the game version that added it
    std::string_view ammo;   // empty for none
    Hash ammoHash = 0;
    AmmoFrom ammoFrom = AmmoFrom::None;
};

struct AmmoType {
    std::string_view name;
    Hash hash = 0;
};

struct AttachPoint {
    std::int32_t index = 0;
    std::string_view name;  // WEAPON_ATTACH_POINT_PISTOL_R
    // The name without its WEAPON_ATTACH_POINT_ prefix, as modders say it: PISTOL_R.
    constexpr std::string_view shortName() const { return name.substr(kPrefix.size()); }
    static constexpr std::string_view kPrefix = "WEAPON_ATTACH_POINT_";
};

struct PedConfigFlag {
    std::int32_t index = 0;
    std::string_view name;
};

namespace detail {

// Not constexpr: reached while a table is read at compile time, it stops
// the build there, with its reason in the compiler's message.
[[noreturn]] inline void badTable(const char* /*why*/) {
    std::abort();
}

// The lines of a table that are rows: neither comments nor its header (the
// first line that is not a comment).
template <typename Visit>
constexpr void forEachRow(std::string_view tsv, Visit visit) {
    bool headerSeen = false;
    while (!tsv.empty()) {
        const std::size_t end = tsv.find('\n');
        std::string_view line = tsv.substr(0, end);
        tsv.remove_prefix(end == std::string_view::npos ? tsv.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        visit(line);
    }
}

constexpr std::size_t rowCount(std::string_view tsv) {
    std::size_t count = 0;
    forEachRow(tsv, [&count](std::string_view) { ++count; });
    return count;
}

// A row's column; a row with fewer columns stops the build.
constexpr std::string_view column(std::string_view line, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            badTable("a row has too few columns");
        }
        line.remove_prefix(tab + 1);
    }
    return line.substr(0, line.find('\t'));
}

constexpr std::uint64_t hexNumber(std::string_view text) {
    if (text.size() < 3 || text.size() > 18 || text[0] != '0' || text[1] != 'x') {
        badTable("a hash is not 0x and 1 to 16 hexadecimal digits");
    }
    std::uint64_t value = 0;
    for (const char c : text.substr(2)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) {
            badTable("a hash has a character that is no hexadecimal digit");
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

constexpr Hash hash32(std::string_view text) {
    const std::uint64_t value = hexNumber(text);
    if (value > 0xFFFFFFFFU) {
        badTable("a 32-bit hash has more than 8 digits");
    }
    return static_cast<Hash>(value);
}

constexpr std::int32_t integer(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9) {
        badTable("an index is no whole number");
    }
    std::int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            badTable("an index is no whole number");
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// "-" in a column: nothing there.
constexpr std::string_view orEmpty(std::string_view text) {
    return text == "-" ? std::string_view{} : text;
}

// A name and its hash: the hash must be the game's hash of the name.
constexpr Hash namedHash(std::string_view name, std::string_view hash) {
    const Hash value = hash32(hash);
    if (joaat(name) != value) {
        badTable("a hash is not the hash of its name");
    }
    return value;
}

template <typename Row, std::size_t N, typename Read>
constexpr std::array<Row, N> readRows(std::string_view tsv, Read read) {
    std::array<Row, N> rows{};
    std::size_t i = 0;
    forEachRow(tsv, [&](std::string_view line) { rows[i++] = read(line); });
    return rows;
}

// Equal but for the case of ASCII letters.
constexpr bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr AmmoFrom ammoFrom(std::string_view text) {
    if (text == "list") {
        return AmmoFrom::List;
    }
    if (text == "sandbox") {
        return AmmoFrom::Sandbox;
    }
    if (text != "none") {
        badTable("ammo_from is neither list, sandbox nor none");
    }
    return AmmoFrom::None;
}

}  // namespace detail

inline constexpr auto kNatives =
    detail::readRows<Native, detail::rowCount(tsv::natives)>(tsv::natives, [](std::string_view l) {
        return Native{detail::column(l, 0), detail::hexNumber(detail::column(l, 1)),
                      detail::column(l, 2), detail::column(l, 3)};
    });

inline constexpr auto kAmmoTypes = detail::readRows<AmmoType, detail::rowCount(tsv::ammo_types)>(
    tsv::ammo_types, [](std::string_view l) {
        return AmmoType{detail::column(l, 0),
                        detail::namedHash(detail::column(l, 0), detail::column(l, 1))};
    });

inline constexpr auto kWeapons =
    detail::readRows<Weapon, detail::rowCount(tsv::weapons)>(tsv::weapons, [](std::string_view l) {
        Weapon weapon;
        weapon.name = detail::column(l, 0);
        weapon.hash = detail::namedHash(weapon.name, detail::column(l, 1));
        weapon.group = detail::orEmpty(detail::column(l, 2));
        if (!weapon.group.empty()) {
            weapon.groupHash = detail::namedHash(weapon.group, detail::column(l, 3));
        }
        weapon.added = detail::column(l, 4);
        weapon.ammo = detail::orEmpty(detail::column(l, 5));
        weapon.ammoHash = weapon.ammo.empty() ? 0 : joaat(weapon.ammo);
        weapon.ammoFrom = detail::ammoFrom(detail::column(l, 6));
        if (weapon.ammo.empty() != (weapon.ammoFrom == AmmoFrom::None)) {
            detail::badTable("a weapon has an ammunition type but none, or none but a source");
        }
        return weapon;
    });

inline constexpr auto kAttachPoints =
    detail::readRows<AttachPoint, detail::rowCount(tsv::attach_points)>(
        tsv::attach_points, [](std::string_view l) {
            const std::string_view name = detail::column(l, 1);
            if (!name.starts_with(AttachPoint::kPrefix)) {
                detail::badTable("an attach point's name does not begin WEAPON_ATTACH_POINT_");
            }
            return AttachPoint{detail::integer(detail::column(l, 0)), name};
        });

inline constexpr auto kPedConfigFlags =
    detail::readRows<PedConfigFlag, detail::rowCount(tsv::ped_config_flags)>(
        tsv::ped_config_flags, [](std::string_view l) {
            return PedConfigFlag{detail::integer(detail::column(l, 0)), detail::column(l, 1)};
        });

// Look-ups; null when the tables do not know it.
constexpr const Weapon* weapon(Hash hash) {
    for (const Weapon& known : kWeapons) {
        if (known.hash == hash) {
            return &known;
        }
    }
    return nullptr;
}
constexpr const AmmoType* ammoType(Hash hash) {
    for (const AmmoType& known : kAmmoTypes) {
        if (known.hash == hash) {
            return &known;
        }
    }
    return nullptr;
}
constexpr const AttachPoint* attachPoint(std::int32_t index) {
    for (const AttachPoint& known : kAttachPoints) {
        if (known.index == index) {
            return &known;
        }
    }
    return nullptr;
}
// By its short name (PISTOL_R), in any letter case.
constexpr const AttachPoint* attachPointNamed(std::string_view shortName) {
    for (const AttachPoint& known : kAttachPoints) {
        if (detail::sameLetters(known.shortName(), shortName)) {
            return &known;
        }
    }
    return nullptr;
}
constexpr const PedConfigFlag* pedConfigFlag(std::int32_t index) {
    for (const PedConfigFlag& known : kPedConfigFlags) {
        if (known.index == index) {
            return &known;
        }
    }
    return nullptr;
}
// A weapon group's hash, as GET_HASH_KEY hashes its name; 0 for a group no
// weapon of the table is in.
constexpr Hash groupHash(std::string_view group) {
    for (const Weapon& known : kWeapons) {
        if (known.group == group) {
            return known.groupHash;
        }
    }
    return 0;
}

namespace detail {
// Compares no pointers: with GCC's undefined-behaviour sanitizer a pointer
// comparison is no constant expression.
constexpr bool isAmmoType(Hash hash) {
    for (const AmmoType& known : kAmmoTypes) {
        if (known.hash == hash) {
            return true;
        }
    }
    return false;
}
constexpr bool tablesAgree() {
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        if (kWeapons[i].ammoHash != 0 && !isAmmoType(kWeapons[i].ammoHash)) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (kWeapons[i].hash == kWeapons[j].hash) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < kNatives.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kNatives[i].hash == kNatives[j].hash || kNatives[i].name == kNatives[j].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(tablesAgree(),
              "a weapon's ammunition type is not in ammo_types.tsv, or a weapon or native is "
              "there twice");
}  // namespace detail

}  // namespace facts
