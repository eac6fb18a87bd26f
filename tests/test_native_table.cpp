// The native table against the community native database's signatures
// (facts/natives.tsv): every native's name and hash, and what its wrapper
// pushes and reads against the public parameters and result. A wrapper that
// pushes a word too many, a float where the game takes an int, or a native
// the database does not know fails here with the native's name.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "facts/facts.h"
#include "host/natives.h"
#include "sandbox/world.h"
#include "testhost/host_backend.h"
#include "testhost/recording_host.h"

namespace {

// What one pushed word is, or what a native answers.
enum class Kind { None, Int, Float, Pointer, Vector3 };

// Gives the words used in failure messages. The switch has no default, so a compiler can warn when
// a new Kind is left out; the return after it covers values outside the enumerators.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "nothing";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::Pointer:
            return "pointer";
        case Kind::Vector3:
            return "Vector3";
    }
    return "?";
}

// Lists are compared as text so that a mismatch reads well: {Int, Float} becomes "(int, float)"
// and an empty list "()".
std::string kindsText(const std::vector<Kind>& kinds) {
    std::string text;
    for (const Kind kind : kinds) {
        text += (text.empty() ? "" : ", ") + std::string(kindName(kind));
    }
    return "(" + text + ")";
}

// --- The public signature, as the database writes it -------------------------

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of spaces alone, or none, must leave here, since substr with npos as its start would
    // throw.
    if (first == std::string_view::npos) {
        return "";
    }
    // For " Ped ped " the first letter is at 1 and the last at 7, so 7 - 1 + 1 = 7 characters
    // remain.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A public type as words: handles, hashes, ints, BOOLs and Any are 32-bit
// integers; a Vector3 is three floats; anything with a * is a pointer.
// Nothing for a type the test does not know, so that it fails by name.
std::vector<Kind> wordsOfType(const std::string& type) {
    static const std::vector<std::string> kIntegers = {
        "BOOL", "int", "Hash", "Any", "Entity", "Ped", "Player", "ItemSet", "ScrHandle"};
    // Comes first so that a star decides whatever type it belongs to: "Hash*" is a pointer, and
    // would match no name in the list below, which is compared whole.
    if (type.find('*') != std::string::npos) {
        return {Kind::Pointer};
    }
    if (type == "float") {
        return {Kind::Float};
    }
    if (type == "Vector3") {
        // This holds for parameters. A Vector3 result is one Kind of its own, which
        // publicSignature settles before it asks here.
        return {Kind::Float, Kind::Float, Kind::Float};
    }
    for (const std::string& integer : kIntegers) {
        if (type == integer) {
            return {Kind::Int};
        }
    }
    return {};
}

// What the database says a native takes and answers. When problem is set, words or result may be
// incomplete, so callers look at problem first.
struct PublicSignature {
    std::vector<Kind> words;
    Kind result = Kind::None;
    std::string problem;  // a type the test cannot place
};

// Cuts the parameter text at its semicolons and appends the words of each type. "Entity entity;
// Vector3 at; BOOL p2" gives int, three floats, int: five words for three parameters.
PublicSignature publicSignature(const facts::Native& native) {
    PublicSignature signature;
    std::string_view parameters = native.parameters;
    while (!parameters.empty()) {
        const std::size_t end = parameters.find(';');
        const std::string parameter = trimmed(parameters.substr(0, end));
        // The last parameter has no semicolon after it. Then end is npos, substr has taken the
        // whole rest, and removing everything ends the loop; otherwise one more character takes
        // the semicolon away as well.
        parameters.remove_prefix(end == std::string_view::npos ? parameters.size() : end + 1);
        // "Type name": the type is all but the last word.
        const std::string type = trimmed(parameter.substr(0, parameter.rfind(' ')));
        const std::vector<Kind> words = wordsOfType(type);
        if (words.empty()) {
            // Parsing goes on after an unknown type, so with several of them the last one is
            // reported.
            signature.problem = "parameter type \"" + type + "\" is not known to this test";
        }
        signature.words.insert(signature.words.end(), words.begin(), words.end());
    }
    const std::string returns(native.returns);
    if (returns == "void") {
        signature.result = Kind::None;
    } else if (returns == "Vector3") {
        signature.result = Kind::Vector3;
    } else {
        const std::vector<Kind> words = wordsOfType(returns);
        // The size is tested first because an unknown type gives an empty list, where words[0]
        // must not be read. Pointer results are refused too, as no wrapper kind is compared for
        // them.
        if (words.size() != 1 || words[0] == Kind::Pointer) {
            signature.problem = "return type \"" + returns + "\" is not known to this test";
        } else {
            signature.result = words[0];
        }
    }
    return signature;
}

