// The world's answers to the plug-in's natives, by topic, each as the game
// means it. Natives the plug-in never calls have no answer here.
#include <algorithm>
#include <bit>
#include <cstring>

#include "sandbox/world.h"

namespace sandbox {
namespace {

// Sets the first result word only; the other two keep their zeros.
void yes(Answer& answer, bool value) {
    answer.result[0] = value ? 1 : 0;
}

void writeOut(std::uint64_t pointerWord, std::uint32_t value, Answer& answer) {
    // Copies four bytes to the caller's address, which must be writable. memcpy makes no demand on
    // its alignment.
    std::memcpy(std::bit_cast<void*>(static_cast<std::uintptr_t>(pointerWord)), &value,
                sizeof value);
    // Lets the trace show the value written, since the address itself is left out there.
    answer.wroteOut = true;
    answer.outValue = value;
}

std::uint64_t word(std::int32_t value) {
    // Going through the unsigned type fills the upper half with zeros: -1 becomes
    // 0x00000000FFFFFFFF instead of 64 set bits.
    return static_cast<std::uint32_t>(value);
}

}  // namespace

const std::map<std::uint64_t, World::Handler>& World::handlers() {
    using namespace natives;
    // Built on the first call and shared by all worlds. Both answer and answers read it, so a
    // handler missing from this table makes its native count as unanswered. Of two entries with
    // the same hash, the map keeps just one.
    static const std::map<std::uint64_t, Handler> table = {
        // The player and the area around the player
        {PLAYER_PED_ID, &World::playerPedId},
        {GET_ENTITY_COORDS, &World::getEntityCoords},
        {CREATE_ITEMSET, &World::createItemset},
        {GET_ENTITIES_NEAR_POINT, &World::getEntitiesNearPoint},
        {GET_INDEXED_ITEM_IN_ITEMSET, &World::getIndexedItemInItemset},
        {GET_ENTITY_FROM_ITEM, &World::getEntityFromItem},
        {DESTROY_ITEMSET, &World::destroyItemset},
        // Entities and peds
        {DOES_ENTITY_EXIST, &World::doesEntityExist},
        {IS_ENTITY_A_PED, &World::isEntityAPed},
        {IS_PED_HUMAN, &World::isPedHuman},
        {ACTIVATE_PHYSICS, &World::activatePhysics},
        {SET_ENTITY_HAS_GRAVITY, &World::setEntityHasGravity},
        {SET_PED_CAN_PLAY_GESTURE_ANIMS, &World::setPedCanPlayGestureAnims},
        {SET_PED_CONFIG_FLAG, &World::setPedConfigFlag},
        {IS_PED_ON_MOUNT, &World::isPedOnMount},
        {GET_ENTITY_MODEL, &World::getEntityModel},
        {GET_DEFAULT_PED_WEAPON_COLLECTION, &World::getDefaultPedWeaponCollection},
        // Damage and what happens to a ped
        {GET_ENTITY_HEALTH, &World::getEntityHealth},
        {GET_ENTITY_MAX_HEALTH, &World::getEntityMaxHealth},
        {HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, &World::hasEntityBeenDamagedByAnyVehicle},
        {HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, &World::hasEntityBeenDamagedByAnyPed},
        {GET_ENTITY_SPEED, &World::getEntitySpeed},
        {IS_PED_BEING_DRAGGED, &World::isPedBeingDragged},
        {GET_PED_IS_BEING_GRAPPLED, &World::getPedIsBeingGrappled},
        {GET_PED_IS_GRAPPLING, &World::getPedIsGrappling},
        {IS_PED_DEAD_OR_DYING, &World::isPedDeadOrDying},
        {IS_PED_FATALLY_INJURED, &World::isPedFatallyInjured},
        {GET_PED_LAST_DAMAGE_BONE, &World::getPedLastDamageBone},
        // Weapons
        {GET_CURRENT_PED_WEAPON, &World::getCurrentPedWeapon},
        {GET_CURRENT_PED_WEAPON_ENTITY_INDEX, &World::getCurrentPedWeaponEntityIndex},
        {SET_ALLOW_ANY_WEAPON_DROP, &World::setAllowAnyWeaponDrop},
        {MAKE_PED_DROP_WEAPON, &World::makePedDropWeapon},
        {SET_CURRENT_PED_WEAPON, &World::setCurrentPedWeapon},
        {TASK_SWAP_WEAPON, &World::taskSwapWeapon},
        {GET_HASH_KEY, &World::getHashKey},
        {GET_BEST_PED_WEAPON_IN_GROUP, &World::getBestPedWeaponInGroup},
        {REMOVE_ALL_PED_WEAPONS, &World::removeAllPedWeapons},
        {GIVE_WEAPON_COLLECTION_TO_PED, &World::giveWeaponCollectionToPed},
        {IS_WEAPON_KNIFE, &World::isWeaponKnife},
        {IS_WEAPON_TWO_HANDED, &World::isWeaponTwoHanded},
        {IS_WEAPON_A_GUN, &World::isWeaponAGun},
        {IS_WEAPON_MELEE_WEAPON, &World::isWeaponMeleeWeapon},
        {IS_WEAPON_THROWABLE, &World::isWeaponThrowable},
        // Ammunition
        {GET_AMMO_TYPE_FOR_WEAPON, &World::getAmmoTypeForWeapon},
        {GET_RANDOM_INT_IN_RANGE, &World::getRandomIntInRange},
        {REMOVE_AMMO_FROM_PED_BY_TYPE, &World::removeAmmoFromPedByType},
        {SET_AMMO_IN_CLIP, &World::setAmmoInClip},
        {SET_PED_AMMO_BY_TYPE, &World::setPedAmmoByType},
        {SET_PED_INFINITE_AMMO, &World::setPedInfiniteAmmo},
        {SET_PED_INFINITE_AMMO_CLIP, &World::setPedInfiniteAmmoClip},
        {GET_PED_AMMO_BY_TYPE, &World::getPedAmmoByType},
    };
    return table;
}

// A yes/no answer about the ped named by the first argument; no for anyone else.
void World::pedIs(const Call& call, Answer& answer, bool (*test)(const PedState&)) {
    // The player is not in peds_, so the answer is no for the player as well.
    const PedState* p = ped(call.int32(0));
    yes(answer, p != nullptr && test(*p));
}

// A yes/no answer about the weapon named by the first argument; no for an
// unknown one.
void World::weaponIs(const Call& call, Answer& answer, bool WeaponInfo::*test) const {
    // The member pointer picks the property, which lets the five weapon questions share this
    // lookup.
    const WeaponInfo* info = catalogue_.weapon(call.hash(0));
    yes(answer, info != nullptr && info->*test);
}

// --- The player and the area around the player -----------------------------

void World::playerPedId(const Call&, Answer& answer) {
    answer.result[0] = word(scenario_.player.handle);
}

void World::getEntityCoords(const Call& call, Answer& answer) {
    // Only the player's place is given; for other entities the result stays zero.
    if (!isPlayer(call.int32(0))) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Each coordinate takes a word of its own, as the bits of a float.
        answer.result[i] = std::bit_cast<std::uint32_t>(scenario_.player.position[i]);
    }
}

