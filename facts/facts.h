// What the modding community has published about the game, as the tables in
// facts/ hold it: the natives flintcache calls with their signatures, the
// weapons with their groups, the ammunition types, the weapon attach points,
// the ped config flag flintcache sets and the arm bones a hit reports. The
// sandbox, the tests and the readmes' checks take these facts from here and
// nowhere else.
//
// The tables are compiled in and read at compile time: a row with a missing
// column, a number that does not parse, or a hash that is not the hash of its
// name stops the build. The plug-in itself does not include this header; the
// tests pin its own constants to these tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "facts/tables.h"
#include "host/natives.h"
#include "text/ascii.h"
#include "text/tsv.h"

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

struct Bone {
    std::string_view name;  // SKEL_R_Hand
    std::int32_t id = 0;    // as GET_PED_LAST_DAMAGE_BONE writes it
};

namespace detail {

// A name and its hash: the hash must be the game's hash of the name.
constexpr Hash namedHash(std::string_view name, std::string_view hash) {
    const Hash value = tsv::hexNumber32(hash);
    if (joaat(name) != value) {
        tsv::badTable("a hash is not the hash of its name");
    }
    return value;
}

constexpr AmmoFrom ammoFrom(std::string_view text) {
    if (text == "list") {
        return AmmoFrom::List;
    }
    if (text == "sandbox") {
        return AmmoFrom::Sandbox;
    }
    if (text != "none") {
        tsv::badTable("ammo_from is neither list, sandbox nor none");
    }
    return AmmoFrom::None;
}

}  // namespace detail

inline constexpr auto kNatives =
    tsv::readRows<Native, tsv::rowCount(tables::natives)>(tables::natives, [](std::string_view l) {
        tsv::requireColumns(l, 4);
        return Native{tsv::column(l, 0), tsv::hexNumber(tsv::column(l, 1)), tsv::column(l, 2),
                      tsv::column(l, 3)};
    });

inline constexpr auto kAmmoTypes = tsv::readRows<AmmoType, tsv::rowCount(tables::ammo_types)>(
    tables::ammo_types, [](std::string_view l) {
        tsv::requireColumns(l, 2);
        return AmmoType{tsv::column(l, 0), detail::namedHash(tsv::column(l, 0), tsv::column(l, 1))};
    });

inline constexpr auto kWeapons =
    tsv::readRows<Weapon, tsv::rowCount(tables::weapons)>(tables::weapons, [](std::string_view l) {
        tsv::requireColumns(l, 7);
        Weapon weapon;
        weapon.name = tsv::column(l, 0);
        weapon.hash = detail::namedHash(weapon.name, tsv::column(l, 1));
        weapon.group = tsv::orEmpty(tsv::column(l, 2));
        if (!weapon.group.empty()) {
            weapon.groupHash = detail::namedHash(weapon.group, tsv::column(l, 3));
        }
        weapon.added = tsv::column(l, 4);
        weapon.ammo = tsv::orEmpty(tsv::column(l, 5));
        weapon.ammoHash = weapon.ammo.empty() ? 0 : joaat(weapon.ammo);
        weapon.ammoFrom = detail::ammoFrom(tsv::column(l, 6));
        if (weapon.ammo.empty() != (weapon.ammoFrom == AmmoFrom::None)) {
            tsv::badTable("a weapon has an ammunition type but none, or none but a source");
        }
        return weapon;
    });

inline constexpr auto kAttachPoints =
    tsv::readRows<AttachPoint, tsv::rowCount(tables::attach_points)>(
        tables::attach_points, [](std::string_view l) {
            tsv::requireColumns(l, 2);
            const std::string_view name = tsv::column(l, 1);
            if (!name.starts_with(AttachPoint::kPrefix)) {
                tsv::badTable("an attach point's name does not begin WEAPON_ATTACH_POINT_");
            }
            return AttachPoint{tsv::integer(tsv::column(l, 0)), name};
        });

inline constexpr auto kPedConfigFlags =
    tsv::readRows<PedConfigFlag, tsv::rowCount(tables::ped_config_flags)>(
        tables::ped_config_flags, [](std::string_view l) {
            tsv::requireColumns(l, 2);
            return PedConfigFlag{tsv::integer(tsv::column(l, 0)), tsv::column(l, 1)};
        });

inline constexpr auto kBones =
    tsv::readRows<Bone, tsv::rowCount(tables::bones)>(tables::bones, [](std::string_view l) {
        tsv::requireColumns(l, 3);
        const std::int32_t id = tsv::integer(tsv::column(l, 1));
        if (tsv::hexNumber(tsv::column(l, 2)) != static_cast<std::uint64_t>(id)) {
            tsv::badTable("a bone's id and its hexadecimal form differ");
        }
        return Bone{tsv::column(l, 0), id};
    });

namespace detail {
// The index of a table's first row that matches, or the table's size. It
// returns no pointer: with GCC's undefined-behaviour sanitizer a pointer
// compared at compile time is no constant expression.
template <typename Row, std::size_t N, typename Match>
constexpr std::size_t indexWhere(const std::array<Row, N>& table, Match matches) {
    std::size_t i = 0;
    while (i < N && !matches(table[i])) {
        ++i;
    }
    return i;
}
template <typename Row, std::size_t N, typename Match>
constexpr const Row* rowWhere(const std::array<Row, N>& table, Match matches) {
    const std::size_t i = indexWhere(table, matches);
    return i < N ? &table[i] : nullptr;
}
}  // namespace detail

// Look-ups; null when the tables do not know it.
constexpr const Weapon* weapon(Hash hash) {
    return detail::rowWhere(kWeapons, [hash](const Weapon& known) { return known.hash == hash; });
}
constexpr const AmmoType* ammoType(Hash hash) {
    return detail::rowWhere(kAmmoTypes,
                            [hash](const AmmoType& known) { return known.hash == hash; });
}
constexpr const AttachPoint* attachPoint(std::int32_t index) {
    return detail::rowWhere(kAttachPoints,
                            [index](const AttachPoint& known) { return known.index == index; });
}
// By its short name (PISTOL_R), in any letter case.
constexpr const AttachPoint* attachPointNamed(std::string_view shortName) {
    return detail::rowWhere(kAttachPoints, [shortName](const AttachPoint& known) {
        return ascii::sameLetters(known.shortName(), shortName);
    });
}
// The same as an index, -1 when unknown: for checks at compile time.
constexpr std::int32_t attachPointIndex(std::string_view shortName) {
    const std::size_t i = detail::indexWhere(kAttachPoints, [shortName](const AttachPoint& known) {
        return ascii::sameLetters(known.shortName(), shortName);
    });
    return i < kAttachPoints.size() ? kAttachPoints[i].index : -1;
}
constexpr const PedConfigFlag* pedConfigFlag(std::int32_t index) {
    return detail::rowWhere(kPedConfigFlags,
                            [index](const PedConfigFlag& known) { return known.index == index; });
}
constexpr const Bone* bone(std::string_view name) {
    return detail::rowWhere(kBones, [name](const Bone& known) { return known.name == name; });
}
// A weapon group's hash, as GET_HASH_KEY hashes its name; 0 for a group no
// weapon of the table is in.
constexpr Hash groupHash(std::string_view group) {
    const std::size_t i =
        detail::indexWhere(kWeapons, [group](const Weapon& known) { return known.group == group; });
    return i < kWeapons.size() ? kWeapons[i].groupHash : 0;
}

namespace detail {
constexpr bool isAmmoType(Hash hash) {
    return indexWhere(kAmmoTypes, [hash](const AmmoType& known) { return known.hash == hash; }) <
           kAmmoTypes.size();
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
