#include "sandbox/catalogue.h"

#include <array>
#include <cstdio>

#include "peds/weapon_list.h"

namespace sandbox {
namespace {

// Ammunition types with public names; others the sandbox names after their
// weapon (AMMO_TOMAHAWK for WEAPON_THROWN_TOMAHAWK), a guess of its own.
constexpr std::array<const char*, 6> kAmmoNames = {"AMMO_REVOLVER", "AMMO_PISTOL",  "AMMO_REPEATER",
                                                   "AMMO_RIFLE",    "AMMO_SHOTGUN", "AMMO_ARROW"};

struct NamedBone {
    const char* name;
    std::int32_t bone;
};
constexpr std::array<NamedBone, 3> kBones = {{
    {"SKEL_R_Hand", SKEL_R_Hand},
    {"SKEL_R_UpperArm", SKEL_R_UpperArm},
    {"SKEL_R_Forearm", SKEL_R_Forearm},
}};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The common weapons, and the listed ones by their names: a revolver is a
// one-handed gun firing AMMO_REVOLVER, a repeater a two-handed one, and so
// on. Clip sizes are the sandbox's own.
WeaponInfo describe(std::string_view name) {
    WeaponInfo weapon;
    weapon.name = std::string(name);
    weapon.hash = joaat(name);
    const auto gun = [&weapon](const char* ammo, bool twoHanded, std::int32_t clip) {
        weapon.gun = true;
        weapon.ammoType = joaat(ammo);
        weapon.twoHanded = twoHanded;
        weapon.clipSize = clip;
    };
    if (startsWith(name, "WEAPON_REVOLVER_")) {
        gun("AMMO_REVOLVER", false, 6);
    } else if (startsWith(name, "WEAPON_PISTOL_")) {
        gun("AMMO_PISTOL", false, 8);
    } else if (startsWith(name, "WEAPON_REPEATER_")) {
        gun("AMMO_REPEATER", true, 7);
    } else if (startsWith(name, "WEAPON_RIFLE_") || startsWith(name, "WEAPON_SNIPERRIFLE_")) {
        gun("AMMO_RIFLE", true, 5);
    } else if (startsWith(name, "WEAPON_SHOTGUN_")) {
        gun("AMMO_SHOTGUN", true, 2);
    } else if (startsWith(name, "WEAPON_BOW")) {
        gun("AMMO_ARROW", true, 1);
    } else if (startsWith(name, "WEAPON_THROWN_")) {
        weapon.thrown = true;
        weapon.ammoType = joaat("AMMO_" + std::string(name.substr(14)));
        weapon.clipSize = 1;
    } else if (startsWith(name, "WEAPON_MELEE_")) {
        weapon.melee = true;
        weapon.knife = name.find("KNIFE") != std::string_view::npos;
    }
    return weapon;
}

constexpr std::array<const char*, 16> kCommonWeapons = {
    "WEAPON_REVOLVER_CATTLEMAN",
    "WEAPON_REVOLVER_SCHOFIELD",
    "WEAPON_PISTOL_VOLCANIC",
    "WEAPON_REPEATER_CARBINE",
    "WEAPON_RIFLE_SPRINGFIELD",
    "WEAPON_SHOTGUN_PUMP",
    "WEAPON_SHOTGUN_DOUBLEBARREL",
    "WEAPON_BOW",
    "WEAPON_LASSO",
    "WEAPON_THROWN_TOMAHAWK",
    "WEAPON_THROWN_DYNAMITE",
    "WEAPON_THROWN_MOLOTOV",
    "WEAPON_MELEE_KNIFE",
    "WEAPON_MELEE_HATCHET",
    "WEAPON_MELEE_MACHETE",
    "WEAPON_UNARMED",
};

}  // namespace

Catalogue::Catalogue() {
    for (const char* name : kCommonWeapons) {
        add(describe(name));
    }
    for (const ListedWeapon& listed : kListedWeapons) {
        WeaponInfo weapon = listed.name.empty() ? WeaponInfo{} : describe(listed.name);
        if (listed.name.empty()) {
            // Nothing is known of it; a one-handed gun is the likeliest.
            weapon.gun = true;
            weapon.ammoType = joaat("AMMO_REVOLVER");
            weapon.clipSize = 6;
        }
        weapon.hash = listed.hash;
        add(weapon);
    }
}

void Catalogue::add(const WeaponInfo& weapon) {
    for (WeaponInfo& known : weapons_) {
        if (known.hash == weapon.hash) {
            known = weapon;
            return;
        }
    }
    weapons_.push_back(weapon);
}

const WeaponInfo* Catalogue::weapon(Hash hash) const {
    for (const WeaponInfo& known : weapons_) {
        if (known.hash == hash) {
            return &known;
        }
    }
    return nullptr;
}

std::string Catalogue::weaponName(Hash hash) const {
    const WeaponInfo* known = weapon(hash);
    return known != nullptr && !known->name.empty() ? known->name : hex32(hash);
}

std::string Catalogue::ammoName(Hash hash) const {
    for (const char* name : kAmmoNames) {
        if (joaat(name) == hash) {
            return name;
        }
    }
    for (const WeaponInfo& known : weapons_) {
        if (known.thrown && known.ammoType == hash && startsWith(known.name, "WEAPON_THROWN_")) {
            return "AMMO_" + known.name.substr(14);
        }
    }
    return hex32(hash);
}

std::optional<std::int32_t> boneNamed(std::string_view name) {
    for (const NamedBone& bone : kBones) {
        if (name == bone.name) {
            return bone.bone;
        }
    }
    return std::nullopt;
}

std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

}  // namespace sandbox