// --- The wrapper's signature, as its C++ types give it ----------------------

template <typename T>
constexpr Kind kindOf() {
    using Plain = std::remove_cvref_t<T>;
    // References and const are stripped first, so an OutSlot taken by reference is recognised like
    // one taken by value. OutSlot counts as a pointer because its address is what gets pushed.
    if constexpr (std::is_same_v<Plain, void>) {
        return Kind::None;
    } else if constexpr (std::is_same_v<Plain, float>) {
        return Kind::Float;
    } else if constexpr (std::is_same_v<Plain, PaddedVector3>) {
        return Kind::Vector3;
    } else if constexpr (std::is_pointer_v<Plain> || std::is_same_v<Plain, OutSlot>) {
        return Kind::Pointer;
    } else if constexpr (std::is_same_v<Plain, bool> || std::is_same_v<Plain, std::int32_t> ||
                         std::is_same_v<Plain, std::uint32_t>) {
        return Kind::Int;
    } else {
        // The condition depends on T, so it fires only when this branch is instantiated; a plain
        // false could be rejected even when no wrapper uses an unknown type.
        static_assert(sizeof(T) == 0, "a wrapper takes or answers a type the test does not know");
    }
}

// Pairs what a wrapper's C++ signature promises with a way to run it. The kinds come from the
// types, while the number of words and the hash really used come from running callWithDefaults.
struct Wrapper {
    std::uint64_t hash = 0;  // the native it wraps
    const char* name = "";   // the wrapper's own name
    std::vector<Kind> parameters;
    Kind result = Kind::None;
    std::function<void()> callWithDefaults;
};

// Result and parameter types are deduced from the function pointer, so a changed wrapper signature
// changes its row without an edit to the table.
template <typename R, typename... A>
Wrapper wrapper(std::uint64_t hash, const char* name, R (*function)(A...)) {
    Wrapper w;
    w.hash = hash;
    w.name = name;
    w.parameters = {kindOf<A>()...};
    w.result = kindOf<R>();
    // The pointer is captured by value because the closure outlives this function's parameters.
    w.callWithDefaults = [function] {
        // The braces value-initialise the arguments to zeros, false and null pointers. Reference
        // types are stripped so that the tuple owns real objects, which are then passed as lvalues
        // and can bind to reference parameters.
        std::tuple<std::remove_cvref_t<A>...> arguments{};
        std::apply([function](auto&... each) { function(each...); }, arguments);
    };
    return w;
}

