// The one table of flintcache's settings: everything the plug-in, the
// default file, the checker, the fuzzers and the texts know about a setting
// comes from its row here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// What a setting falls back to when the file gives it no number.
enum class Fallback {
    BuiltIn,  // its built-in value
    Held,     // the value it holds when the file is read: the built-in one at
              // the game's start, the one read before at a script restart
};

// What a value outside a kind's range makes the plug-in do.
enum class OutsideRange {
    UsedAsWritten,  // the value is used as it stands; the checker adds a note
    TakesFallback,  // the setting takes its fallback; the checker marks it FIX
};

// One row each in kSettingKinds, in this order.
enum class SettingKind { Amount, KeyCode, Duration };

// What a kind of setting is, the range the checker holds it to, and what it
// says of a value outside that range. In the texts, {name}, {value},
// {lowest} and {highest} stand for the setting's name, its value and the
// ends of the range, and {exampleFile} for the zip's copy of the default
// file. A note (UsedAsWritten) is a sentence of its own; the
// reason of a FIX (TakesFallback) follows the quoted line.
struct SettingKindSpec {
    SettingKind kind;
    const char* what;  // for the texts: "a number of rounds"
    std::int32_t lowest;
    std::int32_t highest;
    OutsideRange outside;
    const char* outsideText;
    bool namesKeys = false;  // its values are key codes, told with the key's name
};

// std::to_array: a deduced std::array would land in writable memory on MinGW.
inline constexpr auto kSettingKinds = std::to_array<SettingKindSpec>({
    {
        .kind = SettingKind::Amount,
        .what = "a number of rounds",
        .lowest = 0,
        .highest = std::numeric_limits<std::int32_t>::max(),
        .outside = OutsideRange::UsedAsWritten,
        .outsideText = "{name} is negative ({value}): flintcache passes it on as it is, so a "
                       "ped's supply may be drawn below zero. Use 0 or more.",
    },
    {
        .kind = SettingKind::KeyCode,
        .what = "a Windows virtual-key code",
        .lowest = 1,
        .highest = 254,
        .outside = OutsideRange::UsedAsWritten,
        .outsideText = "{name} = {value} is no Windows key code (those run from {lowest} to "
                       "{highest}), so the hot-key cannot work. Pick one from the list of key "
                       "codes in the default file ({exampleFile} in the zip).",
        .namesKeys = true,
    },
    {
        .kind = SettingKind::Duration,
        .what = "a time in milliseconds",
        .lowest = 50,
        .highest = 5000,
        .outside = OutsideRange::TakesFallback,
        .outsideText = "is outside {lowest} to {highest} milliseconds, where flintcache takes "
                       "the built-in value instead: write one from {lowest} to {highest}",
    },
});

constexpr const SettingKindSpec& kindSpec(SettingKind kind) {
    return kSettingKinds[static_cast<std::size_t>(kind)];
}

constexpr bool inRange(const SettingKindSpec& kind, std::int32_t value) {
    return value >= kind.lowest && value <= kind.highest;
}

struct SettingSpec {
    const char* name;
    const char* section;
    std::int32_t builtIn;
    SettingKind kind;
    Fallback fallback;
    const char* description;  // for the texts: what it sets, a sentence or two
};

// Every setting, in the order flintcache reads them and writes them into the
// default file ("Name = value" under its section; sections in the order
// they first appear); the list of key codes ends the key codes' section. A
// row is all a new setting needs besides the code that uses its value.
#define FLINTCACHE_SETTINGS(X)                                                       \
    X(AmmoMin, .section = "Settings", .builtIn = 10, .kind = SettingKind::Amount,    \
      .fallback = Fallback::BuiltIn,                                                 \
      .description = "low end of the range each ped's supply is drawn from")         \
    X(AmmoMax, .section = "Settings", .builtIn = 30, .kind = SettingKind::Amount,    \
      .fallback = Fallback::BuiltIn, .description = "high end of that range")        \
    X(DropKey1, .section = "Keyboard", .builtIn = 164, .kind = SettingKind::KeyCode, \
      .fallback = Fallback::Held,                                                    \
      .description = "first key of the hot-key that drops your weapon")              \
    X(DropKey2, .section = "Keyboard", .builtIn = 88, .kind = SettingKind::KeyCode,  \
      .fallback = Fallback::Held, .description = "second key of that hot-key")