void World::createItemset(const Call&, Answer& answer) {
    // Numbering starts at 1, so the first set is not mistaken for a zero result.
    answer.result[0] = nextSet_;
    sets_[nextSet_++] = {};
    ++setsCreated_;
}

// The player, the peds and the weapons lying on the ground within the radius.
void World::getEntitiesNearPoint(const Call& call, Answer& answer) {
    auto set = sets_.find(call.hash(4));
    // The set must have been created and not yet destroyed; otherwise nothing is collected and the
    // count is 0.
    if (set == sets_.end()) {
        return;
    }
    const float x = call.real(0);
    const float y = call.real(1);
    const float radius = call.real(3);
    const auto near = [&](const std::array<float, 3>& position) {
        const float dx = position[0] - x;
        const float dy = position[1] - y;
        // Compares squares, which needs no root, and includes the edge. Height plays no part: with
        // a radius of 5, an offset of (3, 4) is just inside, as 25 <= 25.
        return dx * dx + dy * dy <= radius * radius;
    };
    // The player goes in first and without a distance test, so callers have to expect the player
    // among the results.
    set->second.push_back(scenario_.player.handle);
    for (const PedState& p : peds_) {
        if (p.present && near(p.position)) {
            set->second.push_back(p.spec.handle);
        }
    }
    for (const WeaponObject& lying : objects_) {
        // Weapons still held are left out, though their objects exist.
        if (lying.onGround && near(lying.position)) {
            set->second.push_back(lying.handle);
        }
    }
    // Entities are appended, so for a set filled before, this is the new total and not the number
    // just found.
    answer.result[0] = set->second.size();
}

