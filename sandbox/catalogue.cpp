#include "sandbox/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "facts/facts.h"
#include "peds/weapon_list.h"

namespace sandbox {

static_assert(GROUP_THROWN == facts::groupHash("group_thrown") &&
              GROUP_MELEE == facts::groupHash("group_melee"));

namespace {

// What the game's weapon tests answer for the weapons of each group: guns,
// melee and thrown weapons as the groups' names say. The bow counts as a gun,
// and two-handedness and clip sizes are the sandbox's own guesses. A group
// not named here (held items, the lasso, the fishing rod, animals) is none
// of the three.
struct GroupTraits {
    std::string_view group;
    bool gun = false;
    bool melee = false;
    bool thrown = false;
    bool twoHanded = false;
    std::int32_t clipSize = 0;
};
constexpr GroupTraits kGroupTraits[] = {
    {.group = "group_revolver", .gun = true, .clipSize = 6},
    {.group = "group_pistol", .gun = true, .clipSize = 8},
    {.group = "group_repeater", .gun = true, .twoHanded = true, .clipSize = 7},
    {.group = "group_rifle", .gun = true, .twoHanded = true, .clipSize = 5},
    {.group = "group_sniper", .gun = true, .twoHanded = true, .clipSize = 5},
    {.group = "group_shotgun", .gun = true, .twoHanded = true, .clipSize = 2},
    {.group = "group_bow", .gun = true, .twoHanded = true, .clipSize = 1},
    {.group = "group_melee", .melee = true},
    {.group = "group_thrown", .thrown = true, .clipSize = 1},
};

// Where a ped carries a weapon it does not hold, by its group: the first row
// that fits it. A weapon of no group here, a modded one without a group say,
// takes the last.
struct HomeRule {
    std::string_view groups;     // any of these, with a space between; empty: any weapon
    std::string_view nameHas;    // and this in its name; empty: any name
    std::string_view point;      // facts/attach_points.tsv's short name
    std::string_view alternate;  // empty: none
};
constexpr HomeRule kHomeRules[] = {
    {"group_revolver group_pistol", "", "PISTOL_R", "PISTOL_L"},
    {"group_repeater group_rifle group_sniper group_shotgun", "", "RIFLE", "RIFLE_ALTERNATE"},
    {"group_bow", "", "BOW", "BOW_ALTERNATE"},
    {"group_thrown", "", "THROWER", "SATCHEL"},
    {"group_lasso", "", "LASSO", ""},
    {"group_melee", "KNIFE", "KNIFE", "MELEE"},
    {"group_melee", "", "MELEE", "KNIFE"},
    {"group_held", "LANTERN", "LANTERN", "TEMP_LANTERN"},
    {"", "", "SATCHEL", "BACK"},  // other held items, the fishing rod, anything else
};

// Calls `visit` with each group of a rule's list.
template <typename Visit>
constexpr void forEachGroup(std::string_view groups, Visit visit) {
    while (!groups.empty()) {
        const std::size_t space = groups.find(' ');
        visit(groups.substr(0, space));
        groups.remove_prefix(space == std::string_view::npos ? groups.size() : space + 1);
    }
}

static_assert(
    [] {
        bool known = true;
        for (const HomeRule& rule : kHomeRules) {
            known = known && facts::attachPointIndex(rule.point) > 0 &&
                    (rule.alternate.empty() || facts::attachPointIndex(rule.alternate) > 0);
            forEachGroup(rule.groups, [&known](std::string_view group) {
                known = known && facts::groupHash(group) != 0;
            });
        }
        for (const GroupTraits& traits : kGroupTraits) {
            known = known && facts::groupHash(traits.group) != 0;
        }
        return known;
    }(),
    "a weapon group or attach point the sandbox names is not in facts/");

bool hasInName(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

struct NamedBone {
    const char* name;
    std::int32_t bone;
};
constexpr std::array<NamedBone, 3> kBones = {{
    {"SKEL_R_Hand", SKEL_R_Hand},
    {"SKEL_R_UpperArm", SKEL_R_UpperArm},
    {"SKEL_R_Forearm", SKEL_R_Forearm},
}};

}  // namespace

WeaponInfo describeWeapon(std::string_view name, Hash hash, Hash group) {
    WeaponInfo weapon;
    weapon.name = std::string(name);
    weapon.hash = hash;
    weapon.group = group;
    for (const GroupTraits& traits : kGroupTraits) {
        if (group != 0 && joaat(traits.group) == group) {
            weapon.gun = traits.gun;
            weapon.melee = traits.melee;
            weapon.thrown = traits.thrown;
            weapon.twoHanded = traits.twoHanded;
            weapon.clipSize = traits.clipSize;
        }
    }
    weapon.knife = weapon.melee && hasInName(name, "KNIFE");
    return weapon;
}

Catalogue::Catalogue() {
    for (const facts::Weapon& known : facts::kWeapons) {
        WeaponInfo weapon = describeWeapon(known.name, known.hash, known.groupHash);
        weapon.ammoType = known.ammoHash;
        add(weapon);
    }
    // Not in the weapon list, and nothing but its name to know.
    add(describeWeapon("WEAPON_UNARMED", joaat("WEAPON_UNARMED"), 0));
    for (const ListedWeapon& listed : kListedWeapons) {
        if (listed.name.empty()) {
            // Nothing public names it; a one-handed gun is the likeliest.
            WeaponInfo weapon;
            weapon.hash = listed.hash;
            weapon.gun = true;
            weapon.ammoType = joaat("AMMO_REVOLVER");
            weapon.clipSize = 6;
            add(weapon);
        }
    }
}

void Catalogue::add(const WeaponInfo& weapon) {
    const auto [known, isNew] = byHash_.emplace(weapon.hash, weapons_.size());
    if (isNew) {
        weapons_.push_back(weapon);
    } else {
        weapons_[known->second] = weapon;
    }
}

const WeaponInfo* Catalogue::weapon(Hash hash) const {
    const auto known = byHash_.find(hash);
    return known != byHash_.end() ? &weapons_[known->second] : nullptr;
}

std::string Catalogue::weaponName(Hash hash) const {
    const WeaponInfo* known = weapon(hash);
    return known != nullptr && !known->name.empty() ? known->name : hex32(hash);
}

std::string Catalogue::ammoName(Hash hash) {
    const facts::AmmoType* known = facts::ammoType(hash);
    return known != nullptr ? std::string(known->name) : hex32(hash);
}

HomePoints homePointsOf(const WeaponInfo* weapon) {
    for (const HomeRule& rule : kHomeRules) {
        bool inGroups = rule.groups.empty();
        forEachGroup(rule.groups, [&inGroups, weapon](std::string_view group) {
            inGroups = inGroups || (weapon != nullptr && weapon->group == joaat(group));
        });
        if (inGroups && (rule.nameHas.empty() ||
                         (weapon != nullptr && hasInName(weapon->name, rule.nameHas)))) {
            return {facts::attachPointIndex(rule.point),
                    rule.alternate.empty() ? -1 : facts::attachPointIndex(rule.alternate)};
        }
    }
    return {};  // not reached: the last rule fits anything
}

std::int32_t freePointFor(const WeaponInfo* weapon, const std::vector<CarriedWeapon>& carried) {
    const auto free = [&carried](std::int32_t point) {
        return point > 0 &&
               std::none_of(carried.begin(), carried.end(),
                            [point](const CarriedWeapon& c) { return c.point == point; });
    };
    const HomePoints home = homePointsOf(weapon);
    return free(home.point) ? home.point : free(home.alternate) ? home.alternate : -1;
}

std::string takenText(const WeaponInfo* weapon) {
    const HomePoints home = homePointsOf(weapon);
    return home.alternate < 0 ? attachPointName(home.point) + " is taken"
                              : attachPointName(home.point) + " and " +
                                    attachPointName(home.alternate) + " are taken";
}

std::int32_t attachPointNamed(std::string_view name) {
    const facts::AttachPoint* point = facts::attachPointNamed(name);
    return point != nullptr ? point->index : -1;
}

std::string attachPointName(std::int32_t point) {
    if (point == kPrimaryHand) {
        return "hand";
    }
    const facts::AttachPoint* known = facts::attachPoint(point);
    return known != nullptr ? std::string(known->shortName()) : std::to_string(point);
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
