// A sandbox scenario in game terms: the player, the peds of a street with
// their models, health, weapons and ammunition, and what happens to them
// over time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/natives.h"
#include "sandbox/catalogue.h"

namespace sandbox {

// The longest run, and the latest frame a scene may name: 100 million
// frames are 19 days of game time.
inline constexpr std::int32_t kMostFrames = 100'000'000;

enum class Attacker { Ped, Vehicle };

struct Shot {
    std::optional<std::int32_t> bone;  // the bone hit (SKEL_R_Forearm), if the scene names one
    std::int32_t damage = 0;
    Attacker by = Attacker::Ped;
};

// Something that happens to a ped at the start of a frame.
struct Event {
    enum class Kind {
        Shot,       // shot: loses health, remembers the bone and who hurt it
        Mounts,     // gets on a horse
        Dismounts,  // gets off it
        Dragged,    // is being dragged
        Grappled,   // is being grappled
        Grappling,  // grapples someone
        Released,   // no longer dragged, grappled or grappling
        Dies,
        Moves,     // takes up a velocity (m/s)
        WalksOut,  // walks out of the player's range (to 250 m away)
        WalksIn,   // comes back into it (to 20 m away)
    };
    std::int32_t at = 0;
    std::int32_t ped = 0;  // its handle
    Kind kind = Kind::Dies;
    Shot shot;
    std::array<float, 2> velocity{};
};

struct PedSpec {
    std::int32_t handle = 0;
    Hash model = joaat("A_M_M_TOWNFOLK_01");
    std::string modelText = "A_M_M_TOWNFOLK_01";  // as the scene writes it, for messages
    Hash weaponCollection = 0;  // the model's default weapon collection: the ped's kind
    bool human = true;          // false: an animal
    std::array<float, 3> position{};
    std::array<float, 2> velocity{};  // metres per second
    std::int32_t health = 100;
    std::int32_t maxHealth = 100;
    bool mounted = false;
    Hash weapon = 0;  // in hand; 0 unarmed
    // Holstered, slung or stowed, in the order the scene lists them; parseScenario
    // gives each weapon the scene does not place the point its group goes to.
    std::vector<CarriedWeapon> carries;
    std::vector<std::pair<Hash, std::int32_t>> ammo;  // rounds by ammunition type
    bool infiniteAmmo = false;
    std::int32_t fireEvery = 0;      // frames between shots; 0: never fires
    std::int32_t picksUpAfter = -1;  // frames after a drop until it picks its weapons up; -1: never
    std::int32_t appearsAt = 0;      // frame at which it comes into the world
    std::int32_t leavesAt = -1;      // frame at which it is gone, its handle free; -1: never
};

struct HotKeyHold {
    std::int32_t from = 0;  // first frame with the keys down
    std::int32_t to = 0;    // first frame with them up again
    std::vector<std::int32_t> keys = {164, 88};
};

struct PlayerSpec {
    std::int32_t handle = 1;
    std::array<float, 3> position{};
    Hash weapon = 0;
    std::int32_t picksUpAfter = 30;  // frames until the player picks a dropped weapon up
    std::vector<HotKeyHold> hotKey;
};

struct WeaponCollection {
    Hash hash = 0;
    std::vector<Hash> weapons;
};

// A setting as the scene writes it into kvr.flintcache.ini: its name and
// the text after its "=".
struct SceneSetting {
    std::string name;
    std::string value;
};

struct Scenario {
    std::string name = "unnamed";
    std::int32_t frames = 600;
    std::uint64_t seed = 1;
    // The settings file the game folder holds at the start; none when empty.
    std::vector<SceneSetting> settings;
    PlayerSpec player;
    std::vector<WeaponInfo> weapons;  // the scene's own, a modded weapon say
    std::vector<WeaponCollection> weaponCollections;
    std::vector<PedSpec> peds;
    std::vector<Event> events;
};

// Reads a scenario from JSON text. On failure returns nothing and sets
// `error` to "FILE: FIELD: why".
std::optional<Scenario> parseScenario(const std::string& text, const std::string& fileName,
                                      std::string& error);

// The scene's settings as a kvr.flintcache.ini, each under its section.
std::string settingsFileText(const Scenario& scenario);

// The built-in busy street, in which every rule of the plug-in is at work.
Scenario defaultScenario();

// The built-in street as a scenario file.
extern const char* const kBusyStreetJson;

}  // namespace sandbox