// Items are numbered (set << 12) | index.
void World::getIndexedItemInItemset(const Call& call, Answer& answer) {
    const auto set = sets_.find(call.hash(1));
    const std::int32_t index = call.int32(0);
    if (set != sets_.end() && index >= 0 && static_cast<std::size_t>(index) < set->second.size()) {
        // Set 3 with index 5 gives 3 * 4096 + 5 = 12293. The low 12 bits have room for indexes up
        // to 4095. As sets start at 1, the first item is 4096, and 0 stays free for no item.
        answer.result[0] = (call.hash(1) << 12) | static_cast<std::uint32_t>(index);
    }
}

void World::getEntityFromItem(const Call& call, Answer& answer) {
    const std::uint32_t item = call.hash(0);
    // Takes the number apart again: 12293 gives set 3 and index 5. An item of a destroyed set is
    // no longer found and gives 0.
    const auto set = sets_.find(item >> 12);
    if (set != sets_.end() && (item & 0xFFFU) < set->second.size()) {
        answer.result[0] = word(set->second[item & 0xFFFU]);
    }
}

void World::destroyItemset(const Call& call, Answer&) {
    // Destroying an unknown set, or the same one twice, is not counted, so setsReleased_ equals
    // setsCreated_ exactly when no set is left open.
    if (sets_.erase(call.hash(0)) != 0) {
        ++setsReleased_;
    }
}

// --- Entities and peds -------------------------------------------------------

void World::doesEntityExist(const Call& call, Answer& answer) {
    const Entity entity = call.int32(0);
    // The three kinds can be asked in turn because objectInHand picks object handles that no ped
    // and not the player uses. A ped that has left no longer exists, but the weapon it dropped
    // still does.
    yes(answer, isPlayer(entity) || ped(entity) != nullptr || object(entity) != nullptr);
}

void World::isEntityAPed(const Call& call, Answer& answer) {
    yes(answer, isPlayer(call.int32(0)) || ped(call.int32(0)) != nullptr);
}

void World::isPedHuman(const Call& call, Answer& answer) {
    const PedState* p = ped(call.int32(0));
    // The player counts as human without being looked up; for peds the scene decides.
    yes(answer, isPlayer(call.int32(0)) || (p != nullptr && p->spec.human));
}

void World::activatePhysics(const Call& call, Answer&) {
    // The handle usually comes from getCurrentPedWeaponEntityIndex. This has to be called before
    // the drop, since dropFromPed reads the flag at that moment to decide whether the weapon fell.
    if (WeaponObject* held = object(call.int32(0))) {
        held->physics = true;
    }
}

void World::setEntityHasGravity(const Call& call, Answer&) {
    if (WeaponObject* held = object(call.int32(0))) {
        // Can be switched off again, unlike physics above; both must be on for a fall.
        held->gravity = call.flag(1);
    }
}

void World::setPedCanPlayGestureAnims(const Call& call, Answer&) {
    if (PedState* p = ped(call.int32(0))) {
        p->gestures = call.flag(1);
    }
}

void World::setPedConfigFlag(const Call& call, Answer&) {
    if (PedState* p = ped(call.int32(0))) {
        // The set holds the flags that are on; one that was never set counts as off.
        if (call.flag(2)) {
            p->configFlags.insert(call.int32(1));
        } else {
            p->configFlags.erase(call.int32(1));
        }
    }
}

void World::isPedOnMount(const Call& call, Answer& answer) {
    pedIs(call, answer, [](const PedState& p) { return p.mounted; });
}

void World::getEntityModel(const Call& call, Answer& answer) {
    if (const PedState* p = ped(call.int32(0))) {
        // For the player and for unknown handles the model stays 0.
        answer.result[0] = p->spec.model;
    }
}

void World::getDefaultPedWeaponCollection(const Call& call, Answer& answer) {
    // Looked up by model, not by ped, in the table the constructor fills from the scene. The hash
    // found can be passed to giveWeaponCollectionToPed.
    const auto collection = modelCollections_.find(call.hash(0));
    if (collection != modelCollections_.end()) {
        answer.result[0] = collection->second;
    }
}

// --- Damage and what happens to a ped ----------------------------------------

void World::getEntityHealth(const Call& call, Answer& answer) {
    // An absent ped reads as 0, the same as one without health; doesEntityExist tells them apart.
    if (const PedState* p = ped(call.int32(0))) {
        answer.result[0] = word(p->health);
    }
}