// Each wrapper of host/natives.h with the native it wraps.
#define WRAPPER(constant, function) wrapper(natives::constant, #function, &function)
// Built once, on first use. The macro makes the name and the address from the same token, so a
// message cannot name a different function than the one called. Rows are found by hash, so their
// order is free.
const std::vector<Wrapper>& wrappers() {
    static const std::vector<Wrapper> table = {
        WRAPPER(PLAYER_PED_ID, playerPedId),
        WRAPPER(GET_ENTITY_COORDS, getEntityCoords),
        WRAPPER(CREATE_ITEMSET, createItemset),
        WRAPPER(GET_ENTITIES_NEAR_POINT, getEntitiesNearPoint),
        WRAPPER(GET_INDEXED_ITEM_IN_ITEMSET, getIndexedItemInItemset),
        WRAPPER(GET_ENTITY_FROM_ITEM, getEntityFromItem),
        WRAPPER(DESTROY_ITEMSET, destroyItemset),
        WRAPPER(DOES_ENTITY_EXIST, doesEntityExist),
        WRAPPER(IS_ENTITY_A_PED, isEntityAPed),
        WRAPPER(IS_PED_HUMAN, isPedHuman),
        WRAPPER(GET_CURRENT_PED_WEAPON, getCurrentPedWeapon),
        WRAPPER(GET_CURRENT_PED_WEAPON_ENTITY_INDEX, getCurrentPedWeaponEntityIndex),
        WRAPPER(ACTIVATE_PHYSICS, activatePhysics),
        WRAPPER(SET_ENTITY_HAS_GRAVITY, setEntityHasGravity),
        WRAPPER(SET_PED_CAN_PLAY_GESTURE_ANIMS, setPedCanPlayGestureAnims),
        WRAPPER(SET_PED_CONFIG_FLAG, setPedConfigFlag),
        WRAPPER(IS_WEAPON_KNIFE, isWeaponKnife),
        WRAPPER(MAKE_PED_DROP_WEAPON, makePedDropWeapon),
        WRAPPER(GET_ENTITY_HEALTH, getEntityHealth),
        WRAPPER(GET_ENTITY_MAX_HEALTH, getEntityMaxHealth),
        WRAPPER(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_VEHICLE, hasEntityBeenDamagedByAnyVehicle),
        WRAPPER(HAS_ENTITY_BEEN_DAMAGED_BY_ANY_PED, hasEntityBeenDamagedByAnyPed),
        WRAPPER(GET_ENTITY_SPEED, getEntitySpeed),
        WRAPPER(IS_PED_BEING_DRAGGED, isPedBeingDragged),
        WRAPPER(GET_PED_IS_BEING_GRAPPLED, getPedIsBeingGrappled),
        WRAPPER(GET_PED_IS_GRAPPLING, getPedIsGrappling),
        WRAPPER(IS_PED_DEAD_OR_DYING, isPedDeadOrDying),
        WRAPPER(IS_PED_FATALLY_INJURED, isPedFatallyInjured),
        WRAPPER(GET_PED_LAST_DAMAGE_BONE, getPedLastDamageBone),
        WRAPPER(SET_ALLOW_ANY_WEAPON_DROP, setAllowAnyWeaponDrop),
        WRAPPER(GET_AMMO_TYPE_FOR_WEAPON, getAmmoTypeForWeapon),
        WRAPPER(GET_RANDOM_INT_IN_RANGE, getRandomIntInRange),
        WRAPPER(REMOVE_AMMO_FROM_PED_BY_TYPE, removeAmmoFromPedByType),
        WRAPPER(SET_AMMO_IN_CLIP, setAmmoInClip),
        WRAPPER(SET_PED_AMMO_BY_TYPE, setPedAmmoByType),
        WRAPPER(SET_PED_INFINITE_AMMO, setPedInfiniteAmmo),
        WRAPPER(SET_PED_INFINITE_AMMO_CLIP, setPedInfiniteAmmoClip),
        WRAPPER(GET_PED_AMMO_BY_TYPE, getPedAmmoByType),
        WRAPPER(IS_PED_ON_MOUNT, isPedOnMount),
        WRAPPER(TASK_SWAP_WEAPON, taskSwapWeapon),
        WRAPPER(IS_WEAPON_TWO_HANDED, isWeaponTwoHanded),
        WRAPPER(GET_HASH_KEY, getHashKey),
        WRAPPER(GET_BEST_PED_WEAPON_IN_GROUP, getBestPedWeaponInGroup),
        WRAPPER(SET_CURRENT_PED_WEAPON, setCurrentPedWeapon),
        WRAPPER(GET_ENTITY_MODEL, getEntityModel),
        WRAPPER(GET_DEFAULT_PED_WEAPON_COLLECTION, getDefaultPedWeaponCollection),
        WRAPPER(IS_WEAPON_A_GUN, isWeaponAGun),
        WRAPPER(IS_WEAPON_MELEE_WEAPON, isWeaponMeleeWeapon),
        WRAPPER(IS_WEAPON_THROWABLE, isWeaponThrowable),
        WRAPPER(REMOVE_ALL_PED_WEAPONS, removeAllPedWeapons),
        WRAPPER(GIVE_WEAPON_COLLECTION_TO_PED, giveWeaponCollectionToPed),
    };
    return table;
}
#undef WRAPPER

