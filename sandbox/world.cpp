#include "sandbox/world.h"
#include "host/natives.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace sandbox {
namespace {

constexpr std::int32_t kPickUpAfterFrames = 90;
constexpr float kStreetHalfWidth = 320.0F;
constexpr std::uint32_t kThrownGroup = 0x5C4C5883;
constexpr std::uint32_t kMeleeGroup = 0xD49321D4;

std::int32_t asInt(std::uint64_t word) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(word));
}
std::uint32_t asHash(std::uint64_t word) {
    return static_cast<std::uint32_t>(word);
}
float asFloat(std::uint64_t word) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(word));
}

void writeOut(std::uint64_t pointerWord, std::uint32_t value, CallNotes& notes) {
    std::memcpy(std::bit_cast<void*>(static_cast<std::uintptr_t>(pointerWord)), &value,
                sizeof value);
    notes.wroteOut = true;
    notes.outValue = value;
}

}  // namespace

World::World(const Scenario& scenario, std::uint64_t seed) : scenario_(scenario), random_(seed) {
    playerWeapon_ = scenario_.playerWeapon;
    for (const PedSpec& spec : scenario_.peds) {
        PedState ped;
        ped.spec = spec;
        ped.position = spec.position;
        ped.velocity = spec.velocity;
        ped.weapon = spec.weapon;
        if (spec.weapon != 0) {
            ped.ammo[weaponAmmoType(spec.weapon)] = spec.ammo;
        }
        peds_.push_back(ped);
    }
    // Number the incarnations of reused handles in order of appearance.
    std::map<std::int32_t, int> seen;
    std::vector<std::size_t> order(peds_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return peds_[a].spec.appearsAt < peds_[b].spec.appearsAt;
    });
    for (const std::size_t i : order) {
        peds_[i].incarnation = ++seen[peds_[i].spec.handle];
    }
    updatePresence();
}

const WeaponSpec* World::weaponSpec(std::uint32_t hash) const {
    for (const WeaponSpec& weapon : scenario_.weapons) {
        if (weapon.hash == hash) {
            return &weapon;
        }
    }
    return nullptr;
}

std::uint32_t World::weaponAmmoType(std::uint32_t weapon) const {
    const WeaponSpec* spec = weaponSpec(weapon);
    // A weapon the scenario does not describe fires an ammunition type of its own.
    return spec != nullptr && spec->ammoType != 0 ? spec->ammoType : (weapon ^ 0xA5A5A5A5U);
}

PedState* World::pedByHandle(std::int32_t handle) {
    for (PedState& ped : peds_) {
        if (ped.present && ped.spec.handle == handle) {
            return &ped;
        }
    }
    return nullptr;
}

void World::updatePresence() {
    for (PedState& ped : peds_) {
        const bool arrived = frame_ >= ped.spec.appearsAt;
        const bool gone = ped.spec.leavesAt >= 0 && frame_ >= ped.spec.leavesAt;
        ped.present = arrived && !gone;
        if (ped.spec.diesAt >= 0 && frame_ >= ped.spec.diesAt) {
            ped.alive = false;
        }
    }
}

void World::beginFrame(std::int32_t frame) {
    frame_ = frame;
    updatePresence();
    if (playerRearmAt_ >= 0 && frame_ >= playerRearmAt_) {
        playerWeapon_ = scenario_.playerWeapon;
        playerRearmAt_ = -1;
    }
}

std::int32_t World::ammoOf(const PedState& ped) const {
    if (ped.spec.weapon == 0) {
        return 0;
    }
    const auto rounds = ped.ammo.find(weaponAmmoType(ped.spec.weapon));
    return rounds != ped.ammo.end() ? rounds->second : 0;
}

void World::endFrame() {
    if (keepHistory_) {
        for (PedState& ped : peds_) {
            ped.history.ammo.push_back(ammoOf(ped));
        }
    }
    for (PedState& ped : peds_) {
        if (!ped.present || !ped.alive) {
            continue;
        }
        // Walk, turning back at the ends of the street.
        for (std::size_t axis = 0; axis < 2; ++axis) {
            ped.position[axis] += ped.velocity[axis];
            if (std::fabs(ped.position[axis]) > kStreetHalfWidth) {
                ped.velocity[axis] = -ped.velocity[axis];
            }
        }
        // A dropped weapon is picked up again after a while.
        if (ped.weapon == 0 && ped.rearmAt >= 0 && frame_ >= ped.rearmAt) {
            ped.weapon = ped.spec.weapon;
            ped.rearmAt = -1;
        }
        // Armed peds fire and use ammunition.
        if (ped.weapon != 0 && ped.spec.fireEvery > 0 &&
            (frame_ + ped.spec.handle) % ped.spec.fireEvery == 0) {
            std::int32_t& rounds = ped.ammo[weaponAmmoType(ped.weapon)];
            if (rounds > 0) {
                --rounds;
            }
        }
    }
}