void World::getEntityMaxHealth(const Call& call, Answer& answer) {
    if (const PedState* p = ped(call.int32(0))) {
        answer.result[0] = word(p->spec.maxHealth);
    }
}

void World::hasEntityBeenDamagedByAnyVehicle(const Call& call, Answer& answer) {
    // This flag and the one for damage by peds are set by shots and not cleared again, so they
    // cover the ped's whole time in the scene.
    pedIs(call, answer, [](const PedState& p) { return p.damagedByVehicle; });
}

void World::hasEntityBeenDamagedByAnyPed(const Call& call, Answer& answer) {
    pedIs(call, answer, [](const PedState& p) { return p.damagedByPed; });
}

void World::getEntitySpeed(const Call& call, Answer& answer) {
    const PedState* p = ped(call.int32(0));
    // Measured by the last endFrame, so during the plug-in's pass it is the speed of the frame
    // before. Dead peds read 0.
    answer.result[0] = std::bit_cast<std::uint32_t>(p != nullptr ? p->speed : 0.0F);
}

void World::isPedBeingDragged(const Call& call, Answer& answer) {
    pedIs(call, answer, [](const PedState& p) { return p.dragged; });
}

void World::getPedIsBeingGrappled(const Call& call, Answer& answer) {
    pedIs(call, answer, [](const PedState& p) { return p.grappled; });
}

void World::getPedIsGrappling(const Call& call, Answer& answer) {
    pedIs(call, answer, [](const PedState& p) { return p.grappling; });
}

void World::isPedDeadOrDying(const Call& call, Answer& answer) {
    // Gives the same answer as isPedFatallyInjured, whose test already includes the dead.
    pedIs(call, answer, [](const PedState& p) { return p.deadOrDying(); });
}

void World::isPedFatallyInjured(const Call& call, Answer& answer) {
    pedIs(call, answer, [](const PedState& p) { return p.fatallyInjured(); });
}

void World::getPedLastDamageBone(const Call& call, Answer& answer) {
    // Set before the early return, so the trace hides the address even when nothing is written to
    // it.
    answer.pointerWords = {1};
    const PedState* p = ped(call.int32(0));
    // For a ped never hit the caller's variable is left untouched, so its value means nothing
    // after a no.
    if (p == nullptr || p->lastBone < 0) {
        return yes(answer, false);
    }
    writeOut(call.words[1], static_cast<std::uint32_t>(p->lastBone), answer);
    yes(answer, true);
}

// --- Weapons -----------------------------------------------------------------

void World::getCurrentPedWeapon(const Call& call, Answer& answer) {
    answer.pointerWords = {1};
    const Entity entity = call.int32(0);
    Hash weapon = 0;
    if (isPlayer(entity)) {
        // The player has just the one weapon here, so the attach point is not looked at.
        weapon = playerWeapon_;
    } else if (const PedState* p = ped(entity)) {
        weapon = p->weaponAt(call.int32(3));
    }
    // As with the bone, nothing is written when there is no weapon.
    if (weapon != 0) {
        writeOut(call.words[1], weapon, answer);
    }
    yes(answer, weapon != 0);
}

void World::getCurrentPedWeaponEntityIndex(const Call& call, Answer& answer) {
    PedState* p = ped(call.int32(0));
    const Hash weapon = p != nullptr ? p->weaponAt(call.int32(1)) : 0;
    if (weapon != 0) {
        // Asking again gives the same handle for as long as the weapon is not dropped. Since the
        // first request creates the object, this native changes the world although it reads like a
        // question.
        answer.result[0] = word(objectInHand(indexOf(*p), weapon));
    }
}

void World::setAllowAnyWeaponDrop(const Call& call, Answer&) {
    if (PedState* p = ped(call.int32(0))) {
        // Has to be on before makePedDropWeapon can take a weapon from a point other than the
        // hand.
        p->anyWeaponMayDrop = call.flag(1);
    }
}