// Answers null for a name the database lacks; both tests that call it check for that before
// reading the entry.
const facts::Native* publicNative(std::string_view name) {
    for (const facts::Native& native : facts::kNatives) {
        if (native.name == name) {
            return &native;
        }
    }
    return nullptr;
}

// The words a wrapper really pushes, and the native it calls, through a
// host that records them and answers zeros.
testhost::Call pushedBy(const Wrapper& w, std::size_t& calls) {
    testhost::RecordingHost host;
    host.responder = [](std::uint64_t, const std::vector<std::uint64_t>&, testhost::ResultWords&) {
    };
    // The host is a local object, so it is attached just for the call and detached before it goes
    // out of scope. The recorded call is returned by value and stays usable after that.
    testhostAttach(&host);
    w.callWithDefaults();
    testhostAttach(nullptr);
    calls = host.calls().size();
    // With no call made, an empty Call comes back. The caller tells this apart through the count
    // and not through the contents.
    return calls > 0 ? host.calls()[0] : testhost::Call{};
}

TEST(NativeTable, EveryNativeHasItsPublicNameAndHash) {
    for (const natives::NativeName& native : natives::kNativeNames) {
        const facts::Native* known = publicNative(native.name);
        if (known == nullptr) {
            ADD_FAILURE() << native.name << " is in host/natives.h but not in the community "
                          << "native database (facts/natives.tsv)";
            // The comparison below reads through the pointer, so an unknown native is reported and
            // skipped, and the remaining ones are still checked.
            continue;
        }
        EXPECT_EQ(native.hash, known->hash)
            << std::hex << native.name << ": 0x" << native.hash << " in host/natives.h, 0x"
            << known->hash << " in facts/natives.tsv";
    }
    // The other direction: a row of the database that the plug-in no longer uses is reported as
    // well. nameOf answers an empty text for a hash it does not know.
    for (const facts::Native& known : facts::kNatives) {
        EXPECT_NE(natives::nameOf(known.hash), "")
            << known.name << " is in facts/natives.tsv but flintcache does not call it";
    }
}

TEST(NativeTable, EveryWrapperPushesAndReadsWhatThePublicSignatureSays) {
    for (const natives::NativeName& native : natives::kNativeNames) {
        // The loop further down goes over wrappers, so a native without one would pass unnoticed.
        // Counting here catches that, and a native listed twice.
        std::size_t found = 0;
        for (const Wrapper& w : wrappers()) {
            found += w.hash == native.hash ? 1 : 0;
        }
        EXPECT_EQ(found, 1U) << native.name << " has " << found
                             << " wrappers in this test's table, not one";
    }
    for (const Wrapper& w : wrappers()) {
        const std::string_view name = natives::nameOf(w.hash);
        const facts::Native* known = publicNative(name);
        if (known == nullptr) {
            ADD_FAILURE() << w.name << " wraps " << name << ", which the database does not know";
            continue;
        }
        const PublicSignature signature = publicSignature(*known);
        if (!signature.problem.empty()) {
            ADD_FAILURE() << name << ": " << signature.problem;
            // An unknown type leaves the word list short, and comparing it would add misleading
            // failures to the one that names the type.
            continue;
        }
        std::size_t calls = 0;
        const testhost::Call call = pushedBy(w, calls);
        // Only the first call is handed back, so with none or several the checks below would judge
        // the wrong thing.
        if (calls != 1) {
            ADD_FAILURE() << w.name << " makes " << calls << " native calls, not one";
            continue;
        }
        EXPECT_EQ(call.hash, known->hash) << w.name << " calls another native than " << name;
        // Three comparisons close the chain. This one sets the words really pushed against the C++
        // parameters, and the next two set those parameters against the public signature in number
        // and in kind. The kinds cannot be read off the pushed words, because integer 0, float 0
        // and a null pointer are all the word 0.
        EXPECT_EQ(call.words.size(), w.parameters.size())
            << w.name << " pushes " << call.words.size() << " words for " << w.parameters.size()
            << " parameters";
        EXPECT_EQ(w.parameters.size(), signature.words.size())
            << name << ": the wrapper " << w.name << " pushes " << w.parameters.size()
            << " words, the public signature takes " << signature.words.size() << " ("
            << known->parameters << ")";
        EXPECT_EQ(kindsText(w.parameters), kindsText(signature.words))
            << name << ": the wrapper " << w.name << "'s words against the public signature ("
            << known->parameters << ")";
        // A wrapper may answer nothing where the plug-in calls the native
        // only for its effect.
        if (w.result != Kind::None) {
            // One side is made a std::string so that the characters are compared and not two
            // pointers.
            EXPECT_EQ(kindName(w.result), std::string(kindName(signature.result)))
                << name << ": the wrapper " << w.name << " reads " << kindName(w.result)
                << ", the native answers " << known->returns;
        }
    }
}

