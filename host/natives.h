// Every game native flintcache calls: its public name, its hash, and a typed
// wrapper over invokeNative named after it.
//
// The names are those of the community native database that modders use; a
// leading _ marks a name the community gave, not the game's own. The C++
// constant drops the namespace and that underscore (a leading underscore
// before a capital is reserved in C++). Searching for a native's name or hash
// finds its one line in the table below.
//
// The wrappers compile down to exactly the host calls of invokeNative: every
// argument is one 64-bit word, a yes/no answer is a 32-bit integer, nonzero
// meaning yes. A wrapper returns void where flintcache calls the native only
// for its effect, whatever the game answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/invoke_native.h"

// The game's handles and hashes, as the natives take and answer them.
using Ped = std::int32_t;
using Entity = std::int32_t;
using ItemSet = std::int32_t;
using Item = std::int32_t;
using Hash = std::uint32_t;

// NATIVE(constant, "NAMESPACE::PUBLIC_NAME", hash), grouped by what the
// plug-in uses them for.
#define FLINTCACHE_NATIVES(NATIVE)                                                                \
    /* The frame loop and the player */                                                           \
    NATIVE(PLAYER_PED_ID, "PLAYER::PLAYER_PED_ID", 0x096275889B8E0EE0)                            \
    NATIVE(GET_ENTITY_COORDS, "ENTITY::GET_ENTITY_COORDS", 0xA86D5F069399F44D)                    \
    NATIVE(CREATE_ITEMSET, "ITEMSET::CREATE_ITEMSET", 0xA1AF16083320065A)                         \
    NATIVE(GET_ENTITIES_NEAR_POINT, "ENTITY::_GET_ENTITIES_NEAR_POINT", 0x59B57C4B06531E1E)       \
    NATIVE(GET_INDEXED_ITEM_IN_ITEMSET, "ITEMSET::GET_INDEXED_ITEM_IN_ITEMSET",                   \
           0x275A2E2C0FAB7612)                                                                    \
    NATIVE(GET_ENTITY_FROM_ITEM, "MISC::_GET_ENTITY_FROM_ITEM", 0xEE04C0AFD4EFAF0E)               \
    NATIVE(DESTROY_ITEMSET, "ITEMSET::DESTROY_ITEMSET", 0x712BC69F10549B92)                       \
    NATIVE(DOES_ENTITY_EXIST, "ENTITY::DOES_ENTITY_EXIST", 0xD42BD6EB2E0F1677)                    \
    NATIVE(IS_ENTITY_A_PED, "ENTITY::IS_ENTITY_A_PED", 0xCF8176912DDA4EA5)                        \
    NATIVE(IS_PED_HUMAN, "PED::IS_PED_HUMAN", 0xB980061DA992779D)                                 \
    NATIVE(GET_CURRENT_PED_WEAPON, "WEAPON::GET_CURRENT_PED_WEAPON", 0x3A87E44BB9A01D54)          \
    NATIVE(GET_CURRENT_PED_WEAPON_ENTITY_INDEX, "WEAPON::GET_CURRENT_PED_WEAPON_ENTITY_INDEX",    \
           0x3B390A939AF0B5FC)                                                                    \
    NATIVE(ACTIVATE_PHYSICS, "PHYSICS::ACTIVATE_PHYSICS", 0x710311ADF0E20730)                     \
    NATIVE(SET_ENTITY_HAS_GRAVITY, "ENTITY::SET_ENTITY_HAS_GRAVITY", 0x0CEDB728A1083FA7)          \
    NATIVE(SET_PED_CAN_PLAY_GESTURE_ANIMS, "PED::SET_PED_CAN_PLAY_GESTURE_ANIMS",                 \
           0xBAF20C5432058024)                                                                    \
    NATIVE(SET_PED_CONFIG_FLAG, "PED::SET_PED_CONFIG_FLAG", 0x1913FE4CBF41C463)                   \
    NATIVE(IS_WEAPON_KNIFE, "WEAPON::_IS_WEAPON_KNIFE", 0x792E3EF76C911959)                       \
    NATIVE(MAKE_PED_DROP_WEAPON, "WEAPON::MAKE_PED_DROP_WEAPON", 0xCEF4C65DE502D367)              \
    /* Drop conditions */                                                                         \
    NATIVE(GET_ENTITY_HEALTH, "ENTITY::GET_ENTITY_HEALTH", 0x82368787EA73C0F7)                    \
    NATIVE(GET_ENTITY_MAX_HEALTH, "ENTITY::GET_ENTITY_MAX_HEALTH", 0x15D757606D170C3C)            \
    NATIVE(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE,                                                \
           "ENTITY::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE", 0x695D7C26DE65C423)                  \
    NATIVE(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, "ENTITY::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED",      \
           0x9934E9C42D52D87E)                                                                    \
    NATIVE(GET_ENTITY_SPEED, "ENTITY::GET_ENTITY_SPEED", 0xFB6BA510A533DF81)                      \
    NATIVE(IS_PED_BEING_DRAGGED, "PED::IS_PED_BEING_DRAGGED", 0xEF3A8772F085B4AA)                 \
    NATIVE(GET_PED_IS_BEING_GRAPPLED, "PED::GET_PED_IS_BEING_GRAPPLED", 0x3BDFCF25B58B0415)       \
    NATIVE(GET_PED_IS_GRAPPLING, "PED::GET_PED_IS_GRAPPLING", 0x0E99E3BF11BB6367)                 \
    NATIVE(IS_PED_DEAD_OR_DYING, "PED::IS_PED_DEAD_OR_DYING", 0x3317DEDB88C95038)                 \
    NATIVE(IS_PED_FATALLY_INJURED, "PED::IS_PED_FATALLY_INJURED", 0xD839450756ED5A80)             \
    NATIVE(GET_PED_LAST_DAMAGE_BONE, "PED::GET_PED_LAST_DAMAGE_BONE", 0xD75960F6BD9EA49C)         \
    NATIVE(SET_ALLOW_ANY_WEAPON_DROP, "WEAPON::SET_ALLOW_ANY_WEAPON_DROP", 0x78030C7867D8B9B6)    \
    /* Ammunition */                                                                              \
    NATIVE(GET_AMMO_TYPE_FOR_WEAPON, "WEAPON::_GET_AMMO_TYPE_FOR_WEAPON", 0x5C2EA6C44F515F34)     \
    NATIVE(GET_RANDOM_INT_IN_RANGE, "MISC::GET_RANDOM_INT_IN_RANGE", 0xD53343AA4FB7DD28)          \
    NATIVE(REMOVE_AMMO_FROM_PED_BY_TYPE, "WEAPON::_REMOVE_AMMO_FROM_PED_BY_TYPE",                 \
           0xB6CFEC32E3742779)                                                                    \
    NATIVE(SET_AMMO_IN_CLIP, "WEAPON::SET_AMMO_IN_CLIP", 0xDCD2A934D65CB497)                      \
    NATIVE(SET_PED_AMMO_BY_TYPE, "WEAPON::SET_PED_AMMO_BY_TYPE", 0x5FD1E1F011E76D7E)              \
    NATIVE(SET_PED_INFINITE_AMMO, "WEAPON::SET_PED_INFINITE_AMMO", 0x3EDCB0505123623B)            \
    NATIVE(SET_PED_INFINITE_AMMO_CLIP, "WEAPON::_SET_PED_INFINITE_AMMO_CLIP", 0xFBAA1E06B6BCA741) \
    NATIVE(GET_PED_AMMO_BY_TYPE, "WEAPON::GET_PED_AMMO_BY_TYPE", 0x39D22031557946C1)              \
    NATIVE(IS_PED_ON_MOUNT, "PED::IS_PED_ON_MOUNT", 0x460BC76A0E10655E)                           \
    /* Out of ammunition */                                                                       \
    NATIVE(TASK_SWAP_WEAPON, "TASK::TASK_SWAP_WEAPON", 0xA21C51255B205245)                        \
    NATIVE(IS_WEAPON_TWO_HANDED, "WEAPON::_IS_WEAPON_TWO_HANDED", 0x0556E9D2ECF39D01)             \
    NATIVE(GET_HASH_KEY, "MISC::GET_HASH_KEY", 0xFD340785ADF8CFB7)                                \
    NATIVE(GET_BEST_PED_WEAPON_IN_GROUP, "WEAPON::_GET_BEST_PED_WEAPON_IN_GROUP",                 \
           0x9F67929D98E7C6E8)                                                                    \
    NATIVE(SET_CURRENT_PED_WEAPON, "WEAPON::SET_CURRENT_PED_WEAPON", 0xADF692B254977C0C)          \
    /* Once per kind of ped */                                                                    \
    NATIVE(GET_ENTITY_MODEL, "ENTITY::GET_ENTITY_MODEL", 0xDA76A9F39210D365)                      \
    NATIVE(GET_DEFAULT_PED_WEAPON_COLLECTION, "WEAPON::_GET_DEFAULT_PED_WEAPON_COLLECTION",       \
           0xD42514C182121C23)                                                                    \
    NATIVE(IS_WEAPON_A_GUN, "WEAPON::IS_WEAPON_A_GUN", 0x705BE297EEBDB95D)                        \
    NATIVE(IS_WEAPON_MELEE_WEAPON, "WEAPON::IS_WEAPON_MELEE_WEAPON", 0x959383DCD42040DA)          \
    NATIVE(IS_WEAPON_THROWABLE, "WEAPON::_IS_WEAPON_THROWABLE", 0x30E7C16B12DA8211)               \
    NATIVE(REMOVE_ALL_PED_WEAPONS, "WEAPON::REMOVE_ALL_PED_WEAPONS", 0xF25DF915FA38C5F3)          \
    NATIVE(GIVE_WEAPON_COLLECTION_TO_PED, "WEAPON::_GIVE_WEAPON_COLLECTION_TO_PED",               \
           0x899A04AFCC725D04)