void World::makePedDropWeapon(const Call& call, Answer&) {
    const Entity entity = call.int32(0);
    if (isPlayer(entity)) {
        // The player drops from the hand only; other attach points are ignored.
        if (playerWeapon_ != 0 && call.int32(2) == kPrimaryHand) {
            // The object was found or made just now, so the lookup by its handle cannot fail.
            WeaponObject& lying = *object(objectInHand(kPlayerIndex, playerWeapon_));
            lying.onGround = true;
            lying.position = scenario_.player.position;
            Change change;
            change.kind = Change::Kind::PlayerDropped;
            change.ped = kPlayerIndex;
            change.weapon = playerWeapon_;
            note(change);
            // Cleared after the entry is written, which still needs the weapon.
            playerWeapon_ = 0;
            // beginFrame hands the scene's weapon back at that frame: dropped at 100 with a delay
            // of 30, it returns at 130.
            playerPickUpAt_ = frame_ + scenario_.player.picksUpAfter;
        }
    } else if (PedState* p = ped(entity)) {
        dropFromPed(*p, call.int32(2));
    }
}

void World::setCurrentPedWeapon(const Call& call, Answer&) {
    PedState* p = ped(call.int32(0));
    if (p == nullptr) {
        return;
    }
    if (!putInHand(*p, call.hash(1))) {
        // Records the weapon asked for, not the one that stayed in hand.
        return noteUnchanged(*p, Change::Kind::HandUnchanged, call.hash(1));
    }
    Change change;
    change.kind = Change::Kind::WeaponPutInHand;
    change.ped = indexOf(*p);
    change.weapon = p->inHand;
    note(change);
}

// The ped puts the weapon in hand away for a better one it carries: a gun
// with rounds, else a thrown weapon, else a melee one.
void World::taskSwapWeapon(const Call& call, Answer&) {
    PedState* p = ped(call.int32(0));
    if (p == nullptr) {
        return;
    }
    // Ranks 3 for a gun that can fire, 2 for a thrown weapon, 1 for a melee one and 0 for the
    // rest. A dry gun is judged by its other properties, so it normally ends at 0.
    const auto rank = [this, p](Hash weapon) {
        const WeaponInfo* info = catalogue_.weapon(weapon);
        if (info == nullptr) {
            return 0;
        }
        if (info->gun && (roundsFor(*p, weapon) > 0 || p->infiniteAmmo)) {
            return 3;
        }
        return info->thrown ? 2 : info->melee ? 1 : 0;
    };
    Hash best = 0;
    int bestRank = rank(p->inHand);
    for (const CarriedWeapon& carried : p->carried) {
        // Strictly better only, so a tie keeps the weapon in hand, or the one carried earlier in
        // the list. With a dry gun in hand (0), a knife (1) and then a loaded pistol (3), the
        // choice moves from the knife to the pistol.
        if (rank(carried.weapon) > bestRank) {
            best = carried.weapon;
            bestRank = rank(carried.weapon);
        }
    }
    if (best == 0) {
        return noteUnchanged(*p, Change::Kind::NothingToSwapTo, 0);
    }
    // Cannot fail: the choice comes from the carried list and outranks the weapon in hand, so it
    // is a different one.
    putInHand(*p, best);
    Change change;
    change.kind = Change::Kind::WeaponSwapped;
    change.ped = indexOf(*p);
    change.weapon = best;
    note(change);
}

void World::getHashKey(const Call& call, Answer& answer) {
    answer.pointerWords = {0};
    const auto* name = std::bit_cast<const char*>(static_cast<std::uintptr_t>(call.words[0]));
    // A null name gives 0. The length is capped at 256, so a text without an end is not read
    // beyond that, and a longer one is hashed by its first 256 characters.
    answer.result[0] = name != nullptr ? joaat(std::string_view(name, strnlen(name, 256))) : 0;
}

// Of the ped's weapons in the group, the one in hand, else the first it
// carries in the order the scene lists them.
void World::getBestPedWeaponInGroup(const Call& call, Answer& answer) {
    const PedState* p = ped(call.int32(0));
    // Group 0 is treated as no group, so weapons without one are not matched by it.
    if (p == nullptr || call.hash(1) == 0) {
        return;
    }
    // The hand goes first so that it wins over a carried weapon of the same group.
    std::vector<Hash> weapons = {p->inHand};
    for (const CarriedWeapon& carried : p->carried) {
        weapons.push_back(carried.weapon);
    }
    for (const Hash weapon : weapons) {
        const WeaponInfo* info = catalogue_.weapon(weapon);
        if (info != nullptr && info->group == call.hash(1)) {
            answer.result[0] = weapon;
            return;
        }
    }
}

void World::removeAllPedWeapons(const Call& call, Answer&) {
    if (PedState* p = ped(call.int32(0))) {
        // Rounds and clips stay with the ped, and no chronicle entry is written.
        p->inHand = 0;
        p->carried.clear();
    }
}