#define FLINTCACHE_SETTING_ID(settingName, ...) settingName,
enum class SettingId : std::size_t { FLINTCACHE_SETTINGS(FLINTCACHE_SETTING_ID) };
#undef FLINTCACHE_SETTING_ID

#define FLINTCACHE_SETTING_SPEC(settingName, ...) {.name = #settingName, __VA_ARGS__},
inline constexpr auto kSettingSpecs =
    std::to_array<SettingSpec>({FLINTCACHE_SETTINGS(FLINTCACHE_SETTING_SPEC)});
#undef FLINTCACHE_SETTING_SPEC

constexpr const SettingSpec& settingSpec(SettingId id) {
    return kSettingSpecs[static_cast<std::size_t>(id)];
}

// Every setting's value, in the table's order.
using SettingValues = std::array<std::int32_t, kSettingSpecs.size()>;

constexpr SettingValues builtInValues() {
    SettingValues values{};
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        values[i] = kSettingSpecs[i].builtIn;
    }
    return values;
}

// Two settings the checker looks at together, and what it says when
// `relation` holds between their values: {first} and {second} stand for
// their names, {firstValue} and {secondValue} for their values. The notes
// come in this order, each followed by the kind notes of its two settings.
enum class PairRelation { FirstAbove, Same };
struct SettingPair {
    SettingId first;
    SettingId second;
    PairRelation relation;
    const char* note;
    const char* meaning;  // for the texts: what the plug-in makes of it
};

inline constexpr auto kSettingPairs = std::to_array<SettingPair>({
    {
        .first = SettingId::AmmoMin,
        .second = SettingId::AmmoMax,
        .relation = PairRelation::FirstAbove,
        .note = "{first} ({firstValue}) is above {second} ({secondValue}): flintcache hands both "
                "to the game's random draw as they are, and what the game draws then is not "
                "known. Swap them if you meant {secondValue} to {firstValue}.",
        .meaning = "{first} above {second} goes to the game's random draw as it is",
    },
    {
        .first = SettingId::DropKey1,
        .second = SettingId::DropKey2,
        .relation = PairRelation::Same,
        .note = "{first} and {second} are the same key ({firstValue}): the hot-key is then that "
                "one key alone. Choose two keys.",
        .meaning = "{first} equal to {second} makes a one-key hot-key",
    },
});

constexpr bool pairHolds(const SettingPair& pair, std::int32_t first, std::int32_t second) {
    return pair.relation == PairRelation::FirstAbove ? first > second : first == second;
}

namespace settings_table_detail {

constexpr bool sameText(const char* a, const char* b) {
    return std::string_view(a) == std::string_view(b);
}

constexpr bool wellFormed() {
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (sameText(kSettingSpecs[i].name, kSettingSpecs[j].name)) {
                return false;  // a name given twice
            }
        }
    }
    for (std::size_t i = 0; i < kSettingKinds.size(); ++i) {
        if (static_cast<std::size_t>(kSettingKinds[i].kind) != i) {
            return false;  // a kind's row out of the enum's order
        }
    }
    for (const SettingPair& pair : kSettingPairs) {
        if (pair.first == pair.second) {
            return false;
        }
    }
    return true;
}

// The key codes' list goes into their section, so they share one.
constexpr bool keyCodesShareASection() {
    const char* section = nullptr;
    for (const SettingSpec& spec : kSettingSpecs) {
        if (kindSpec(spec.kind).namesKeys) {
            if (section != nullptr && !sameText(section, spec.section)) {
                return false;
            }
            section = spec.section;
        }
    }
    return section != nullptr;
}

}  // namespace settings_table_detail

static_assert(settings_table_detail::wellFormed(),
              "a setting's name twice, a pair of one setting, or kinds out of order");
static_assert(settings_table_detail::keyCodesShareASection(),
              "the default file's list of key codes needs the key codes in one section");

// The section the default file's list of key codes ends.
constexpr const char* keyCodeListSection() {
    const char* section = nullptr;
    for (const SettingSpec& spec : kSettingSpecs) {
        if (kindSpec(spec.kind).namesKeys) {
            section = spec.section;
        }
    }
    return section;
}
