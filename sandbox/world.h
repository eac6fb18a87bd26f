// The simulated world: a street of peds around the player, answering the
// plug-in's natives the way the game would and moving on frame by frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/scenario.h"

namespace sandbox {

using ResultWords = std::array<std::uint64_t, 3>;

// What happened to one ped (one incarnation of a handle) over the run.
struct PedStats {
    bool seen = false;  // handed to the rules at least once
    std::int64_t firstGrant = 0;
    bool granted = false;
    int refills = 0;
    int ratioBursts = 0;
    int directBursts = 0;
    int fallbacks = 0;  // fallback step calls and lone drop calls
    int handovers = 0;  // group weapons handed over
    int drops = 0;      // drop calls of every kind
};

// What the plot shows of one ped: its ammunition once a frame and the frames
// of its grants, refills and drops. Kept only when asked for.
struct PedHistory {
    std::vector<std::int32_t> ammo;
    std::vector<std::int32_t> grants;
    std::vector<std::int32_t> refills;
    std::vector<std::int32_t> drops;
};

struct PedState {
    PedSpec spec;
    int incarnation = 1;  // how many peds have had this handle, this one included
    bool present = false;
    bool alive = true;
    std::array<float, 3> position{};
    std::array<float, 2> velocity{};
    std::uint32_t weapon = 0;
    std::map<std::uint32_t, std::int32_t> ammo;  // by ammunition type
    PedStats stats;
    int burstLeft = 0;  // drop calls still expected in the current burst
    bool burstCounts = false;
    bool grantPending = false;  // a first grant's ammunition call is next
    std::int32_t rearmAt = -1;  // frame at which a dropped weapon is picked up again
    PedHistory history;
};

// Native calls the world can tell apart, for the trace.
struct CallNotes {
    std::vector<std::size_t> pointerWords;  // indexes of pushed words that are addresses
    bool wroteOut = false;
    std::uint32_t outValue = 0;
};

class World {
  public:
    World(const Scenario& scenario, std::uint64_t seed);

    // Frames: begin, the plug-in's pass, end (movement, fire, arrivals).
    void beginFrame(std::int32_t frame);
    void endFrame();

    void answer(std::uint64_t hash, const std::vector<std::uint64_t>& words, ResultWords& result,
                CallNotes& notes);

    bool keyDown(std::int32_t virtualKey) const;
    // Keep each ped's history for a plot.
    void keepHistory() { keepHistory_ = true; }
    // The ped's ammunition for the weapon it started with.
    std::int32_t ammoOf(const PedState& ped) const;
    std::int32_t frame() const { return frame_; }
    // Simulated time: 16.7 ms per frame (just under 60 frames a second).
    static constexpr std::int64_t kFrameNanos = 16'700'000;

    const Scenario& scenario() const { return scenario_; }
    const std::vector<PedState>& peds() const { return peds_; }
    std::size_t ledgerEntries() const { return ledgerKeys_.size(); }
    std::int64_t nativeCalls() const { return nativeCalls_; }
    int playerDrops() const { return playerDrops_; }
    int setsCreated() const { return setsCreated_; }
    int setsReleased() const { return setsReleased_; }
    std::uint32_t weaponAmmoType(std::uint32_t weapon) const;

  private:
    PedState* pedByHandle(std::int32_t handle);
    const WeaponSpec* weaponSpec(std::uint32_t hash) const;
    void updatePresence();
    void noteDrop(PedState& ped, std::int32_t n);

    Scenario scenario_;
    std::mt19937_64 random_;
    std::vector<PedState> peds_;
    std::int32_t frame_ = 0;
    bool keepHistory_ = false;

    std::uint32_t playerWeapon_ = 0;
    std::int32_t playerRearmAt_ = -1;
    int playerDrops_ = 0;

    std::uint32_t nextSet_ = 1;
    std::map<std::uint32_t, std::vector<std::int32_t>> sets_;  // open item sets
    int setsCreated_ = 0;
    int setsReleased_ = 0;

    std::int32_t lastKindPed_ = 0;
    std::set<std::pair<std::int32_t, std::uint32_t>> ledgerKeys_;
    std::int64_t nativeCalls_ = 0;
};

}  // namespace sandbox
