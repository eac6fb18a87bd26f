// The simulated street: the player and peds with game state (health,
// weapons, rounds, mounts, damage), answering the plug-in's natives by their
// meaning in the game and moving on frame by frame. What changes is written
// to the chronicle; the world keeps no figures for the report.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sandbox/catalogue.h"
#include "sandbox/chronicle.h"
#include "sandbox/scenario.h"

namespace sandbox {

using ResultWords = std::array<std::uint64_t, 3>;

// A weapon as an object in the world: in a ped's hand, or on the ground.
struct WeaponObject {
    Entity handle = 0;
    Hash weapon = 0;
    std::size_t owner = 0;  // index of the ped, or kPlayerIndex
    bool onGround = false;
    bool physics = false;  // ACTIVATE_PHYSICS
    bool gravity = false;  // SET_ENTITY_HAS_GRAVITY
    std::array<float, 3> position{};
};

struct PedState {
    PedSpec spec;
    int incarnation = 1;  // how many peds have had this handle, this one included
    bool present = false;
    std::array<float, 3> position{};
    std::array<float, 2> velocity{};
    float speed = 0.0F;  // m/s, from the last frame's movement
    std::int32_t health = 0;
    bool dead = false;
    bool mounted = false;
    bool dragged = false;
    bool grappled = false;
    bool grappling = false;
    bool damagedByPed = false;
    bool damagedByVehicle = false;
    std::int32_t lastBone = -1;           // -1: never hit
    Hash inHand = 0;                      // at the hand, attach point 0
    std::vector<CarriedWeapon> carried;   // in the order the scene lists them
    std::map<Hash, std::int32_t> rounds;  // carried, by ammunition type; the clip included
    std::map<Hash, std::int32_t> roundsWhenFrameBegan;
    // The weapon in hand as the frame began, the one the plug-in found there:
    // rounds set in the frame are that weapon's supply, even when a drop or
    // its kind's collection changed the hand before they were set.
    Hash inHandWhenFrameBegan = 0;
    std::map<Hash, std::int32_t> clip;   // by weapon
    bool infiniteAmmo = false;           // every weapon
    std::set<Hash> infiniteAmmoWeapons;  // one weapon
    bool infiniteClip = false;
    bool anyWeaponMayDrop = false;  // SET_ALLOW_ANY_WEAPON_DROP
    bool gestures = true;
    std::set<std::int32_t> configFlags;
    std::vector<Entity> dropped;  // its weapons lying on the ground
    std::int32_t pickUpAt = -1;

    bool fatallyInjured() const;
    bool deadOrDying() const { return dead || fatallyInjured(); }
    // The weapon at an attach point; 0 for none.
    Hash weaponAt(std::int32_t point) const;
};

// The answer to one native call, and what the trace should know of it.
struct Answer {
    ResultWords result{};
    std::vector<std::size_t> pointerWords;  // indexes of pushed words that are addresses
    bool wroteOut = false;
    std::uint32_t outValue = 0;
};

class World {
  public:
    World(const Scenario& scenario, std::uint64_t seed);

    // Simulated time: 16.7 ms a frame (just under 60 frames a second).
    static constexpr std::int64_t kFrameNanos = 16'700'000;
    static constexpr float kFrameSeconds = 0.0167F;
    static constexpr std::size_t kPlayerIndex = static_cast<std::size_t>(-1);
    // A ped turns back once it is this far from the street's middle along x
    // or along y: the street is a square.
    static constexpr float kStreetHalfWidth = 320.0F;

    // A frame: begin (arrivals, the scene's events, pick-ups), the plug-in's
    // pass, end (movement, gunfire).
    void beginFrame(std::int32_t frame);
    void endFrame();

    void answer(std::uint64_t hash, const std::vector<std::uint64_t>& words, Answer& answer);
    // Whether the world has an answer of its own for a native; one it has
    // none for is answered with zeros, and counted in unanswered().
    static bool answers(std::uint64_t hash);

    bool keyDown(std::int32_t virtualKey) const;
    // Keep the rounds of each ped's first weapon once a frame, for a plot.
    void keepHistory() { keepHistory_ = true; }

    std::int32_t frame() const { return frame_; }
    const Scenario& scenario() const { return scenario_; }
    const Catalogue& catalogue() const { return catalogue_; }
    const std::vector<PedState>& peds() const { return peds_; }
    const Chronicle& chronicle() const { return chronicle_; }
    // The weapon object in a ped's hand, if the plug-in ever asked for it.
    const WeaponObject* heldObject(std::size_t ped) const;
    const std::vector<std::vector<std::int32_t>>& history() const { return history_; }
    std::int64_t nativeCalls() const { return nativeCalls_; }
    const std::map<std::uint64_t, std::int64_t>& unanswered() const { return unanswered_; }
    int setsCreated() const { return setsCreated_; }
    int setsReleased() const { return setsReleased_; }
    std::int32_t roundsFor(const PedState& ped, Hash weapon) const;

  private:
    struct Call {
        const std::vector<std::uint64_t>& words;
        std::int32_t int32(std::size_t i) const;
        std::uint32_t hash(std::size_t i) const;
        float real(std::size_t i) const;
        bool flag(std::size_t i) const { return hash(i) != 0; }
    };
    using Handler = void (World::*)(const Call&, Answer&);
    static const std::map<std::uint64_t, Handler>& handlers();

