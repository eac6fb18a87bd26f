/*
 * Moves a simulated street forward frame by frame and routes native calls to their handlers. The
 * constructor turns the scenario into peds with loaded clips; after that a frame runs as
 * beginFrame, any number of answer calls, then endFrame. beginFrame takes snapshots of rounds and
 * hands that the ammunition answers read later in the same frame. Drops, pick-ups and swaps share
 * helpers that keep the hand, the carried list and the weapon objects in step and add to the
 * chronicle. Chronicle entries and weapon objects refer to peds by index, so peds_ must not be
 * reordered once it is built.
 */
#include "sandbox/world.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sandbox {
namespace {

// Distances from the player, measured flat, at which the WalksOut and WalksIn events place a ped.
// The larger one is still below kStreetHalfWidth.
constexpr float kOutOfRange = 250.0F;
constexpr float kInRange = 20.0F;

// Below 30 % of full health, as the report tells drops apart; a maximum of 0
// counts as below.
bool badlyWounded(const PedState& ped) {
    // Multiplying instead of dividing keeps the limit exact: of a maximum of 200, 59 counts as
    // badly wounded (590 < 600) and 60 does not. The 64-bit operands keep the products from
    // overflowing.
    return std::int64_t{ped.health} * 10 < std::int64_t{ped.spec.maxHealth} * 3 ||
           ped.spec.maxHealth <= 0;
}

// Looks at the latest recorded bone alone, so a later hit elsewhere hides an earlier one in the
// arm.
bool hitInTheRightArm(const PedState& ped) {
    return ped.lastBone == SKEL_R_Hand || ped.lastBone == SKEL_R_Forearm ||
           ped.lastBone == SKEL_R_UpperArm;
}

}  // namespace

// Fatally injured: at a tenth of full health or less.
bool PedState::fatallyInjured() const {
    // With a maximum of 100, a health of 10 is fatal (100 <= 100) and 11 is not. A maximum of 0
    // with no health left is fatal too.
    return dead || std::int64_t{health} * 10 <= std::int64_t{spec.maxHealth};
}

// The hand lives in its own field and the other points in the carried list, so both have to be
// looked up. An empty hand and an unused point both give 0, which callers take as no weapon.
Hash PedState::weaponAt(std::int32_t point) const {
    if (point == kPrimaryHand) {
        return inHand;
    }
    for (const CarriedWeapon& carriedWeapon : carried) {
        if (carriedWeapon.point == point) {
            return carriedWeapon.weapon;
        }
    }
    return 0;
}

World::World(const Scenario& scenario, std::uint64_t seed) : scenario_(scenario), random_(seed) {
    // The catalogue has to be filled before the peds are built, because loading their clips looks
    // up ammunition types and clip sizes.
    for (const WeaponInfo& weapon : scenario_.weapons) {
        catalogue_.add(weapon);
    }
    playerWeapon_ = scenario_.player.weapon;
    for (const PedSpec& spec : scenario_.peds) {
        PedState ped;
        ped.spec = spec;
        ped.position = spec.position;
        ped.velocity = spec.velocity;
        ped.health = spec.health;
        // A ped that the scene gives no health starts out dead.
        ped.dead = spec.health <= 0;
        ped.mounted = spec.mounted;
        ped.inHand = spec.weapon;
        ped.inHandWhenFrameBegan = spec.weapon;
        ped.carried = spec.carries;
        ped.infiniteAmmo = spec.infiniteAmmo;
        for (const auto& [type, rounds] : spec.ammo) {
            ped.rounds[type] = rounds;
        }
        std::vector<Hash> weapons = {ped.inHand};
        for (const CarriedWeapon& carried : ped.carried) {
            weapons.push_back(carried.weapon);
        }
        for (const Hash weapon : weapons) {
            const WeaponInfo* info = catalogue_.weapon(weapon);
            if (info != nullptr && info->ammoType != 0) {
                // The clip is a part of the total, not an addition to it: 4 rounds and a clip size
                // of 6 load 4. Two weapons that share a type are each loaded from the same total.
                // A type the scene gives no rounds for gets an entry of 0 here.
                ped.clip[weapon] = std::min(ped.rounds[info->ammoType], info->clipSize);
            }
        }
        // Peds of one model share an entry, so the last one listed decides the model's collection.
        modelCollections_[spec.model] = spec.weaponCollection;
        peds_.push_back(ped);
    }
    // Number the incarnations of reused handles in order of appearance.
    std::vector<std::size_t> order(peds_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Sorts indexes rather than the peds, which keep the scene's order. The sort is stable, so
    // peds arriving in the same frame are numbered as listed. If handle 7 arrives at frame 500
    // and, listed later, at frame 0, the second one listed becomes incarnation 1.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return peds_[a].spec.appearsAt < peds_[b].spec.appearsAt;
    });
    std::map<Entity, int> seen;
    for (const std::size_t i : order) {
        peds_[i].incarnation = ++seen[peds_[i].spec.handle];
    }
    history_.resize(peds_.size());
    // Sets presence for frame 0, so that handles can be looked up before the first beginFrame.
    updatePresence();
}