void World::giveWeaponCollectionToPed(const Call& call, Answer&) {
    PedState* p = ped(call.int32(0));
    if (p == nullptr) {
        return;
    }
    std::vector<Hash> weapons;
    for (const WeaponCollection& collection : scenario_.weaponCollections) {
        // The loop does not stop at a match, so the last collection with this hash counts. An
        // unknown hash leaves the list empty, and the ped ends up without weapons.
        if (collection.hash == call.hash(1)) {
            weapons = collection.weapons;
        }
    }
    // The first in hand, the others where their groups go: the scene's check
    // makes sure that each finds a free point.
    p->inHand = weapons.empty() ? 0 : weapons.front();
    p->carried.clear();
    for (std::size_t w = 1; w < weapons.size(); ++w) {
        const std::int32_t point = freePointFor(catalogue_.weapon(weapons[w]), p->carried);
        // Points above 0 only, as 0 is the hand, which was filled above.
        if (point > 0) {
            p->carried.push_back({weapons[w], point});
        }
    }
    Change change;
    change.kind = Change::Kind::WeaponsReplaced;
    change.ped = indexOf(*p);
    // For this kind of entry the weapon field holds the collection's hash, and after holds how
    // many weapons it lists.
    change.weapon = call.hash(1);
    change.after = static_cast<std::int32_t>(weapons.size());
    note(change);
}

void World::isWeaponKnife(const Call& call, Answer& answer) {
    weaponIs(call, answer, &WeaponInfo::knife);
}

void World::isWeaponTwoHanded(const Call& call, Answer& answer) {
    weaponIs(call, answer, &WeaponInfo::twoHanded);
}

void World::isWeaponAGun(const Call& call, Answer& answer) {
    weaponIs(call, answer, &WeaponInfo::gun);
}

void World::isWeaponMeleeWeapon(const Call& call, Answer& answer) {
    weaponIs(call, answer, &WeaponInfo::melee);
}

void World::isWeaponThrowable(const Call& call, Answer& answer) {
    weaponIs(call, answer, &WeaponInfo::thrown);
}

// --- Ammunition --------------------------------------------------------------

void World::getAmmoTypeForWeapon(const Call& call, Answer& answer) {
    const WeaponInfo* info = catalogue_.weapon(call.hash(0));
    // 0 stands for an unknown weapon as well as for one that fires nothing.
    answer.result[0] = info != nullptr ? info->ammoType : 0;
}

// A number between the two bounds, both included, whichever comes first.
void World::getRandomIntInRange(const Call& call, Answer& answer) {
    // Held in 64 bits because the distance between two 32-bit bounds can exceed 32 bits; the
    // widest range has a span of 2 to the power of 32.
    const std::int64_t low = std::min(call.int32(0), call.int32(1));
    const std::int64_t high = std::max(call.int32(0), call.int32(1));
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    // For bounds 3 and 7 the span is 5; a draw of 12 leaves 2 and gives 5. The generator is seeded
    // in the constructor, so the same seed and the same calls repeat the same numbers.
    answer.result[0] =
        word(static_cast<std::int32_t>(low + static_cast<std::int64_t>(random_() % span)));
}

// Ammunition type 0 is none: nothing to take, set or count.
void World::removeAmmoFromPedByType(const Call& call, Answer&) {
    PedState* p = ped(call.int32(0));
    if (p == nullptr || call.hash(1) == 0) {
        return;
    }
    // A reference into the map: the ped's total changes through it, and a type it never had starts
    // at 0.
    std::int32_t& rounds = p->rounds[call.hash(1)];
    Change change;
    change.kind = Change::Kind::RoundsRemoved;
    change.ped = indexOf(*p);
    change.ammoType = call.hash(1);
    change.before = rounds;
    // A negative amount takes nothing, and taking more than there is leaves 0: 5 rounds less 8
    // gives 0, not -3.
    rounds = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::int64_t{rounds} - std::max(0, call.int32(2))));
    change.after = rounds;
    // Only the clips of the weapons that fire the type lose rounds.
    for (auto& [weapon, clip] : p->clip) {
        const WeaponInfo* info = catalogue_.weapon(weapon);
        if (info != nullptr && info->ammoType == change.ammoType) {
            // Keeps the clip within the total. With 10 rounds, 6 of them in the clip, taking 7
            // leaves 3 and the clip drops to 3; taking 2 leaves 8 and the clip unchanged.
            clip = std::min(clip, rounds);
        }
    }
    // Written even when nothing was taken; before and after are then equal.
    note(change);
}