    void pedIs(const Call& call, Answer& answer, bool (*test)(const PedState&));
    void weaponIs(const Call& call, Answer& answer, bool WeaponInfo::*test) const;

    // The answers, by topic.
    void playerPedId(const Call&, Answer&);
    void getEntityCoords(const Call&, Answer&);
    void createItemset(const Call&, Answer&);
    void getEntitiesNearPoint(const Call&, Answer&);
    void getIndexedItemInItemset(const Call&, Answer&);
    void getEntityFromItem(const Call&, Answer&);
    void destroyItemset(const Call&, Answer&);

    void doesEntityExist(const Call&, Answer&);
    void isEntityAPed(const Call&, Answer&);
    void isPedHuman(const Call&, Answer&);
    void activatePhysics(const Call&, Answer&);
    void setEntityHasGravity(const Call&, Answer&);
    void setPedCanPlayGestureAnims(const Call&, Answer&);
    void setPedConfigFlag(const Call&, Answer&);
    void isPedOnMount(const Call&, Answer&);
    void getEntityModel(const Call&, Answer&);
    void getDefaultPedWeaponCollection(const Call&, Answer&);

    void getEntityHealth(const Call&, Answer&);
    void getEntityMaxHealth(const Call&, Answer&);
    void hasEntityBeenDamagedByAnyVehicle(const Call&, Answer&);
    void hasEntityBeenDamagedByAnyPed(const Call&, Answer&);
    void getEntitySpeed(const Call&, Answer&);
    void isPedBeingDragged(const Call&, Answer&);
    void getPedIsBeingGrappled(const Call&, Answer&);
    void getPedIsGrappling(const Call&, Answer&);
    void isPedDeadOrDying(const Call&, Answer&);
    void isPedFatallyInjured(const Call&, Answer&);
    void getPedLastDamageBone(const Call&, Answer&);

    void getCurrentPedWeapon(const Call&, Answer&);
    void getCurrentPedWeaponEntityIndex(const Call&, Answer&);
    void setAllowAnyWeaponDrop(const Call&, Answer&);
    void makePedDropWeapon(const Call&, Answer&);
    void setCurrentPedWeapon(const Call&, Answer&);
    void taskSwapWeapon(const Call&, Answer&);
    void getHashKey(const Call&, Answer&);
    void getBestPedWeaponInGroup(const Call&, Answer&);
    void removeAllPedWeapons(const Call&, Answer&);
    void giveWeaponCollectionToPed(const Call&, Answer&);
    void isWeaponKnife(const Call&, Answer&);
    void isWeaponTwoHanded(const Call&, Answer&);
    void isWeaponAGun(const Call&, Answer&);
    void isWeaponMeleeWeapon(const Call&, Answer&);
    void isWeaponThrowable(const Call&, Answer&);

    void getAmmoTypeForWeapon(const Call&, Answer&);
    void getRandomIntInRange(const Call&, Answer&);
    void removeAmmoFromPedByType(const Call&, Answer&);
    void setAmmoInClip(const Call&, Answer&);
    void setPedAmmoByType(const Call&, Answer&);
    void setPedInfiniteAmmo(const Call&, Answer&);
    void setPedInfiniteAmmoClip(const Call&, Answer&);
    void getPedAmmoByType(const Call&, Answer&);

    // The state behind the answers.
    PedState* ped(Entity handle);
    std::size_t indexOf(const PedState& ped) const;
    bool isPlayer(Entity handle) const { return handle == scenario_.player.handle; }
    WeaponObject* object(Entity handle);
    const WeaponObject* heldObject(std::size_t owner, Hash weapon) const;
    Entity objectInHand(std::size_t owner, Hash weapon);
    void applyEvent(const Event& event);
    void dropFromPed(PedState& ped, std::int32_t attachPoint);
    bool putInHand(PedState& ped, Hash weapon);
    void noteUnchanged(const PedState& ped, Change::Kind kind, Hash weapon);
    DropReason dropReason(const PedState& ped, Hash weapon) const;
    void note(Change change);
    void fire(PedState& ped);
    void updatePresence();

    Scenario scenario_;
    Catalogue catalogue_;
    std::mt19937_64 random_;
    std::vector<PedState> peds_;
    std::map<Hash, Hash> modelCollections_;
    std::int32_t frame_ = 0;
    bool keepHistory_ = false;
    std::vector<std::vector<std::int32_t>> history_;  // per ped, per frame

    Hash playerWeapon_ = 0;
    std::int32_t playerPickUpAt_ = -1;

    std::vector<WeaponObject> objects_;
    Entity nextObject_ = 0x40000000;

    std::uint32_t nextSet_ = 1;
    std::map<std::uint32_t, std::vector<Entity>> sets_;  // open item sets
    int setsCreated_ = 0;
    int setsReleased_ = 0;

    Chronicle chronicle_;
    std::int64_t nativeCalls_ = 0;
    std::map<std::uint64_t, std::int64_t> unanswered_;  // calls by native
};

}  // namespace sandbox