// Tests the parser itself on made-up signatures, since a fault there could make the wrapper checks
// agree for the wrong reason. "double" stands for a type it does not know and gives an empty list.
TEST(NativeTable, PublicTypesBecomeWords) {
    const struct {
        const char* type;
        std::vector<Kind> words;
    } cases[] = {
        {"BOOL", {Kind::Int}},      {"Hash", {Kind::Int}},
        {"Any", {Kind::Int}},       {"Ped", {Kind::Int}},
        {"float", {Kind::Float}},   {"Vector3", {Kind::Float, Kind::Float, Kind::Float}},
        {"int*", {Kind::Pointer}},  {"char*", {Kind::Pointer}},
        {"Hash*", {Kind::Pointer}}, {"double", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kindsText(wordsOfType(c.type)), kindsText(c.words)) << c.type;
    }
    // Only the result and the parameter text matter here; publicSignature reads neither the name
    // nor the hash 1.
    const facts::Native coords{"ENTITY::X", 1, "Vector3", "Entity entity; Vector3 at; BOOL p2"};
    const PublicSignature signature = publicSignature(coords);
    EXPECT_EQ(kindsText(signature.words),
              kindsText({Kind::Int, Kind::Float, Kind::Float, Kind::Float, Kind::Int}));
    EXPECT_EQ(signature.result, Kind::Vector3);
    // "Vehicle" is not in the list of integer types, so it has to be named in problem and not be
    // taken quietly for an int.
    EXPECT_EQ(publicSignature({"X::Y", 1, "int", "Vehicle v"}).problem,
              "parameter type \"Vehicle\" is not known to this test");
}

TEST(NativeTable, TheSandboxAnswersEveryNative) {
    // Goes over the plug-in's own list of natives, so adding one there without an answer in the
    // sandbox fails here by name.
    for (const natives::NativeName& native : natives::kNativeNames) {
        EXPECT_TRUE(sandbox::World::answers(native.hash))
            << native.name << " has no answer in sandbox/world_natives.cpp";
    }
}

TEST(NativeTable, HashesTurnIntoNamesForMessagesAndTraces) {
    EXPECT_EQ(natives::nameOf(natives::IS_PED_ON_MOUNT), "PED::IS_PED_ON_MOUNT");
    // This literal is the hash of IS_PED_ON_MOUNT written out, so both lookups must give the same
    // name. For an unknown hash they differ: nameOf answers an empty text, nativeText the hash
    // padded to 16 hex digits.
    EXPECT_EQ(testhost::nativeText(0x460BC76A0E10655E), "PED::IS_PED_ON_MOUNT");
    EXPECT_EQ(natives::nameOf(0x1234), "");
    EXPECT_EQ(testhost::nativeText(0x1234), "0x0000000000001234");
}

}  // namespace
