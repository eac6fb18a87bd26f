// How flintcache reads a settings file, line by line and setting by setting,
// for telling a player why a value is what it is. Every line the library
// could take something from is parsed by the same INI library, set up the
// same way, as the plug-in's own reading (the others, blank lines, comments
// and the like, it passes over); the values come from readSetting itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_file.h"

struct IniLine {
    enum class Kind {
        Blank,
        Comment,
        Section,          // a section header
        Entry,            // name = value
        NoEquals,         // no "=": not an entry
        NoName,           // nothing before its "="
        UnclosedSection,  // a "[" without "]"
        HeaderRest,       // the rest of a section header begun on an earlier line
    };
    int number = 0;  // counted from 1
    Kind kind = Kind::Blank;
    std::string text;           // as written, without its line end or a UTF-8 signature
    std::string section;        // Section: its name; Entry: the section it is under
    bool underSection = false;  // Entry: below some section header
    // Entry: the line of a "[" without "]" above it, 0 when there is none.
    // The library takes the text from that "[" on as the name of the
    // section, line ends included, so no entry is read there until the
    // next whole section header.
    int brokenHeader = 0;
    // Section, UnclosedSection: a "[" alone on its line takes its name from
    // the next line that is not blank, this one.
    int continuedOn = 0;
    std::string key;    // Entry
    std::string value;  // Entry
};

struct SettingsText {
    std::vector<IniLine> lines;     // what flintcache reads: the text before the first NUL byte
    int nulLine = 0;                // the line holding the first NUL byte; 0 when there is none
    std::vector<IniLine> afterNul;  // what follows it, which flintcache never reads
    // Saved as UTF-16: with its byte-order mark, or without one, as the
    // NUL byte in every second byte of its first characters tells.
    bool utf16 = false;
};

// Splits the file's bytes into lines where the library does (LF, CR, CR LF)
// and has the library parse each.
SettingsText readSettingsText(const std::string& bytes);

// Section and key names match without regard to the case of ASCII letters.
bool sameName(const std::string& a, const std::string& b);

// Why a value gives a number or the fallback, in the library's number rules.
struct NumberText {
    enum class Problem {
        None,            // a number
        Empty,           // nothing after the "="
        TooLong,         // over 63 characters
        HexPrefixAlone,  // "0x" with nothing after it
        DecimalPoint,    // a "." after the digits
        TextAfter,       // anything else after the number
        NoNumber,        // no digits where the number should start
        Quoted,          // a number in quotes, which the library takes for text
    };
    // TextAfter: what that text is, for advice that fits it.
    enum class After {
        Other,
        Comment,        // a ";" or "#" first: a comment meant for a line of its own
        Letters,        // a letter first ("12abc", "30 rounds")
        Grouping,       // digits in groups of three after , ' or _ ("1,000")
        Exponent,       // "1e3"
        SignBeforeHex,  // "-0x5": the library reads "-0" and stops at the x
    };
    Problem problem = Problem::None;
    After afterKind = After::Other;
    bool clamped = false;  // beyond the signed 32-bit range
    std::string after;     // TextAfter, DecimalPoint: what follows the number
};
inline constexpr std::size_t kLongestValue = 63;
NumberText describeNumber(const std::string& value);

// One setting as flintcache reads it, and where that comes from.
struct SettingExplained {
    SettingRead read;                    // the value and whether the file gave it
    std::vector<std::size_t> entries;    // its entries in its own section (indexes into lines);
                                         // the last one counts
    NumberText number;                   // of that last entry's value
    std::vector<std::size_t> elsewhere;  // its name in another section or above the first header
    std::vector<std::size_t> afterNul;   // its name after the NUL byte (indexes into afterNul)
    bool sectionFound = false;           // its section's header is there
};
SettingExplained explainSetting(const IniDocument& ini, const SettingsText& text,
                                const SettingSpec& spec, std::int32_t fallback);

// The section, or the setting in its section, that flintcache reads.
std::optional<SettingSpec> settingNamed(const std::string& section, const std::string& key);
bool isSettingsSection(const std::string& section);