// Absent peds are skipped, which lets a reused handle lead to the ped that has it now. The dead
// are still found while they are present.
PedState* World::ped(Entity handle) {
    for (PedState& candidate : peds_) {
        if (candidate.present && candidate.spec.handle == handle) {
            return &candidate;
        }
    }
    return nullptr;
}

// Works by pointer distance, so the argument must be an element of peds_ itself and not a copy.
std::size_t World::indexOf(const PedState& ped) const {
    return static_cast<std::size_t>(&ped - peds_.data());
}

// Finds objects in hands as well as on the ground. The pointer holds until objects_ grows, so keep
// the handle rather than the pointer.
WeaponObject* World::object(Entity handle) {
    for (WeaponObject& candidate : objects_) {
        if (candidate.handle == handle) {
            return &candidate;
        }
    }
    return nullptr;
}

// The object of a weapon an owner holds or carries, if one was made.
const WeaponObject* World::heldObject(std::size_t owner, Hash weapon) const {
    // Objects on the ground are passed over, so a ped that gets the same weapon again after a drop
    // is given a new object, while the old one keeps lying there.
    for (const WeaponObject& candidate : objects_) {
        if (candidate.owner == owner && candidate.weapon == weapon && !candidate.onGround) {
            return &candidate;
        }
    }
    return nullptr;
}

// The object of a weapon in an owner's hands, made when first asked for.
Entity World::objectInHand(std::size_t owner, Hash weapon) {
    if (const WeaponObject* held = heldObject(owner, weapon)) {
        return held->handle;
    }
    // Object handles never collide with a ped's.
    while (std::any_of(peds_.begin(), peds_.end(),
                       [this](const PedState& p) { return p.spec.handle == nextObject_; }) ||
           isPlayer(nextObject_)) {
        // The check covers peds that are not present as well, since one may arrive later with that
        // very handle.
        ++nextObject_;
    }
    WeaponObject made;
    made.handle = nextObject_++;
    made.weapon = weapon;
    made.owner = owner;
    // This may move the objects in memory, which ends earlier pointers and references to them;
    // hence the handle is returned.
    objects_.push_back(made);
    return made.handle;
}

// An index past the last ped throws. An empty hand gives null, as no object is made for weapon 0.
const WeaponObject* World::heldObject(std::size_t pedIndex) const {
    return heldObject(pedIndex, peds_.at(pedIndex).inHand);
}

// Gives the total of the weapon's ammunition type, so weapons sharing a type report the same
// number. A weapon without ammunition also gives 0; whoever needs to tell that from running dry
// must check the type first, as dropReason does.
std::int32_t World::roundsFor(const PedState& ped, Hash weapon) const {
    const WeaponInfo* info = catalogue_.weapon(weapon);
    if (info == nullptr || info->ammoType == 0) {
        return 0;
    }
    const auto rounds = ped.rounds.find(info->ammoType);
    return rounds != ped.rounds.end() ? rounds->second : 0;
}

// Stamps the current frame on the entry, so callers leave that field alone.
void World::note(Change change) {
    change.frame = frame_;
    chronicle_.push_back(change);
}

void World::updatePresence() {
    for (PedState& candidate : peds_) {
        const bool arrived = frame_ >= candidate.spec.appearsAt;
        // The leaving frame itself is excluded: arriving at 10 and leaving at 20 means present in
        // frames 10 to 19. A negative leavesAt means the ped stays.
        const bool gone = candidate.spec.leavesAt >= 0 && frame_ >= candidate.spec.leavesAt;
        candidate.present = arrived && !gone;
    }
}