bool World::keyDown(std::int32_t virtualKey) const {
    for (const HotKeyHold& hold : scenario_.hotKey) {
        if (frame_ >= hold.from && frame_ < hold.to &&
            std::find(hold.keys.begin(), hold.keys.end(), virtualKey) != hold.keys.end()) {
            return true;
        }
    }
    return false;
}

void World::noteDrop(PedState& ped, std::int32_t n) {
    ped.weapon = 0;  // the weapon falls to the ground
    ped.rearmAt = frame_ + kPickUpAfterFrames;
    ++ped.stats.drops;
    if (keepHistory_) {
        ped.history.drops.push_back(frame_);
    }
    if (ped.burstLeft > 0) {
        --ped.burstLeft;
        if (n != 0) {
            ped.burstCounts = true;
        }
        if (ped.burstLeft == 0) {
            ++(ped.burstCounts ? ped.stats.directBursts : ped.stats.ratioBursts);
        }
    } else {
        ++ped.stats.fallbacks;
    }
}

void World::answer(std::uint64_t hash, const std::vector<std::uint64_t>& words, ResultWords& result,
                   CallNotes& notes) {
    ++nativeCalls_;
    auto word = [&](std::size_t i) -> std::uint64_t { return i < words.size() ? words[i] : 0; };
    const std::int32_t handle = asInt(word(0));
    // Most natives take the ped first; those that do not never look at `ped`.
    PedState* ped = pedByHandle(handle);
    const bool isPlayer = handle == scenario_.playerHandle;
    auto yes = [&](bool answer) { result[0] = answer ? 1 : 0; };

    switch (hash) {
        // The player and the area around the player.
        case natives::PLAYER_PED_ID:
            result[0] = static_cast<std::uint32_t>(scenario_.playerHandle);
            return;
        case natives::GET_ENTITY_COORDS: {
            const auto& p = scenario_.playerPosition;
            for (std::size_t i = 0; i < 3; ++i) {
                result[i] = std::bit_cast<std::uint32_t>(p[i]);
            }
            return;
        }
        case natives::CREATE_ITEMSET:
            result[0] = nextSet_;
            sets_[nextSet_++] = {};
            ++setsCreated_;
            return;
        case natives::GET_ENTITIES_NEAR_POINT: {
            const float x = asFloat(word(0));
            const float y = asFloat(word(1));
            const float radius = asFloat(word(3));
            auto set = sets_.find(asHash(word(4)));
            if (set == sets_.end()) {
                return;
            }
            set->second.push_back(scenario_.playerHandle);
            for (const PedState& other : peds_) {
                const float dx = other.position[0] - x;
                const float dy = other.position[1] - y;
                if (other.present && dx * dx + dy * dy <= radius * radius) {
                    set->second.push_back(other.spec.handle);
                }
            }
            result[0] = static_cast<std::uint32_t>(set->second.size());
            return;
        }
        case natives::GET_INDEXED_ITEM_IN_ITEMSET: {  // item at index: (set << 12) | index
            const auto set = sets_.find(asHash(word(1)));
            const std::int32_t index = asInt(word(0));
            if (set != sets_.end() && index >= 0 &&
                static_cast<std::size_t>(index) < set->second.size()) {
                result[0] = (asHash(word(1)) << 12) | static_cast<std::uint32_t>(index);
            }
            return;
        }
        case natives::GET_ENTITY_FROM_ITEM: {
            const auto item = asHash(word(0));
            const auto set = sets_.find(item >> 12);
            if (set != sets_.end() && (item & 0xFFFU) < set->second.size()) {
                result[0] = static_cast<std::uint32_t>(set->second[item & 0xFFFU]);
            }
            return;
        }
        case natives::DESTROY_ITEMSET:
            if (sets_.erase(asHash(word(0))) != 0) {
                ++setsReleased_;
            }
            return;

        // Does it exist, is it a ped (in this street both hold for everyone
        // present), is it alive?
        case natives::DOES_ENTITY_EXIST:
        case natives::IS_ENTITY_A_PED:
            return yes(isPlayer || ped != nullptr);
        case natives::IS_PED_HUMAN:
            return yes(isPlayer || (ped != nullptr && ped->alive));

        // The weapon in hand.
        case natives::GET_CURRENT_PED_WEAPON: {
            notes.pointerWords = {1};
            const std::uint32_t weapon =
                isPlayer ? playerWeapon_ : (ped != nullptr && ped->alive ? ped->weapon : 0);
            if (weapon != 0) {
                writeOut(word(1), weapon, notes);
                if (!isPlayer) {
                    ledgerKeys_.insert({handle, weapon});
                }
            }
            return yes(weapon != 0);
        }
        case natives::IS_WEAPON_KNIFE:  // an empty hand has nothing to drop
            return yes(asHash(word(0)) == 0);
        case natives::MAKE_PED_DROP_WEAPON:
            if (isPlayer) {
                playerWeapon_ = 0;
                playerRearmAt_ = frame_ + scenario_.playerRearmAfter;
                ++playerDrops_;
            } else if (ped != nullptr) {
                noteDrop(*ped, asInt(word(2)));
            }
            return;
        case natives::SET_ALLOW_ANY_WEAPON_DROP:  // a burst of drop calls follows
            if (ped != nullptr) {
                ped->burstLeft = 14;
                ped->burstCounts = false;
            }
            return;

        // Preparation: a value handed from one native to the next.
        case natives::GET_CURRENT_PED_WEAPON_ENTITY_INDEX:
            result[0] = static_cast<std::uint32_t>(handle) ^ 0x00F00000U;
            return;
        case natives::IS_PED_ON_MOUNT:
            return yes(ped != nullptr && ped->spec.flag);
        case natives::SET_PED_CONFIG_FLAG:
            if (ped != nullptr) {
                ped->stats.seen = true;
            }
            return;

        // Kind of ped.
        case natives::GET_ENTITY_MODEL:
            lastKindPed_ = handle;
            result[0] = static_cast<std::uint32_t>(handle);
            return;
        case natives::GET_DEFAULT_PED_WEAPON_COLLECTION: {
            PedState* owner = pedByHandle(asInt(word(0)));
            const std::uint32_t kind = owner != nullptr ? owner->spec.kind : 0;
            ledgerKeys_.insert({lastKindPed_, kind});
            result[0] = kind;
            return;
        }

        // Conditions the drop rules ask about.
        case natives::GET_ENTITY_HEALTH:
            result[0] = ped != nullptr
                            ? static_cast<std::uint32_t>(ped->spec.conditions.ratioNumerator)
                            : 0;
            return;
        case natives::GET_ENTITY_MAX_HEALTH:
            result[0] = ped != nullptr
                            ? static_cast<std::uint32_t>(ped->spec.conditions.ratioDenominator)
                            : 0;
            return;
        case natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE:
            return yes(ped != nullptr && ped->spec.conditions.pair[0]);
        case natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED:
            return yes(ped != nullptr && ped->spec.conditions.pair[1]);
        case natives::GET_ENTITY_SPEED:
            result[0] =
                std::bit_cast<std::uint32_t>(ped != nullptr ? ped->spec.conditions.measure : 0.0F);
            return;
        case natives::IS_PED_BEING_DRAGGED:
            return yes(ped != nullptr && ped->spec.conditions.ratioTerms[0]);
        case natives::GET_PED_IS_BEING_GRAPPLED:
            return yes(ped != nullptr && ped->spec.conditions.ratioTerms[1]);
        case natives::GET_PED_IS_GRAPPLING:
            return yes(ped != nullptr && ped->spec.conditions.ratioTerms[2]);
        case natives::IS_PED_DEAD_OR_DYING:
            return yes(ped != nullptr && ped->spec.conditions.directTerms[0]);
        case natives::IS_PED_FATALLY_INJURED:
            return yes(ped != nullptr && ped->spec.conditions.directTerms[1]);
        case natives::GET_PED_LAST_DAMAGE_BONE:
            notes.pointerWords = {1};
            if (ped != nullptr && ped->spec.conditions.code != 0) {
                writeOut(word(1), ped->spec.conditions.code, notes);
                return yes(true);
            }
            return yes(false);

        // Ammunition.
        case natives::GET_AMMO_TYPE_FOR_WEAPON:
            result[0] = weaponAmmoType(asHash(word(0)));
            return;
        case natives::GET_RANDOM_INT_IN_RANGE: {  // a random amount between the two bounds
            const std::int64_t low = std::min(asInt(word(0)), asInt(word(1)));
            const std::int64_t high = std::max(asInt(word(0)), asInt(word(1)));
            const auto span = static_cast<std::uint64_t>(high - low) + 1;
            result[0] = static_cast<std::uint32_t>(
                static_cast<std::int32_t>(low + static_cast<std::int64_t>(random_() % span)));
            return;
        }
        case natives::REMOVE_AMMO_FROM_PED_BY_TYPE:  // the first grant begins
            if (ped != nullptr) {
                ped->grantPending = true;
            }
            return;
        case natives::SET_AMMO_IN_CLIP:
            if (ped != nullptr) {
                const std::int32_t amount = asInt(word(2));
                std::int32_t& rounds = ped->ammo[weaponAmmoType(asHash(word(1)))];
                rounds = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(std::int64_t{rounds} + amount, 0, 2147483647));
                if (keepHistory_) {
                    ped->history.grants.push_back(frame_);
                }
                if (!ped->stats.granted) {
                    ped->stats.granted = true;
                    ped->stats.firstGrant = amount;
                }
            }
            return;
        case natives::SET_PED_AMMO_BY_TYPE:
            if (ped != nullptr) {
                std::int32_t& rounds = ped->ammo[asHash(word(1))];
                rounds = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(std::int64_t{rounds} + asInt(word(2)), 0, 2147483647));
                if (!ped->grantPending) {
                    ++ped->stats.refills;
                    if (keepHistory_) {
                        ped->history.refills.push_back(frame_);
                    }
                }
                ped->grantPending = false;
            }
            return;
        case natives::GET_PED_AMMO_BY_TYPE: {
            if (ped == nullptr) {
                return yes(false);
            }
            const auto rounds = ped->ammo.find(asHash(word(1)));
            return yes(rounds != ped->ammo.end() && rounds->second > 0);
        }

        // Fallback steps.
        case natives::TASK_SWAP_WEAPON:
            if (ped != nullptr) {
                ++ped->stats.fallbacks;
            }
            return;
        case natives::IS_WEAPON_TWO_HANDED: {
            const WeaponSpec* spec = weaponSpec(asHash(word(0)));
            return yes(spec == nullptr || spec->canDrop);
        }
        case natives::GET_HASH_KEY: {
            notes.pointerWords = {0};
            const char* name = std::bit_cast<const char*>(static_cast<std::uintptr_t>(word(0)));
            const std::string group = name != nullptr ? name : "";
            result[0] = group == "group_thrown"  ? kThrownGroup
                        : group == "group_melee" ? kMeleeGroup
                                                 : 0;
            return;
        }
        case natives::GET_BEST_PED_WEAPON_IN_GROUP:
            if (ped != nullptr) {
                result[0] = asHash(word(1)) == kThrownGroup  ? ped->spec.thrownWeapon
                            : asHash(word(1)) == kMeleeGroup ? ped->spec.meleeWeapon
                                                             : 0;
            }
            return;
        case natives::SET_CURRENT_PED_WEAPON:  // the ped takes up the group weapon
            if (ped != nullptr && asHash(word(1)) != 0) {
                ped->weapon = asHash(word(1));
                ++ped->stats.handovers;
            }
            return;

        // The once-per-kind step's weapon tests and step.
        case natives::IS_WEAPON_A_GUN:
        case natives::IS_WEAPON_MELEE_WEAPON:
        case natives::IS_WEAPON_THROWABLE: {
            const WeaponSpec* spec = weaponSpec(asHash(word(0)));
            const std::size_t test = hash == natives::IS_WEAPON_A_GUN          ? 0
                                     : hash == natives::IS_WEAPON_MELEE_WEAPON ? 1
                                                                               : 2;
            return yes(asHash(word(0)) != 0 && (spec == nullptr || spec->kindTests[test]));
        }
        default:  // made for its effect on the game; nothing to simulate
            return;
    }
}

}  // namespace sandbox