namespace natives {

#define FLINTCACHE_NATIVE_HASH(constant, name, hash) inline constexpr std::uint64_t constant = hash;
FLINTCACHE_NATIVES(FLINTCACHE_NATIVE_HASH)
#undef FLINTCACHE_NATIVE_HASH

struct NativeName {
    std::uint64_t hash;
    std::string_view name;
    std::string_view constant;
};

inline constexpr NativeName kNativeNames[] = {
#define FLINTCACHE_NATIVE_NAME(constant, name, hash) {hash, name, #constant},
    FLINTCACHE_NATIVES(FLINTCACHE_NATIVE_NAME)
#undef FLINTCACHE_NATIVE_NAME
};

// The public name of a native flintcache calls; empty for any other hash.
constexpr std::string_view nameOf(std::uint64_t hash) {
    for (const NativeName& native : kNativeNames) {
        if (native.hash == hash) {
            return native.name;
        }
    }
    return {};
}

namespace detail {
// A constant is its public name without the namespace and a leading _.
constexpr bool constantMatchesName(const NativeName& native) {
    std::string_view name = native.name.substr(native.name.find("::") + 2);
    if (name.starts_with('_')) {
        name.remove_prefix(1);
    }
    return name == native.constant;
}
constexpr bool tableIsConsistent() {
    for (std::size_t i = 0; i < std::size(kNativeNames); ++i) {
        if (!constantMatchesName(kNativeNames[i])) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (kNativeNames[i].hash == kNativeNames[j].hash ||
                kNativeNames[i].name == kNativeNames[j].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(tableIsConsistent(),
              "a native is named twice, or its constant differs from its name");
}  // namespace detail

}  // namespace natives

// What GET_HASH_KEY answers for a name: Jenkins' one-at-a-time hash of the
// lower-cased name (modders call it joaat). A weapon's or group's hash is the
// hash of its name.
constexpr Hash joaat(std::string_view name) {
    Hash hash = 0;
    for (const char c : name) {
        const auto lower = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        hash += lower;
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

// Values the natives take, as the game names them.
inline constexpr Hash REMOVE_REASON_DEBUG = 0xA07362E6;
static_assert(joaat("REMOVE_REASON_DEBUG") == REMOVE_REASON_DEBUG);

// Bones that GET_PED_LAST_DAMAGE_BONE reports.
inline constexpr std::int32_t SKEL_R_Hand = 0x590E;
inline constexpr std::int32_t SKEL_R_UpperArm = 0xB3F1;
inline constexpr std::int32_t SKEL_R_Forearm = 0xD3AB;

// A ped's weapon attach points, by the community's names (eWeaponAttachPoint):
// the hand that holds the current weapon is WEAPON_ATTACH_POINT_HAND_PRIMARY.
inline constexpr std::int32_t kPrimaryHand = 0;
// flintcache's drops reach attach points 0 to 13: its own rule, not a fact of
// the game (tests/test_game_facts.cpp names them).
inline constexpr std::int32_t kAttachPointCount = 14;

// The ped config flag flintcache sets on every armed ped, by its community
// name (ePedScriptConfigFlags); what it does beyond its name is not public.
inline constexpr std::int32_t PCF_DisableReloadMultiplier = 515;

// ---------------------------------------------------------------------------
// The wrappers, one per native, in the order of the table.

inline Ped playerPedId() {
    return invokeNative<Ped>(natives::PLAYER_PED_ID);
}
// realCoords gives the true position of a ped on a mount.
inline PaddedVector3 getEntityCoords(Entity entity, bool alive, bool realCoords) {
    return invokeNative<PaddedVector3>(natives::GET_ENTITY_COORDS, entity, alive, realCoords);
}
inline ItemSet createItemset(bool p0) {
    return invokeNative<ItemSet>(natives::CREATE_ITEMSET, p0);
}
// Fills the item set with the entities within `radius` of a point; answers
// how many it placed there.
inline std::int32_t getEntitiesNearPoint(float x, float y, float z, float radius, ItemSet itemSet,
                                         std::int32_t p5) {
    return invokeNative<std::int32_t>(natives::GET_ENTITIES_NEAR_POINT, x, y, z, radius, itemSet,
                                      p5);
}
inline Item getIndexedItemInItemset(std::int32_t index, ItemSet itemSet) {
    return invokeNative<Item>(natives::GET_INDEXED_ITEM_IN_ITEMSET, index, itemSet);
}
inline Entity getEntityFromItem(Item item) {
    return invokeNative<Entity>(natives::GET_ENTITY_FROM_ITEM, item);
}
inline void destroyItemset(ItemSet itemSet) {
    invokeNative<void>(natives::DESTROY_ITEMSET, itemSet);
}
inline bool doesEntityExist(Entity entity) {
    return invokeNative<std::int32_t>(natives::DOES_ENTITY_EXIST, entity) != 0;
}
inline bool isEntityAPed(Entity entity) {
    return invokeNative<std::int32_t>(natives::IS_ENTITY_A_PED, entity) != 0;
}
inline bool isPedHuman(Ped ped) {
    return invokeNative<std::int32_t>(natives::IS_PED_HUMAN, ped) != 0;
}
// Writes the hash of the weapon held at an attach point; false when none.
inline bool getCurrentPedWeapon(Ped ped, OutSlot& weapon, bool p2, std::int32_t attachPoint,
                                bool p4) {
    return invokeNative<std::int32_t>(natives::GET_CURRENT_PED_WEAPON, ped, weapon.pointer(), p2,
                                      attachPoint, p4) != 0;
}
// The weapon's object in the world.
inline Entity getCurrentPedWeaponEntityIndex(Ped ped, std::int32_t attachPoint) {
    return invokeNative<Entity>(natives::GET_CURRENT_PED_WEAPON_ENTITY_INDEX, ped, attachPoint);
}
inline void activatePhysics(Entity entity) {
    invokeNative<void>(natives::ACTIVATE_PHYSICS, entity);
}
inline void setEntityHasGravity(Entity entity, bool toggle) {
    invokeNative<void>(natives::SET_ENTITY_HAS_GRAVITY, entity, toggle);
}
inline void setPedCanPlayGestureAnims(Ped ped, std::int32_t p1, std::int32_t p2) {
    invokeNative<void>(natives::SET_PED_CAN_PLAY_GESTURE_ANIMS, ped, p1, p2);
}
inline void setPedConfigFlag(Ped ped, std::int32_t flag, bool value) {
    invokeNative<void>(natives::SET_PED_CONFIG_FLAG, ped, flag, value);
}
inline bool isWeaponKnife(Hash weapon) {
    return invokeNative<std::int32_t>(natives::IS_WEAPON_KNIFE, weapon) != 0;
}
// The game answers the dropped weapon's entity; flintcache does not read it.
inline void makePedDropWeapon(Ped ped, bool p1, std::int32_t attachPoint, bool p3, bool p4) {
    invokeNative<void>(natives::MAKE_PED_DROP_WEAPON, ped, p1, attachPoint, p3, p4);
}

inline std::int32_t getEntityHealth(Entity entity) {
    return invokeNative<std::int32_t>(natives::GET_ENTITY_HEALTH, entity);
}
inline std::int32_t getEntityMaxHealth(Entity entity, bool p1) {
    return invokeNative<std::int32_t>(natives::GET_ENTITY_MAX_HEALTH, entity, p1);
}
inline bool hasEntityBeenDamagedByAnyVehicle(Entity entity) {
    return invokeNative<std::int32_t>(natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, entity) != 0;
}
inline bool hasEntityBeenDamagedByAnyPed(Entity entity) {
    return invokeNative<std::int32_t>(natives::HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, entity) != 0;
}
// Metres per second.
inline float getEntitySpeed(Entity entity) {
    return invokeNative<float>(natives::GET_ENTITY_SPEED, entity);
}
inline bool isPedBeingDragged(Ped ped) {
    return invokeNative<std::int32_t>(natives::IS_PED_BEING_DRAGGED, ped) != 0;
}
inline bool getPedIsBeingGrappled(Ped ped) {
    return invokeNative<std::int32_t>(natives::GET_PED_IS_BEING_GRAPPLED, ped) != 0;
}
inline bool getPedIsGrappling(Ped ped) {
    return invokeNative<std::int32_t>(natives::GET_PED_IS_GRAPPLING, ped) != 0;
}
inline bool isPedDeadOrDying(Ped ped, bool p1) {
    return invokeNative<std::int32_t>(natives::IS_PED_DEAD_OR_DYING, ped, p1) != 0;
}
// Health below the game's fatal threshold.
inline bool isPedFatallyInjured(Ped ped) {
    return invokeNative<std::int32_t>(natives::IS_PED_FATALLY_INJURED, ped) != 0;
}
// Writes the bone last hit (SKEL_R_Hand and the like); false when there is none to tell.
inline bool getPedLastDamageBone(Ped ped, OutSlot& bone) {
    return invokeNative<std::int32_t>(natives::GET_PED_LAST_DAMAGE_BONE, ped, bone.pointer()) != 0;
}
inline void setAllowAnyWeaponDrop(Ped ped, bool toggle) {
    invokeNative<void>(natives::SET_ALLOW_ANY_WEAPON_DROP, ped, toggle);
}

inline Hash getAmmoTypeForWeapon(Hash weapon) {
    return invokeNative<Hash>(natives::GET_AMMO_TYPE_FOR_WEAPON, weapon);
}
inline std::int32_t getRandomIntInRange(std::int32_t low, std::int32_t high) {
    return invokeNative<std::int32_t>(natives::GET_RANDOM_INT_IN_RANGE, low, high);
}
inline void removeAmmoFromPedByType(Ped ped, Hash ammoType, std::int32_t amount, Hash reason) {
    invokeNative<void>(natives::REMOVE_AMMO_FROM_PED_BY_TYPE, ped, ammoType, amount, reason);
}
inline void setAmmoInClip(Ped ped, Hash weapon, std::int32_t amount) {
    invokeNative<void>(natives::SET_AMMO_IN_CLIP, ped, weapon, amount);
}
// The rounds a ped carries of one ammunition type.
inline void setPedAmmoByType(Ped ped, Hash ammoType, std::int32_t amount) {
    invokeNative<void>(natives::SET_PED_AMMO_BY_TYPE, ped, ammoType, amount);
}
inline void setPedInfiniteAmmo(Ped ped, bool toggle, Hash weapon) {
    invokeNative<void>(natives::SET_PED_INFINITE_AMMO, ped, toggle, weapon);
}
inline void setPedInfiniteAmmoClip(Ped ped, bool toggle) {
    invokeNative<void>(natives::SET_PED_INFINITE_AMMO_CLIP, ped, toggle);
}
inline std::int32_t getPedAmmoByType(Ped ped, Hash ammoType) {
    return invokeNative<std::int32_t>(natives::GET_PED_AMMO_BY_TYPE, ped, ammoType);
}
// Riding a horse.
inline bool isPedOnMount(Ped ped) {
    return invokeNative<std::int32_t>(natives::IS_PED_ON_MOUNT, ped) != 0;
}

inline void taskSwapWeapon(Ped ped, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                           std::int32_t p4) {
    invokeNative<void>(natives::TASK_SWAP_WEAPON, ped, p1, p2, p3, p4);
}
// A rifle or a shotgun, say.
inline bool isWeaponTwoHanded(Hash weapon) {
    return invokeNative<std::int32_t>(natives::IS_WEAPON_TWO_HANDED, weapon) != 0;
}
inline Hash getHashKey(const char* name) {
    return invokeNative<Hash>(natives::GET_HASH_KEY, name);
}
// The ped's best weapon of a group; 0 for none.
inline Hash getBestPedWeaponInGroup(Ped ped, Hash group, bool p2, bool p3) {
    return invokeNative<Hash>(natives::GET_BEST_PED_WEAPON_IN_GROUP, ped, group, p2, p3);
}
// Puts a weapon in the ped's hand.
inline void setCurrentPedWeapon(Ped ped, Hash weapon, bool equipNow, std::int32_t attachPoint,
                                bool p4, bool p5) {
    invokeNative<void>(natives::SET_CURRENT_PED_WEAPON, ped, weapon, equipNow, attachPoint, p4, p5);
}

inline Hash getEntityModel(Entity entity) {
    return invokeNative<Hash>(natives::GET_ENTITY_MODEL, entity);
}
inline Hash getDefaultPedWeaponCollection(Hash model) {
    return invokeNative<Hash>(natives::GET_DEFAULT_PED_WEAPON_COLLECTION, model);
}
inline bool isWeaponAGun(Hash weapon) {
    return invokeNative<std::int32_t>(natives::IS_WEAPON_A_GUN, weapon) != 0;
}
inline bool isWeaponMeleeWeapon(Hash weapon) {
    return invokeNative<std::int32_t>(natives::IS_WEAPON_MELEE_WEAPON, weapon) != 0;
}
inline bool isWeaponThrowable(Hash weapon) {
    return invokeNative<std::int32_t>(natives::IS_WEAPON_THROWABLE, weapon) != 0;
}
inline void removeAllPedWeapons(Ped ped, bool p1, bool p2) {
    invokeNative<void>(natives::REMOVE_ALL_PED_WEAPONS, ped, p1, p2);
}
inline void giveWeaponCollectionToPed(Ped ped, Hash collection) {
    invokeNative<void>(natives::GIVE_WEAPON_COLLECTION_TO_PED, ped, collection);
}