void World::setAmmoInClip(const Call& call, Answer&) {
    PedState* p = ped(call.int32(0));
    const WeaponInfo* info = catalogue_.weapon(call.hash(1));
    // The weapon must be in the catalogue, which supplies the clip size, but the ped need not be
    // carrying it.
    if (p == nullptr || info == nullptr) {
        return;
    }
    std::int32_t& clip = p->clip[call.hash(1)];
    Change change;
    change.kind = Change::Kind::ClipSet;
    change.ped = indexOf(*p);
    change.weapon = call.hash(1);
    change.before = clip;
    // With a clip size of 6, a request for 20 gives 6 and one for -1 gives 0. The ped's total is
    // not changed.
    clip = std::clamp(call.int32(2), 0, info->clipSize);
    change.after = clip;
    note(change);
}

void World::setPedAmmoByType(const Call& call, Answer&) {
    PedState* p = ped(call.int32(0));
    if (p == nullptr) {
        return;
    }
    if (call.hash(1) == 0) {
        // The request is recorded even though there is no supply to set.
        return noteUnchanged(*p, Change::Kind::RoundsOfNoType, p->inHandWhenFrameBegan);
    }
    std::int32_t& rounds = p->rounds[call.hash(1)];
    Change change;
    change.kind = Change::Kind::RoundsSet;
    change.ped = indexOf(*p);
    change.weapon = p->inHandWhenFrameBegan;
    change.ammoType = call.hash(1);
    change.before = rounds;
    const auto began = p->roundsWhenFrameBegan.find(call.hash(1));
    // Judged by the start of the frame, not by the value just before this call. If a ped began
    // with 10 rounds and the plug-in removed all 10 and then sets 4, before is 0 but ranDry is
    // false. A type missing from the snapshot counts as dry.
    change.ranDry = began == p->roundsWhenFrameBegan.end() || began->second == 0;
    // Clips are left alone here; if one now exceeds the total, fire cuts it back at the next shot
    // that costs a round.
    rounds = std::max(0, call.int32(2));
    change.after = rounds;
    note(change);
}

// Weapon 0: every weapon.
void World::setPedInfiniteAmmo(const Call& call, Answer&) {
    PedState* p = ped(call.int32(0));
    if (p == nullptr) {
        return;
    }
    const Hash weapon = call.hash(2);
    // Worked out before anything is changed. For a single weapon it is on through its own entry or
    // through the setting for all weapons.
    const bool wasOn = p->infiniteAmmo || (weapon == 0 ? !p->infiniteAmmoWeapons.empty()
                                                       : p->infiniteAmmoWeapons.count(weapon) != 0);
    if (call.flag(1)) {
        if (weapon == 0) {
            p->infiniteAmmo = true;
        } else {
            p->infiniteAmmoWeapons.insert(weapon);
        }
        // Switching on leaves no chronicle entry; only switching off does.
        return;
    }
    // Switching off for one weapon also ends the setting for all weapons, while entries of other
    // single weapons remain.
    p->infiniteAmmo = false;
    if (weapon == 0) {
        p->infiniteAmmoWeapons.clear();
    } else {
        p->infiniteAmmoWeapons.erase(weapon);
    }
    // Without this test, a plug-in that switches it off each frame would add an entry each time.
    if (wasOn) {
        Change change;
        change.kind = Change::Kind::InfiniteAmmoOff;
        change.ped = indexOf(*p);
        change.weapon = weapon;
        note(change);
    }
}

void World::setPedInfiniteAmmoClip(const Call& call, Answer&) {
    if (PedState* p = ped(call.int32(0))) {
        // Affects the clip alone: fire still takes rounds from the total, unless the ammunition is
        // infinite too.
        p->infiniteClip = call.flag(1);
    }
}

void World::getPedAmmoByType(const Call& call, Answer& answer) {
    const PedState* p = ped(call.int32(0));
    if (p == nullptr) {
        return;
    }
    // Searches instead of indexing, so asking about a type does not add an entry for it. The
    // number includes the rounds in the clip.
    const auto rounds = p->rounds.find(call.hash(1));
    answer.result[0] = word(rounds != p->rounds.end() ? rounds->second : 0);
}

}  // namespace sandbox