void World::applyEvent(const Event& event) {
    PedState* target = ped(event.ped);
    // An event for a ped that is not on the street is dropped, not kept for later.
    if (target == nullptr) {
        return;
    }
    PedState& p = *target;
    // Moves the ped along the line from the player through it, keeping direction and height. With
    // the player at (0, 0), a ped at (30, 40) and a distance of 20, the length is 50, the
    // direction (0.6, 0.8) and the new place (12, 16). A ped exactly on the player goes along
    // positive x, which avoids a division by zero.
    const auto placeAt = [&p, this](float distance) {
        const auto& player = scenario_.player.position;
        float dx = p.position[0] - player[0];
        float dy = p.position[1] - player[1];
        const float length = std::sqrt(dx * dx + dy * dy);
        dx = length > 0.0F ? dx / length : 1.0F;
        dy = length > 0.0F ? dy / length : 0.0F;
        p.position = {player[0] + dx * distance, player[1] + dy * distance, p.position[2]};
    };
    switch (event.kind) {
        case Event::Kind::Shot:
            p.health = std::max(0, p.health - event.shot.damage);
            // Death sticks: once set, no later event clears it.
            p.dead = p.dead || p.health == 0;
            // A shot without a bone leaves the earlier one in place.
            if (event.shot.bone) {
                p.lastBone = *event.shot.bone;
            }
            (event.shot.by == Attacker::Vehicle ? p.damagedByVehicle : p.damagedByPed) = true;
            break;
        case Event::Kind::Mounts:
            p.mounted = true;
            break;
        case Event::Kind::Dismounts:
            p.mounted = false;
            break;
        case Event::Kind::Dragged:
            p.dragged = true;
            break;
        case Event::Kind::Grappled:
            p.grappled = true;
            break;
        case Event::Kind::Grappling:
            p.grappling = true;
            break;
        case Event::Kind::Released:
            p.dragged = p.grappled = p.grappling = false;
            break;
        case Event::Kind::Dies:
            p.health = 0;
            p.dead = true;
            break;
        case Event::Kind::Moves:
            // Changes the velocity alone; endFrame does the moving.
            p.velocity = event.velocity;
            break;
        case Event::Kind::WalksOut:
            placeAt(kOutOfRange);
            break;
        case Event::Kind::WalksIn:
            placeAt(kInRange);
            break;
    }
}

void World::beginFrame(std::int32_t frame) {
    frame_ = frame;
    // Presence comes before the events, so a ped can be shot in the very frame it arrives.
    updatePresence();
    for (const Event& event : scenario_.events) {
        // Events match their frame exactly, so frames must be run without gaps or the events in
        // between are lost.
        if (event.at == frame_) {
            applyEvent(event);
        }
    }
    for (PedState& p : peds_) {
        // Taken before the plug-in's pass, so setPedAmmoByType can tell a supply that had run out
        // earlier from one the plug-in itself emptied in this frame.
        p.roundsWhenFrameBegan = p.rounds;
    }
    if (playerPickUpAt_ >= 0 && frame_ >= playerPickUpAt_) {
        playerWeapon_ = scenario_.player.weapon;
        // -1 means no pick-up is due.
        playerPickUpAt_ = -1;
    }
    // Peds that the scene lets pick their weapons up again do so: the first
    // into an empty hand, the others where their groups go; one with no free
    // point stays on the ground.
    for (PedState& p : peds_) {
        if (!p.present || p.dead || p.pickUpAt < 0 || frame_ < p.pickUpAt) {
            continue;
        }
        std::vector<Entity> leftLying;
        for (const Entity handle : p.dropped) {
            WeaponObject* lying = object(handle);
            if (lying == nullptr || !lying->onGround) {
                continue;
            }
            // Checked anew for each weapon: once the first has filled the hand, the next ones need
            // a carrying point.
            if (p.inHand == 0) {
                p.inHand = lying->weapon;
            } else {
                const std::int32_t point =
                    freePointFor(catalogue_.weapon(lying->weapon), p.carried);
                if (point < 0) {
                    leftLying.push_back(handle);
                    continue;
                }
                p.carried.push_back({lying->weapon, point});
            }
            // The object keeps its handle, owner, physics and gravity, so asking for the weapon's
            // entity again gives a handle the plug-in may already know.
            lying->onGround = false;
            Change change;
            change.kind = Change::Kind::PickedUp;
            change.ped = indexOf(p);
            change.weapon = lying->weapon;
            note(change);
        }
        p.dropped = leftLying;
        // Weapons left lying stay in the dropped list, but are tried again only when another drop
        // sets a new time.
        p.pickUpAt = -1;
    }
    // A loop of its own, after the pick-ups: the one above skips peds with nothing due, and a
    // weapon just picked up must count as found in hand.
    for (PedState& p : peds_) {
        p.inHandWhenFrameBegan = p.inHand;
    }
}

void World::fire(PedState& p) {
    const WeaponInfo* info = catalogue_.weapon(p.inHand);
    if (info == nullptr || !info->gun || info->ammoType == 0) {
        return;
    }
    if (p.infiniteAmmo || p.infiniteAmmoWeapons.count(p.inHand) != 0) {
        return;  // shots cost nothing
    }
    std::int32_t& rounds = p.rounds[info->ammoType];
    if (rounds <= 0) {
        return;  // dry
    }
    // The total and the clip both pay for a shot. With 10 rounds, 1 in the clip and a clip size of
    // 6, the total falls to 9, the clip empties and is refilled to 6.
    --rounds;
    std::int32_t& clip = p.clip[p.inHand];
    if (!p.infiniteClip && clip > 0) {
        --clip;
    }
    // The clip may exceed the total when it is infinite, or when another weapon of the same type
    // used the rounds; it is then cut back.
    if (clip == 0 || clip > rounds) {
        clip = std::min(rounds, info->clipSize);  // reloads
    }
}

void World::endFrame() {
    if (keepHistory_) {
        for (std::size_t i = 0; i < peds_.size(); ++i) {
            // Recorded before this frame's gunfire, and for absent peds too, so the entries of
            // different peds line up. It follows the weapon the scene gave, even after the ped has
            // lost it.
            history_[i].push_back(roundsFor(peds_[i], peds_[i].spec.weapon));
        }
    }
    for (PedState& p : peds_) {
        if (!p.present || p.dead) {
            p.speed = 0.0F;
            continue;
        }
        // Walk, turning back at the ends of the street; the speed is the
        // distance covered in this frame over its length.
        float moved = 0.0F;
        for (std::size_t axis = 0; axis < 2; ++axis) {
            const float step = p.velocity[axis] * kFrameSeconds;
            p.position[axis] += step;
            moved += step * step;
            if (std::fabs(p.position[axis]) > World::kStreetHalfWidth) {
                p.velocity[axis] = -p.velocity[axis];
            }
        }
        // A velocity of (3, 4) covers 0.0501 and 0.0668, together 0.0835 in 0.0167 s, which gives
        // 5 m/s.
        p.speed = std::sqrt(moved) / kFrameSeconds;
        const std::int32_t every = p.spec.fireEvery;
        // The handle shifts the rhythm, so peds with the same interval need not fire together:
        // every 60 frames with handle 7 means frames 53, 113 and so on. The 64-bit sum cannot
        // overflow.
        if (every > 0 && ((std::int64_t{frame_} + p.spec.handle) % every + every) % every == 0) {
            fire(p);
        }
    }
}

bool World::keyDown(std::int32_t virtualKey) const {
    for (const HotKeyHold& hold : scenario_.player.hotKey) {
        // The end of a hold is excluded: from 10 to 12 covers frames 10 and 11.
        if (frame_ >= hold.from && frame_ < hold.to &&
            std::find(hold.keys.begin(), hold.keys.end(), virtualKey) != hold.keys.end()) {
            return true;
        }
    }
    return false;
}

// The order of the tests decides, as several can hold at once. A ped at 25 of 100, last hit in the
// right hand and out of rounds, is reported as WoundedArm and not as Dry.
DropReason World::dropReason(const PedState& p, Hash weapon) const {
    const bool runDown = p.damagedByVehicle && p.damagedByPed && p.speed > 50.0F;
    if (p.deadOrDying() || runDown) {
        return DropReason::Down;
    }
    if (badlyWounded(p) && hitInTheRightArm(p)) {
        return DropReason::WoundedArm;
    }
    if (badlyWounded(p) && (p.dragged || p.grappled || p.grappling)) {
        return DropReason::Grappled;
    }
    const WeaponInfo* info = catalogue_.weapon(weapon);
    if (info != nullptr && info->ammoType != 0 && roundsFor(p, weapon) == 0) {
        return DropReason::Dry;
    }
    return DropReason::Other;
}

// The weapon at an attach point falls to the ground: the one in hand at 0,
// the others only once any weapon may drop.
void World::dropFromPed(PedState& p, std::int32_t attachPoint) {
    const Hash weapon =
        attachPoint == kPrimaryHand || p.anyWeaponMayDrop ? p.weaponAt(attachPoint) : Hash{0};
    // Nothing at that point, or not allowed to fall: no object and no chronicle entry.
    if (weapon == 0) {
        return;
    }
    Change change;
    change.kind = Change::Kind::WeaponDropped;
    change.ped = indexOf(p);
    change.weapon = weapon;
    change.reason = dropReason(p, weapon);
    change.attachPoint = attachPoint;
    // objectInHand makes the object if the plug-in never asked for it, so the lookup that follows
    // finds one. It has to run while the object still counts as held.
    WeaponObject& lying = *object(objectInHand(indexOf(p), weapon));
    lying.onGround = true;
    lying.position = p.position;
    // The weapon falls only if both were switched on for this object before the drop; an object
    // made just now has neither.
    change.fell = lying.physics && lying.gravity;
    if (attachPoint == kPrimaryHand) {
        p.inHand = 0;
    } else {
        std::erase_if(p.carried, [attachPoint](const CarriedWeapon& carried) {
            return carried.point == attachPoint;
        });
    }
    p.dropped.push_back(lying.handle);
    if (p.spec.picksUpAfter >= 0) {
        // A further drop moves the time for all of them: with a delay of 120, drops at frames 100
        // and 130 are both picked up at 250.
        p.pickUpAt = frame_ + p.spec.picksUpAfter;
    }
    note(change);
}

// A carried weapon comes into the hand; the one it holds is put away where
// its group goes, else at the alternate, else where the other one was. It
// keeps the other one's place in the order of the ped's weapons.
bool World::putInHand(PedState& p, Hash weapon) {
    const auto taken =
        std::find_if(p.carried.begin(), p.carried.end(),
                     [weapon](const CarriedWeapon& carried) { return carried.weapon == weapon; });
    // False means nothing was changed: no weapon named, already in hand, or not carried. Callers
    // write the chronicle entry that fits.
    if (weapon == 0 || weapon == p.inHand || taken == p.carried.end()) {
        return false;
    }
    const Hash putAway = p.inHand;
    const std::int32_t freed = taken->point;
    p.inHand = weapon;
    if (putAway == 0) {
        p.carried.erase(taken);
        return true;
    }
    *taken = {putAway, 0};
    // The entry was overwritten rather than erased, which keeps its place in the list, and its
    // point was set to 0 so that the freed point does not look occupied during this search.
    const std::int32_t point = freePointFor(catalogue_.weapon(putAway), p.carried);
    taken->point = point >= 0 ? point : freed;
    return true;
}

// Records a request that had no effect, so that it still shows in the chronicle.
void World::noteUnchanged(const PedState& p, Change::Kind kind, Hash weapon) {
    Change change;
    change.kind = kind;
    change.ped = indexOf(p);
    change.weapon = weapon;
    note(change);
}

void World::answer(std::uint64_t hash, const std::vector<std::uint64_t>& words, Answer& answer) {
    // Counts calls with and without a handler, so the total includes those in unanswered_.
    ++nativeCalls_;
    const auto handler = handlers().find(hash);
    if (handler != handlers().end()) {
        (this->*handler->second)(Call{words}, answer);
    } else {
        ++unanswered_[hash];
    }
}

bool World::answers(std::uint64_t hash) {
    return handlers().count(hash) > 0;
}

std::int32_t World::Call::int32(std::size_t i) const {
    // Goes through the low 32 bits, so 0xFFFFFFFF reads as -1 whatever the upper half holds.
    return static_cast<std::int32_t>(hash(i));
}

std::uint32_t World::Call::hash(std::size_t i) const {
    // A missing argument reads as 0, and int32, real and flag inherit this.
    return i < words.size() ? static_cast<std::uint32_t>(words[i]) : 0;
}

float World::Call::real(std::size_t i) const {
    // Reinterprets the bits instead of converting the number: 0x41A00000 is 20.0.
    return std::bit_cast<float>(hash(i));
}

}  // namespace sandbox
