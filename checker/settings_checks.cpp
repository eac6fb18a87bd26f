/*
 * Turns an inspected settings file into report lines that say which value each setting has and
 * why. checkSettings handles the file in the game folder and checkGivenFile one named to the
 * checker; both write about the file itself first and then call tellSettings, which adds the
 * passed-over lines, one line per setting and second thoughts on the values. The helpers read one
 * SettingsInspection and append findings to a Section. inspection.settings, kSettingSpecs and the
 * arrays of values run in parallel, so an index means the same setting in each. editedExample and
 * comparedWithTheFileInForce weigh a copy against the file in force.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "checker/checks.h"
#include "checker/key_names.h"
#include "checker/near_names.h"
#include "checker/settings_inspection.h"
#include "checker/system.h"
#include "checker/text.h"
#include "text/quoted.h"
#include "text/wording.h"

namespace checker {
namespace fs = std::filesystem;

namespace {

using State = SettingsInspection::State;
using Problem = NumberText::Problem;

std::string lineShown(const IniLine& line) {
    return "line " + std::to_string(line.number) + ", " + quoted(line.text);
}

// What follows the ] on a section header's line, which the library passes
// over; a comment there is meant so.
std::string afterBracket(const IniLine& line) {
    const std::size_t bracket = line.text.find(']');
    // A header begun by a "[" alone ends on the line that holds its name.
    const bool header =
        line.kind == IniLine::Kind::Section || line.kind == IniLine::Kind::HeaderRest;
    if (!header || bracket == std::string::npos) {
        return "";
    }
    const std::size_t start = line.text.find_first_not_of(" \t", bracket + 1);
    if (start == std::string::npos || line.text[start] == ';' || line.text[start] == '#') {
        return "";
    }
    // `start` found a character that is no blank, so find_last_not_of finds one too and the length
    // is at least 1. "[Name]  A = 1 " gives "A = 1".
    return line.text.substr(start, line.text.find_last_not_of(" \t") - start + 1);
}

// A section's name, which may come from the file.
std::string sectionShown(const std::string& name) {
    return enclosed(name, "[", "]");
}

// For a kind that names keys, 164 is shown as "164 (left Alt)". A code for which keyName returns
// an empty string is shown as the bare number.
std::string withKeyName(const SettingSpec& spec, std::int32_t value) {
    std::string text = std::string(spec.name) + " = " + std::to_string(value);
    if (kindSpec(spec.kind).namesKeys) {
        const std::string key = keyName(value);
        text += key.empty() ? "" : " (" + key + ")";
    }
    return text;
}

// Whether flintcache takes its settings from the file: it touches a file at
// that path, opens it, and finds settings in it.
bool takesSettingsFrom(const SettingsInspection& inspection, bool pathFits) {
    // State::Read is not enough by itself, since a UTF-16 file is in that state too. Callers that
    // want to know what a copy would give if it were the settings file pass `pathFits` as true.
    return pathFits && inspection.state == State::Read && !inspection.text.utf16;
}

// The value flintcache uses for each setting, with the file as read.
std::array<std::int32_t, kSettingSpecs.size()> valuesUsed(const SettingsInspection& inspection,
                                                          bool pathFits) {
    // Entries that the file does not give hold the built-in value, so the array is complete in
    // every case. givesTheValuesInUse compares two such arrays whole, and
    // comparedWithTheFileInForce goes through them setting by setting.
    std::array<std::int32_t, kSettingSpecs.size()> used{};
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        used[i] = takesSettingsFrom(inspection, pathFits) ? inspection.settings[i].read.value
                                                          : kSettingSpecs[i].builtIn;
    }
    return used;
}

// The blanks of a kind's texts, for one setting's value.
std::vector<std::pair<std::string, std::string>> kindBlanks(const SettingSpec& spec,
                                                            std::int32_t value) {
    // These pairs go to filledIn together with the kind's outsideText. `value` is the caller's
    // choice: whyFallback gives the number written in the file, which is not in use, while
    // kindNote gives the one that is.
    const SettingKindSpec& kind = kindSpec(spec.kind);
    return {{"name", spec.name},
            {"value", std::to_string(value)},
            {"lowest", std::to_string(kind.lowest)},
            {"highest", std::to_string(kind.highest)},
            {"exampleFile", std::string(kSettingsExampleFile)}};
}

// `indexes` are positions in `lines`, counted from 0. What the player sees is each line's own
// `number`, so the two must not be mixed up.
std::vector<std::string> lineNumbers(const std::vector<IniLine>& lines,
                                     const std::vector<std::size_t>& indexes) {
    std::vector<std::string> numbers;
    for (const std::size_t index : indexes) {
        numbers.push_back(std::to_string(lines[index].number));
    }
    return numbers;
}

// A value of hexadecimal digits alone, such as 12abc, may be a hexadecimal
// number without its 0x.
bool hexDigitsAlone(const std::string& value) {
    // An empty string passes as well, while a sign, a blank or an x does not. textAfter asks this
    // only for a value that has letters after its number: 12abc is offered as 0x12abc, 12px is
    // not.
    return value.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

const std::string kBeyondRange = "beyond the range of a 32-bit number";

// Worded to follow a colon: "write one from -2147483648 to 2147483647". Both limits come from the
// type, so they stay in step with the std::int32_t the values are held in.
std::string writeOneInRange() {
    return "write one from " + std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
           std::to_string(std::numeric_limits<std::int32_t>::max());
}

// What a value with an exponent ("1e3") stands for.
struct Scaled {
    // `value` means something for Whole alone; Fraction and Beyond leave it at 0, so look at
    // `kind` first.
    enum class Kind { Whole, Fraction, Beyond };
    Kind kind = Kind::Whole;
    std::int32_t value = 0;
};

// Worked out on the digits, not by multiplying, so that no mantissa or
// exponent a file may hold can overflow.
Scaled withoutExponent(const std::string& value) {
    using Kind = Scaled::Kind;
    // Needs an e or E in the value, as the exponent is read from the character after it. "1e3"
    // splits into the digits "1" and the exponent 3, which appends three zeros: 1000. "-1500e-2"
    // gives the digits "1500" and the exponent -2, which takes two zeros off: -15.
    const std::size_t e = value.find_first_of("eE");
    const std::string mantissa = value.substr(0, e);
    const bool negative = mantissa.find('-') != std::string::npos;  // after blanks strtol skips
    // find_first_of returns npos when the mantissa has no digit from 1 to 9, and substr would
    // throw for that position; min turns it into the mantissa's size, which gives an empty string.
    std::string digits = mantissa.substr(std::min(mantissa.find_first_of("123456789"),
                                                  mantissa.size()));  // no sign, no leading zero
    // A mantissa of zeros is 0 whatever the exponent, so 0e99 is a whole number and not one beyond
    // the range. Past this point the first digit is not 0, which the length tests below rely on.
    if (digits.empty()) {
        return {Kind::Whole, 0};
    }
    // strtol gives its limits for more digits than it can hold; a value of
    // 63 characters has far fewer digits than these bounds.
    const long exponent = std::clamp(std::strtol(value.c_str() + e + 1, nullptr, 10), -100L, 100L);
    if (exponent < 0) {
        const auto dropped = static_cast<std::size_t>(-exponent);
        // A negative exponent takes digits off the end, and they must all be zeros for a whole
        // number to remain. 1500e-2 drops "00" and leaves 15; 1505e-2 would drop "05" and is a
        // fraction. As the first digit is not 0, dropping every digit or more, as in 5e-1, is a
        // fraction too.
        if (dropped >= digits.size() ||
            digits.find_first_not_of('0', digits.size() - dropped) != std::string::npos) {
            return {Kind::Fraction};
        }
        digits.resize(digits.size() - dropped);
    } else {
        digits.append(static_cast<std::size_t>(exponent), '0');
    }
    // The largest 32-bit number, 2147483647, has ten digits, so anything longer is beyond the
    // range without being converted. This also keeps long strings, such as the 101 digits of
    // 1e100, away from std::stoll, which throws on overflow. Ten digits may still be too many, as
    // in 9999999999: the comparison with the limits below catches those.
    if (digits.size() > 10) {
        return {Kind::Beyond};
    }
    const long long number = (negative ? -1 : 1) * std::stoll(digits);
    if (number > std::numeric_limits<std::int32_t>::max() ||
        number < std::numeric_limits<std::int32_t>::min()) {
        return {Kind::Beyond};
    }
    return {Kind::Whole, static_cast<std::int32_t>(number)};
}

// What follows the number, and what to write instead.
std::string textAfter(const NumberText& number, const SettingSpec& spec, const std::string& value) {
    using After = NumberText::After;
    // Leading blanks are dropped for the message. The text has to hold something other than
    // blanks, since substr throws for the npos that find_first_not_of would return; numberProblem
    // calls this for Problem::TextAfter alone.
    const std::string after = number.after.substr(number.after.find_first_not_of(" \t"));
    const std::string write = std::string("write ") + spec.name + " = ";
    switch (number.afterKind) {
        // Leaves the switch for the last return, the one that tells the player to put the comment
        // on a line of its own.
        case After::Comment:
            break;
        case After::SignBeforeHex: {
            // The sign goes after the 0x, where the library takes it.
            const std::string moved =
                "0x" + (value[0] == '-' ? std::string("-") : "") + value.substr(3);
            // "-0x5" has become "0x-5" and "+0x5" has become "0x5": substr(3) skips the sign, the
            // 0 and the x. The result goes through describeNumber again, because moving the sign
            // does not mend a value that has another problem or is too large, and the player
            // should not be told to write such a one.
            const NumberText movedNumber = describeNumber(moved);
            if (movedNumber.problem == Problem::None && movedNumber.clamped) {
                return "has a sign before 0x, which gives no number, and with the sign after the "
                       "0x the number is " +
                       kBeyondRange + ": " + writeOneInRange();
            }
            return "has a sign before 0x, which gives no number" +
                   (movedNumber.problem == Problem::None
                        ? ": a sign goes after the 0x, so " + write + oneLine(moved)
                        : std::string(": a sign goes after the 0x (0x-5), or write the number "
                                      "in decimal"));
        }
        case After::Grouping: {
            // number.after[0] is the grouping character, and every occurrence of it goes, not just
            // the first: "1,000,000" becomes "1000000". The joined digits can be too large
            // although the part before the first separator was not, hence the second look with
            // describeNumber.
            std::string digits = value;
            digits.erase(std::remove(digits.begin(), digits.end(), number.after[0]), digits.end());
            const std::string grouped = "has its digits grouped with " +
                                        quoted(number.after.substr(0, 1)) +
                                        ", which flintcache does not read";
            if (describeNumber(digits).clamped) {
                return grouped + ", and the number they make is " + kBeyondRange + ": " +
                       writeOneInRange();
            }
            return grouped + ": a number is digits alone, so " + write + oneLine(digits);
        }
        case After::Exponent: {
            const Scaled scaled = withoutExponent(value);
            const std::string exponent =
                "has an exponent (" + quoted(after) + "), which flintcache does not read";
            switch (scaled.kind) {
                case Scaled::Kind::Whole:
                    return exponent + ": " + write + std::to_string(scaled.value);
                case Scaled::Kind::Fraction:
                    return exponent +
                           ", and the number it stands for is no whole number: flintcache takes "
                           "whole numbers only, so write one";
                // Joins the return after the switch, which tells of the range. Whole and Fraction
                // have returned by then.
                case Scaled::Kind::Beyond:
                    break;
            }
            return exponent + ", and the number it stands for is " + kBeyondRange + ": " +
                   writeOneInRange();
        }
        case After::Letters:
            return "has letters after the number (" + quoted(after) +
                   "): nothing may follow the number on its line, so write the number alone" +
                   (hexDigitsAlone(value) ? ", or 0x" + value + " if it is hexadecimal" : "");
        case After::Other:
            return "has text after the number (" + quoted(after) +
                   "): nothing may follow the number on its line, so write the number alone";
    }
    return "has text after the number (" + quoted(after) +
           "): nothing may follow the number on its line, so put a comment on a line of its own, "
           "beginning with a semicolon";
}

// Returns a clause that follows the quoted line in whyFallback, so it begins with a verb and has
// no full stop; describeSetting adds that. Problem::None gives an empty string. Advice that
// includes a number is checked for the 32-bit range first, here and in textAfter, so that
// following it does not lead to the next complaint.
std::string numberProblem(const NumberText& number, const SettingSpec& spec,
                          const std::string& value) {
    switch (number.problem) {
        case Problem::Empty:
            return "has no value after its =: write the number after it";
        case Problem::TooLong:
            return "has a value longer than " + std::to_string(kLongestValue) +
                   " characters: write the number alone";
        case Problem::HexPrefixAlone:
            return "has 0x with no digits after it: write the number's digits after 0x";
        case Problem::DecimalPoint:
            return "has a decimal point: flintcache takes whole numbers only, so write one";
        case Problem::TextAfter:
            return textAfter(number, spec, value);
        case Problem::NoNumber:
            return "holds no number: write it in digits, in decimal or in hexadecimal after 0x";
        case Problem::Quoted: {
            // Takes off the first and the last character, so the value must have at least two:
            // with fewer, size() - 2 would wrap round to a huge length. `"5"` gives 5.
            const std::string inside = value.substr(1, value.size() - 2);
            if (describeNumber(inside).clamped) {
                return "has its number in quotes, which flintcache takes for text, not a number, "
                       "and without them the number is " +
                       kBeyondRange + ": " + writeOneInRange();
            }
            return "has its number in quotes, which flintcache takes for text, not a number: "
                   "write " +
                   std::string(spec.name) + " = " + oneLine(inside) + ", without the quotes";
        }
        case Problem::None:
            break;
    }
    return "";
}

// A key written by name: the code to write instead.
std::string keyByName(const SettingSpec& spec, const std::string& value) {
    // "LAlt" gives 164, and keyName turns that back into "left Alt", so the player sees the
    // checker's own name for the key beside its number. Every code keyCodeNamed can return has a
    // name in keyName, so the sentence has no gap. The empty string means no advice of this sort,
    // and the caller falls back on numberProblem.
    const auto code = keyCodeNamed(value);
    if (!kindSpec(spec.kind).namesKeys || !code) {
        return "";
    }
    return "holds a key's name, not its number: " + keyName(*code) + " is " +
           std::to_string(*code) + ", so write " + spec.name + " = " + std::to_string(*code);
}

// The number a value gives as flintcache reads it; nothing when it gives
// none, or one that flintcache clamps.
std::optional<std::int32_t> numberIn(const std::string& value) {
    const NumberText number = describeNumber(value);
    if (number.problem != Problem::None || number.clamped) {
        return std::nullopt;
    }
    // The 0x is skipped here and the base given outright, so that a sign after the prefix works:
    // strtoll reads "-5" from 0x-5 and returns -5, and 0x10 gives 16. Without the prefix the base
    // is 10, so leading zeros do not make a number octal: 010 is 10. Clamped values have returned
    // above, so the cast to 32 bits loses nothing.
    const bool hex = value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    return static_cast<std::int32_t>(
        std::strtoll(value.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10));
}

// Why a setting has its fallback although the file is there.
struct Why {
    // Follows "the built-in value: " in describeSetting, which also adds the full stop, so the
    // text ends without one.
    std::string text;
    // The file does not give the setting at all: flintcache takes the
    // built-in value, as a player who leaves a setting out means, and as a
    // file from before a new version's setting reads.
    bool absent = false;
    // The line's number, before a comment flintcache takes for part of the
    // value, is the value it uses all the same.
    bool sameAnyway = false;
};

// Looks for causes in a fixed order and returns the first that applies: the setting's own lines, a
// line after a NUL byte, a line in the wrong place, one behind a ], one taken for a section's
// name, and last a setting that is left out. Only the final two returns set `absent`, which makes
// describeSetting write a note and not FIX, so a new cause belongs before them. settingElsewhere
// repeats part of this order and has to change with it.
Why whyFallback(const SettingsInspection& inspection, const SettingExplained& setting,
                const SettingSpec& spec) {
    const SettingsText& text = inspection.text;
    // The line holds a number, but one outside the kind's range. read.written is that number and
    // read.value the fallback, so the message must be filled with the first. The last entry is the
    // one that counts, here and below.
    if (!setting.entries.empty() && setting.read.outside) {
        const IniLine& line = text.lines[setting.entries.back()];
        return {lineShown(line) + ", " +
                filledIn(kindSpec(spec.kind).outsideText, kindBlanks(spec, setting.read.written))};
    }
    if (!setting.entries.empty()) {
        const IniLine& line = text.lines[setting.entries.back()];
        // A key's name is tried only when the value holds no number at all. Otherwise the text
        // about the number, such as what follows it, is the more useful one.
        const std::string byName =
            setting.number.problem == Problem::NoNumber ? keyByName(spec, line.value) : "";
        std::string why =
            lineShown(line) + ", " +
            (byName.empty() ? numberProblem(setting.number, spec, line.value) : byName);
        const NumberText& number = setting.number;
        // Tests whether the comment does any harm. With "5 ; note" as the value, `after` is cut
        // off the end and the blanks with it, which leaves "5"; if flintcache uses 5 anyway,
        // `sameAnyway` turns FIX into a note. numberIn returns nothing for text that is no plain
        // number, and nothing equals no value. With more than one line for the setting this is not
        // tried, as the earlier lines have to be told of as well.
        if (setting.entries.size() == 1 && number.problem == Problem::TextAfter &&
            number.afterKind == NumberText::After::Comment) {
            std::string written = line.value.substr(0, line.value.size() - number.after.size());
            written.erase(written.find_last_not_of(" \t") + 1);
            if (numberIn(written) == setting.read.value) {
                return {why +
                            ". It is the number written there, so flintcache runs as set all "
                            "the same",
                        false, true};
            }
        }
        if (setting.entries.size() > 1) {
            std::vector<std::size_t> earlier = setting.entries;
            earlier.pop_back();
            why += std::string(". Line") + (earlier.size() == 1 ? " " : "s ") +
                   listed(lineNumbers(text.lines, earlier)) + " set" +
                   (earlier.size() == 1 ? "s " : " ") + spec.name +
                   " too, but the last line counts";
        }
        return {why};
    }
    if (!setting.afterNul.empty()) {
        // Indexes in setting.afterNul refer to text.afterNul, a list of its own, and not to
        // text.lines. Only the first such line is named, since removing the NUL byte brings back
        // the others with it.
        return {"line " + std::to_string(text.afterNul[setting.afterNul.front()].number) +
                " sets it after the NUL byte on line " + std::to_string(text.nulLine) +
                ", where flintcache stops reading: remove the NUL byte"};
    }
    if (!setting.elsewhere.empty()) {
        // The first misplaced line stands for the reason, and settingElsewhere leaves out exactly
        // this one so that it is not told twice. `brokenHeader` is the number of the line with the
        // unclosed [, or 0. It is tested before the section, because closing that header is the
        // remedy, not moving the setting.
        const IniLine& line = text.lines[setting.elsewhere.front()];
        if (line.brokenHeader > 0) {
            return {lineShown(line) + ", comes after the [ without ] on line " +
                    std::to_string(line.brokenHeader) +
                    ", and flintcache reads nothing from there up to the next section header: "
                    "end line " +
                    std::to_string(line.brokenHeader) + " with ]"};
        }
        if (!line.underSection) {
            return {lineShown(line) +
                    ", is above the first section header, where flintcache reads "
                    "nothing: move it under " +
                    sectionShown(spec.section)};
        }
        return {lineShown(line) + ", is under " + sectionShown(line.section) +
                ", but flintcache reads " + spec.name + " only under " +
                sectionShown(spec.section) + ": move it there"};
    }
    std::string header;  // the section of the header last begun
    for (const IniLine& line : text.lines) {
        if (line.kind == IniLine::Kind::Section) {
            header = line.section;
        }
        const std::string rest = afterBracket(line);
        const std::size_t equals = rest.find('=');
        // Compares what stands before the = without its trailing blanks, so "[Name] A = 1" is
        // recognised as an attempt to set A. `header` is kept from the last Section line because a
        // HeaderRest line may carry such text too. The advice names the right section only when
        // the line is not under it already.
        if (equals != std::string::npos &&
            sameName(rest.substr(0, rest.find_last_not_of(" \t", equals - 1) + 1), spec.name)) {
            return {"line " + std::to_string(line.number) + " sets it after the ] of " +
                    sectionShown(header) +
                    ", where flintcache passes over it. Put it on a line of its own" +
                    (sameName(header, spec.section) ? "" : " under " + sectionShown(spec.section))};
        }
    }
    // A "[" alone on its line takes the next line that is not blank for its
    // name, a setting's line too.
    for (const IniLine& line : text.lines) {
        const std::size_t equals = line.text.find('=');
        // A ] before the = means that the name ended there, and what follows it was searched by
        // the loop above. Without any ], find returns npos, which is larger than every position,
        // so the line is kept.
        if (line.kind != IniLine::Kind::HeaderRest || equals == std::string::npos ||
            line.text.find(']') < equals) {
            continue;
        }
        const std::string key = line.text.substr(0, equals);
        const std::size_t first = key.find_first_not_of(" \t");
        if (first == std::string::npos ||
            !sameName(key.substr(first, key.find_last_not_of(" \t") - first + 1), spec.name)) {
            continue;
        }
        // The link runs from the line with the [ to the line that holds its name, through
        // `continuedOn`, so the opener has to be searched for by this line's number.
        const auto opener = std::find_if(
            text.lines.begin(), text.lines.end(),
            [&line](const IniLine& other) { return other.continuedOn == line.number; });
        return {lineShown(line) +
                ", is taken for the name of the section that the [ alone on line " +
                std::to_string(opener == text.lines.end() ? 0 : opener->number) +
                " begins: delete that ["};
    }
    // Nothing above matched, so the setting counts as left out. Both returns from here on set
    // `absent`; they differ only in whether the section has to be added as well.
    if (!setting.sectionFound) {
        return {"the file has no " + sectionShown(spec.section) + " section: add one, with " +
                    spec.name + " under it",
                true};
    }
    return {std::string("there is no ") + spec.name + " under " + sectionShown(spec.section) +
                ": add it there",
            true};
}

// `fileRead`: flintcache reads the file at all.
void describeSetting(const SettingsInspection& inspection, bool fileRead, bool pathFits,
                     std::size_t index, Section& section) {
    // Each way through this function adds exactly one finding, so the values section has one line
    // per setting before secondLook adds its notes.
    const SettingSpec& spec = kSettingSpecs[index];
    const SettingExplained& setting = inspection.settings[index];
    // When the file as a whole is not read, the line about the file says why.
    if (inspection.state == State::Missing) {
        // `fileRead` is false for a missing file as well, so this case has to be tested before the
        // next one. Having no settings file is an ordinary state, hence ok and not FIX.
        section.findings.push_back({Level::Ok, withKeyName(spec, spec.builtIn) +
                                                   ", the built-in value (no settings file)"});
        return;
    }
    if (!fileRead) {
        // A UTF-16 file is read, and gives nothing; any other is not read.
        section.findings.push_back(
            {Level::Fix, withKeyName(spec, spec.builtIn) + ", the built-in value: " +
                             (pathFits && inspection.state == State::Read
                                  ? "a file saved as UTF-16 gives it no number (see above)."
                                  : "flintcache does not read the settings file (see above).")});
        return;
    }
    const std::string value = withKeyName(spec, setting.read.value);
    if (!setting.read.fromFile) {
        const Why why = whyFallback(inspection, setting, spec);
        section.findings.push_back({why.absent || why.sameAnyway ? Level::Note : Level::Fix,
                                    value + ", the built-in value: " + why.text + "."});
        return;
    }
    // A value from the file has at least one entry, and the last one supplied it.
    const IniLine& line = inspection.text.lines[setting.entries.back()];
    std::string text = value + ", from line " + std::to_string(line.number) + " under " +
                       sectionShown(line.section);
    Level level = Level::Ok;
    // The value does come from the file here, but it is not the number the player wrote, so the
    // line is marked FIX all the same.
    if (setting.number.clamped) {
        level = Level::Fix;
        text += ": " + quoted(line.value) +
                " is beyond the range of a 32-bit number, so flintcache takes the nearest one it "
                "can hold. Write one from " +
                std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                std::to_string(std::numeric_limits<std::int32_t>::max());
    }
    if (setting.entries.size() > 1) {
        // Lines that all give the number in use leave nothing unread.
        const bool same =
            std::all_of(setting.entries.begin(), setting.entries.end(), [&](std::size_t entry) {
                return numberIn(inspection.text.lines[entry].value) == setting.read.value;
            });
        // Lines with 16 and 0x10 agree and get a note; lines with 4 and then 5 get FIX, since the
        // 4 is lost. numberIn returns nothing for a clamped value, so `same` is false for those
        // and the FIX set above stays.
        level = same && level == Level::Ok ? Level::Note : Level::Fix;
        text += std::string(setting.number.clamped ? "; " : ": ") + spec.name +
                " is set on lines " + listed(lineNumbers(inspection.text.lines, setting.entries)) +
                (same ? ", each to the same number" : ", and the last one counts") +
                ". Keep one of them";
    }
    section.findings.push_back({level, text + (level == Level::Ok ? "" : ".")});
}

// A value outside its kind's range that flintcache uses as written: a note,
// once per setting.
void kindNote(const std::array<std::int32_t, kSettingSpecs.size()>& values, std::size_t index,
              std::array<bool, kSettingSpecs.size()>& told, Section& section) {
    // `told` belongs to one run of secondLook, which can reach a setting through several pairs and
    // then once more by itself. It is set even when there turns out to be nothing to say, as the
    // answer would be the same the next time.
    if (told[index]) {
        return;
    }
    told[index] = true;
    const SettingSpec& spec = kSettingSpecs[index];
    const SettingKindSpec& kind = kindSpec(spec.kind);
    // At most one note per setting: the key code is looked at only if the range gave none. Kinds
    // that do not use such a value as written are left out here, as `values` then holds what
    // flintcache put in its place and whyFallback has told of the number in the file.
    if (kind.outside == OutsideRange::UsedAsWritten && !inRange(kind, values[index])) {
        section.findings.push_back(
            {Level::Note, filledIn(kind.outsideText, kindBlanks(spec, values[index]))});
    } else if (kind.namesKeys && assignedToNoKey(values[index])) {
        // Eight characters are enough: assignedToNoKey is true only for codes from 0x07 to 0xE8,
        // so the text is four characters and a NUL. For the same reason the cast never meets a
        // negative number.
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(values[index]));
        section.findings.push_back(
            {Level::Note, std::string(spec.name) + " = " + std::to_string(values[index]) + " (" +
                              code +
                              ") is a code that Microsoft's list of virtual-key codes gives to "
                              "no key: by our reading, no key sends it, so the hot-key cannot "
                              "fire. Pick one from the list "
                              "of key codes in the default file (" +
                              std::string(kSettingsExampleFile) + " in the zip)."});
    }
}

// Values that flintcache takes as they are, but that a player hardly means:
// each pair's note before the notes on its two settings, then the rest.
void secondLook(const std::array<std::int32_t, kSettingSpecs.size()>& values, Section& section) {
    std::array<bool, kSettingSpecs.size()> told{};
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        for (const SettingPair& pair : kSettingPairs) {
            // The members of a pair are positions in kSettingSpecs. With four settings and a
            // single pair of 0 and 2, the order is the pair's note, then the notes on 0 and 2,
            // then those on 1 and 3. The pair's two settings are looked at even when pairHolds is
            // false.
            const auto first = static_cast<std::size_t>(pair.first);
            const auto second = static_cast<std::size_t>(pair.second);
            if (first != i) {
                continue;
            }
            if (pairHolds(pair, values[first], values[second])) {
                section.findings.push_back(
                    {Level::Note,
                     filledIn(pair.note, {{"first", kSettingSpecs[first].name},
                                          {"second", kSettingSpecs[second].name},
                                          {"firstValue", std::to_string(values[first])},
                                          {"secondValue", std::to_string(values[second])}})});
            }
            kindNote(values, first, told, section);
            kindNote(values, second, told, section);
        }
        kindNote(values, i, told, section);
    }
}

// The sections flintcache reads, in the order of the settings.
std::vector<std::string> sectionNames() {
    std::vector<std::string> names;
    for (const SettingSpec& spec : kSettingSpecs) {
        // Several settings share a section, so a name is added only the first time it is met,
        // which keeps the table's order.
        if (std::find(names.begin(), names.end(), spec.section) == names.end()) {
            names.emplace_back(spec.section);
        }
    }
    return names;
}

// The settings' names under a section, or under any when it is empty.
std::vector<std::string> keyNamesIn(const std::string& section) {
    std::vector<std::string> names;
    for (const SettingSpec& spec : kSettingSpecs) {
        if (section.empty() || sameName(section, spec.section)) {
            names.emplace_back(spec.name);
        }
    }
    return names;
}

// What to do with a line flintcache passes over that is no near miss.
constexpr char kDeleteOrComment[] = " Delete it, or put a ; in front to make it a comment.";

// " Did you mean ...?", or `otherwise` when no name is near.
std::string didYouMean(const std::string& typed, const std::vector<std::string>& candidates,
                       bool asSection, const char* otherwise) {
    std::vector<std::string> near = nearNames(typed, candidates);
    // nearNames leaves out exact matches, so a name is never suggested in place of itself. Both
    // outcomes are appended straight to a finished sentence, which is why " Did you mean" and the
    // texts passed as `otherwise` begin with a blank.
    if (near.empty()) {
        return otherwise;
    }
    if (asSection) {
        // The brackets are put on after the comparison; earlier they would count as edits and push
        // near names out of reach.
        std::transform(near.begin(), near.end(), near.begin(), sectionShown);
    }
    const std::string options = listed(near, "or");
    return " Did you mean " + options + "?";
}

// The setting of that name, in any section: its index in the table.
std::size_t settingIndex(const std::string& key) {
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        if (sameName(key, kSettingSpecs[i].name)) {
            return i;
        }
    }
    // The table's size stands for "no such setting" and must not be used as an index.
    // isSettingName tests for it, and ignoredLines calls that before settingElsewhere, which
    // indexes the table without a further test.
    return kSettingSpecs.size();
}

bool isSettingName(const std::string& key) {
    return settingIndex(key) < kSettingSpecs.size();
}

// A setting's name in a section where flintcache does not read it, or above
// the first header. The first such line is the reason of the setting's
// fallback when it has no line of its own; every other one is told here.
void settingElsewhere(const SettingsInspection& inspection, std::size_t lineIndex,
                      const std::string& shownLine, Section& section) {
    const IniLine& line = inspection.text.lines[lineIndex];
    const std::size_t index = settingIndex(line.key);
    const SettingSpec& spec = kSettingSpecs[index];
    const SettingExplained& setting = inspection.settings[index];
    if (line.brokenHeader > 0 || std::find(setting.entries.begin(), setting.entries.end(),
                                           lineIndex) != setting.entries.end()) {
        return;  // told with its header, or under the setting
    }
    // Mirrors the order in whyFallback: the misplaced line is the reason only if the setting has
    // no entry and no line after a NUL byte, and then only the first one is. If the two fall out
    // of step, a line is told twice or not at all.
    const bool reason = setting.entries.empty() && setting.afterNul.empty() &&
                        !setting.elsewhere.empty() && setting.elsewhere.front() == lineIndex;
    if (reason) {
        return;
    }
    const std::string where = line.underSection ? ", is under " + sectionShown(line.section) +
                                                      ", but flintcache reads " + spec.name +
                                                      " only under " + sectionShown(spec.section)
                                                : ", is above the first section header, where "
                                                  "flintcache reads nothing";
    // Without an entry of its own the setting may still be wanted, so the advice is to move the
    // line. With one, moving it would give the setting two lines, so the advice is to delete it
    // and the line in force is named.
    const std::string takes =
        setting.entries.empty()
            ? ". Move it there, or delete it."
            : " and takes " + std::string(spec.name) + " from line " +
                  std::to_string(inspection.text.lines[setting.entries.back()].number) +
                  ". Delete it.";
    section.findings.push_back(
        {Level::Fix, shownLine + where + ", so it passes over this line" + takes});
}

// The array holds the three bytes and a terminating NUL, so its length is taken as sizeof less 1.
constexpr char kUtf8Signature[] = "\xEF\xBB\xBF";

// Sections, names and lines in the file that flintcache passes over.
void ignoredLines(const SettingsInspection& inspection, Section& section) {
    std::vector<std::string> readSections;
    for (const std::string& name : sectionNames()) {
        readSections.push_back(sectionShown(name));
    }
    // Names in lower case, as section names are told apart without regard to it: a second [Foo] or
    // a [FOO] that flintcache passes over adds no second finding.
    std::set<std::string> sectionsTold;
    for (std::size_t i = 0; i < inspection.text.lines.size(); ++i) {
        const IniLine& line = inspection.text.lines[i];
        const std::string shownLine =
            lineShown(line) + (line.continuedOn > 0
                                   ? ", with its name on line " + std::to_string(line.continuedOn)
                                   : "");
        // Two files pasted together: the second one's signature, which
        // most editors do not show, spoils the line it begins, unless only a
        // comment or nothing follows it.
        const std::size_t signature = line.text.find(kUtf8Signature);
        if (signature != std::string::npos && line.kind != IniLine::Kind::Blank &&
            line.kind != IniLine::Kind::Comment) {
            std::string rest = line.text;
            // `rest` is the line as it would be without the signature. It decides whether the
            // signature does harm: if only blanks or a comment remain, nothing is lost and a note
            // is enough. The message quotes it because the bytes themselves cannot be seen.
            rest.erase(signature, sizeof kUtf8Signature - 1);
            const std::size_t first = rest.find_first_not_of(" \t");
            const bool harmless =
                first == std::string::npos || rest[first] == ';' || rest[first] == '#';
            const bool begins = line.text.find_first_not_of(" \t") == signature;
            const std::string told = "line " + std::to_string(line.number) +
                                     (begins ? " begins with" : " holds") +
                                     " a UTF-8 signature (the bytes EF BB BF, which most editors "
                                     "do not show), as where two files were pasted together: "
                                     "flintcache takes it for text of the line, ";
            if (harmless) {
                section.findings.push_back(
                    {Level::Note, told + "but " +
                                      (first == std::string::npos ? "nothing else is on the line"
                                                                  : "a comment follows it") +
                                      ", so that changes nothing. Delete it if you want to."});
            } else if (begins) {
                section.findings.push_back(
                    {Level::Fix,
                     told + "so it passes over " + ::quoted(rest) + ". Delete the signature."});
            } else {
                // Within the line it spoils what follows it, the value of a
                // setting say, which is told there.
                section.findings.push_back(
                    {Level::Fix, told +
                                     "so the line does not say to flintcache what it seems to (" +
                                     ::quoted(rest) + "). Delete the signature."});
            }
            // One finding is enough for such a line. Its kind was settled with the signature in
            // the text, so the checks below would complain of what it caused and not of the cause.
            continue;
        }
        const std::string rest = afterBracket(line);
        // There is no `continue` here: a header's line can have text after its ] and name a
        // section that flintcache does not read, and both are told.
        if (!rest.empty()) {
            section.findings.push_back(
                {Level::Fix, shownLine +
                                 ": flintcache passes over what follows the ] on a section "
                                 "header's line (" +
                                 ::quoted(rest) + "). Put it on a line of its own."});
        }
        switch (line.kind) {
            case IniLine::Kind::Section:
                // insert runs only for a section that flintcache does not read, and its `second`
                // is true only the first time, so later headers of the same name stay quiet.
                if (!isSettingsSection(line.section) &&
                    sectionsTold.insert(lowerAscii(line.section)).second) {
                    section.findings.push_back(
                        {Level::Fix, shownLine + ": flintcache reads only " + listed(readSections) +
                                         ", so it passes over this section and what is under "
                                         "it." +
                                         didYouMean(line.section, sectionNames(), true,
                                                    " Delete them, or put a ; in front of each "
                                                    "of those lines.")});
                }
                break;
            case IniLine::Kind::Entry:
                // A setting's own name is told of under that setting, or
                // here where it is passed over; the entries of a section
                // flintcache passes over, with it.
                if (isSettingName(line.key)) {
                    settingElsewhere(inspection, i, shownLine, section);
                    break;
                }
                if (line.brokenHeader > 0) {
                    break;  // told with its header
                }
                // Above the first header there is no section to narrow the search, so the names of
                // all settings are candidates, by way of the empty string. Under a section that is
                // read, only the names belonging there are suggested, since another would be
                // passed over just as well. An entry under any other section adds nothing.
                if (!line.underSection) {
                    section.findings.push_back(
                        {Level::Fix,
                         shownLine +
                             ": it is above the first section header, where "
                             "flintcache reads nothing." +
                             didYouMean(line.key, keyNamesIn(""), false, kDeleteOrComment)});
                } else if (isSettingsSection(line.section)) {
                    section.findings.push_back(
                        {Level::Fix, shownLine + ": flintcache reads no " + quoted(line.key) +
                                         " under " + sectionShown(line.section) +
                                         ", so it passes over this line." +
                                         didYouMean(line.key, keyNamesIn(line.section), false,
                                                    kDeleteOrComment)});
                }
                break;
            case IniLine::Kind::NoEquals:
                section.findings.push_back(
                    {Level::Fix, shownLine + ": it has no =, so flintcache passes over it. A "
                                             "setting is written as Name = number."});
                break;
            case IniLine::Kind::NoName:
                section.findings.push_back(
                    {Level::Fix, shownLine +
                                     ": nothing comes before its =, so flintcache passes over it." +
                                     kDeleteOrComment});
                break;
            case IniLine::Kind::UnclosedSection:
                // A "[" alone took its name from a later line: ending that
                // line with ] would make a section of it.
                section.findings.push_back(
                    {Level::Fix, shownLine +
                                     ": a [ without ], so flintcache passes over it and every "
                                     "line below it up to the next section header. " +
                                     (line.continuedOn > 0
                                          ? "Delete the [, or write the section's name after it "
                                            "and end it with ]."
                                          : "End it with ].")});
                break;
            // Blank lines and comments lose nothing. A HeaderRest line belongs to the [ above it
            // and is told with that line, and text after its ] was handled before the switch.
            case IniLine::Kind::Blank:
            case IniLine::Kind::Comment:
            case IniLine::Kind::HeaderRest:
                break;
        }
    }
}

// A temporary name of the default file: kvr.flintcache.~00 to ~09.
bool isLeftoverName(const std::string& lowerName) {
    // The length leaves out the terminating NUL and the last digit, so the prefix is
    // "kvr.flintcache.~0" and one more character, a digit, must follow. rfind with position 0
    // tests the beginning alone. The name has to be in lower case already.
    const std::string prefix(kTemporaryFileName, sizeof kTemporaryFileName - 2);
    return lowerName.size() == prefix.size() + 1 && lowerName.rfind(prefix, 0) == 0 &&
           lowerName.back() >= '0' && lowerName.back() <= '9';
}

// Names a player may have given the file by mistake: Explorer hides a .txt
// that an editor added, and a second ".ini" looks like none.
bool isNearMissName(const std::string& lowerName) {
    const std::string stem(kSettingsFileName, sizeof kSettingsFileName - 1 - 4);  // no ".ini"
    // The first test takes any ending after the stem, a doubled or added one included; the last
    // one takes slips of up to two edits anywhere in the name. The stem's test is wide, so
    // checkFileName rules out the exact name, the zip's files and the leftovers before it relies
    // on this.
    return lowerName.rfind(stem, 0) == 0 || lowerName == "flintcache.ini" ||
           editDistance(lowerName, kSettingsFileName) <= 2;
}

// The temporary names taken in the folder: kvr.flintcache.~00 to ~09.
std::vector<std::string> leftoversIn(const fs::path& folder) {
    std::vector<std::string> leftovers;
    for (const fs::path& entry : entriesOf(folder)) {
        const std::string name = shown(entry.filename());
        if (isLeftoverName(lowerAscii(name))) {
            leftovers.push_back(name);
        }
    }
    return leftovers;
}

bool allTemporaryNamesTaken(const std::vector<std::string>& leftovers) {
    std::set<char> numbers;
    for (const std::string& name : leftovers) {
        // The last character tells the temporary names apart. A set is used because a file system
        // that minds letter case could hold two names that end in the same digit, and these must
        // not count as two of the names taken.
        numbers.insert(name.back());
    }
    return static_cast<int>(numbers.size()) == kTemporaryNames;
}

// Declared ahead for givesTheValuesInUse, which runs the same description on a copy.
void describeText(const SettingsInspection& inspection, const char* fine, Section& section);

// Whether a file, read as flintcache reads its settings file, gives every
// setting the value in `used` with no line marked FIX: then nothing set in
// it is lost, though flintcache does not read it.
bool givesTheValuesInUse(const fs::path& file,
                         const std::array<std::int32_t, kSettingSpecs.size()>& used) {
    const SettingsInspection copy = inspectSettings(file);
    if (copy.state != State::Read) {
        return false;
    }
    // The copy is described into a report that is thrown away, through the same functions as the
    // real file, so that whatever would be marked FIX there counts here too.
    Report asRead;
    Section& fileSection = asRead.section("file");
    describeText(copy, "", fileSection);
    tellSettings(copy, true, fileSection, asRead, "values");
    // Equal values alone do not prove that nothing is lost: a copy with two different numbers for
    // a setting may end on the value in use, yet its first line is passed over. That line is
    // marked FIX, so both tests are needed. Notes do not count.
    return asRead.count(Level::Fix) == 0 && valuesUsed(copy, true) == used;
}

// The rest of a line about a copy that flintcache does not read, while the
// path of the settings file is too long: nothing there is read.
std::string onceThePathFits(const std::string& what) {
    // Opens a parenthesis that the caller's text must close, which is why `what` begins with
    // "above): " or "below): ".
    return std::string(
               ". flintcache touches no file here, as the settings file's path would be "
               "too long (see ") +
           what;
}

// Files whose names are near the settings file's, and leftovers of a start
// cut short, unless the line about a missing file tells of them.
void checkFileName(const fs::path& folder, const fs::path& toldApart, bool leftoversTold,
                   const SettingsInspection& inspection, bool pathFits, Section& section) {
    for (const fs::path& entry : entriesOf(folder)) {
        const std::string name = shown(entry.filename());
        const std::string lowerName = lowerAscii(name);
        // A file given to the checker, and the zip's own files, are told
        // elsewhere.
        if ((!toldApart.empty() && sameFileName(entry, shown(toldApart.filename()))) ||
            lowerName == kSettingsFileName ||
            std::any_of(kZipFiles.begin(), kZipFiles.end(), [&entry](const ZipFile& zipFile) {
                return sameFileName(entry, std::string(zipFile.name));
            })) {
            continue;
        }
        // A folder is no settings file, whatever its name.
        if (isLeftoverName(lowerName) || !isNearMissName(lowerName) || !isFile(entry)) {
            continue;
        }
        // Beside the file flintcache takes its settings from, a copy keeps
        // nothing from running as set.
        if (takesSettingsFrom(inspection, pathFits)) {
            // The comparison's text has no end of its own; the colon and the advice are added
            // here. Only a copy that differs has anything worth moving into the file in force.
            const Comparison compared = comparedWithTheFileInForce(entry, inspection);
            section.findings.push_back(
                {Level::Note,
                 name + " is not read: flintcache takes its settings from " + kSettingsFileName +
                     ", which is here too. " + compared.text +
                     (compared.differs ? std::string(": move what you want of it into ") +
                                             kSettingsFileName + ", and delete it."
                                       : std::string(": delete it if you do not need it."))});
            continue;
        }
        const std::string renameIt = std::string("rename it to ") + kSettingsFileName +
                                     " (by our reading, Explorer hides endings such as .txt "
                                     "unless File name extensions is ticked under View, or View, "
                                     "Show)";
        const std::string rename = renameIt + ".";
        const std::string notRead =
            name + " is not read: flintcache reads only a file named exactly " + kSettingsFileName;
        // What flintcache uses without it is what it sets: nothing is lost.
        if (givesTheValuesInUse(entry, valuesUsed(inspection, pathFits))) {
            // With no settings file and a path that fits, the copy could still serve as the file,
            // so renaming it is offered too. In the other cases deleting it is all that is left to
            // suggest.
            section.findings.push_back(
                {Level::Note, notRead +
                                  ", but read instead it would give every setting the value "
                                  "flintcache uses, so nothing set in it is lost" +
                                  (inspection.state == State::Missing && pathFits
                                       ? ". If you mean to change settings in it, " + renameIt +
                                             "; else delete it."
                                       : std::string(": delete it if you do not need it."))});
            continue;
        }
        std::string what;
        // A path that is too long is handled as Missing whatever the folder holds, since
        // flintcache touches no file there.
        switch (pathFits ? inspection.state : State::Missing) {
            case State::Read:
                // Only a UTF-16 file gets this far in the Read state: any other one whose path
                // fits was dealt with above, as the file in force. It stays the player's own file,
                // so the advice is to move settings into it and not to replace it.
                what = ", which is here too. Move what you set in " + name +
                       " into it, and delete " + name + ".";
                break;
            case State::Unreadable:
                what =
                    ", which is here too but cannot be read (see above): once it can, move "
                    "what you set in " +
                    name + " into it, and delete " + name + ".";
                break;
            case State::Folder:
                what =
                    ", and a folder of that name is in its place (see above): remove the "
                    "folder, then " +
                    rename;
                break;
            case State::Missing:
                // substr(1) drops the small r so that the advice can begin a sentence with a
                // capital. With a path that is too long, the file's real state still decides the
                // rest: renaming works only if no file or folder has the name already.
                what = pathFits ? ". R" + rename.substr(1)
                                : onceThePathFits(
                                      "above): once the game is in a folder with a "
                                      "shorter path, ") +
                                      (inspection.state == State::Missing
                                           ? rename
                                           : "move what you set in " + name + " into " +
                                                 kSettingsFileName + ", and delete " + name + ".");
                break;
        }
        section.findings.push_back({Level::Fix, notRead + what});
    }
    const std::vector<std::string> leftovers = leftoversIn(folder);
    // `leftoversTold` is true when describeFile has blamed these files for the default file not
    // being written; a second line about them would only repeat it, with a milder mark.
    if (!leftovers.empty() && !leftoversTold) {
        const bool one = leftovers.size() == 1;
        section.findings.push_back(
            {Level::Note, listed(leftovers) +
                              (one ? " is left over, by our guess, from a start of flintcache cut "
                                     "short while it wrote the default file: delete it."
                                   : " are left over, by our guess, from starts of flintcache cut "
                                     "short while they wrote the default file: delete them.")});
    }
}

// Whether what follows the first NUL byte holds a line that flintcache would
// read, or tell as one it passes over: anything but blanks and comments.
bool missesLines(const SettingsText& text) {
    // Gives false when nothing follows the NUL byte. The kinds left out are the ones that hold no
    // setting and that ignoredLines passes over in silence, so the NUL byte then deserves a note
    // and not FIX.
    return std::any_of(text.afterNul.begin(), text.afterNul.end(), [](const IniLine& line) {
        return line.kind != IniLine::Kind::Blank && line.kind != IniLine::Kind::Comment;
    });
}

// A file that opens: whether its bytes are text flintcache reads to the end.
void describeText(const SettingsInspection& inspection, const char* fine, Section& section) {
    // UTF-16 has to be tested first: ASCII letters stored that way have a zero byte each, so the
    // tests for NUL bytes would otherwise give the wrong reason. An empty file comes after both
    // and is ok, since it is readable and merely sets nothing. Each case adds one finding, and
    // `fine` is used only by the two that are ok.
    if (inspection.text.utf16) {
        section.findings.push_back(
            {Level::Fix,
             "it is saved as UTF-16 (\"Unicode\"), in which flintcache finds no setting. Save "
             "it again as ANSI or UTF-8 (Notepad: File, Save as, Encoding)."});
    } else if (inspection.text.nulLine > 0 && missesLines(inspection.text)) {
        section.findings.push_back(
            {Level::Fix, "line " + std::to_string(inspection.text.nulLine) +
                             " holds a NUL byte, and flintcache reads nothing after it. Remove it "
                             "(an editor may show it as a blank or a box)."});
    } else if (inspection.text.nulLine > 0) {
        section.findings.push_back(
            {Level::Note, "line " + std::to_string(inspection.text.nulLine) +
                              " holds a NUL byte, where flintcache stops reading, but only "
                              "blanks, comments and NUL bytes follow it, so it misses nothing. "
                              "Remove it if you want to (an editor may show it as a blank or a "
                              "box)."});
    } else if (inspection.bytes.empty()) {
        section.findings.push_back(
            {Level::Ok,
             std::string(fine) + ", but it is empty: flintcache finds no setting in it"});
    } else {
        section.findings.push_back({Level::Ok, fine});
    }
}

std::size_t pathUnits(const fs::path& path) {
    return path.native().size();  // UTF-16 units on Windows
}

// The file itself, when its path fits: whether flintcache reads it, or
// writes it. True when the leftovers are told here.
bool describeFile(const SettingsInspection& inspection, const fs::path& folder,
                  const std::vector<std::string>& leftovers, Section& section) {
    // The result is true in one case only, when the leftovers are named as the reason that no
    // default file is written. checkFileName takes it to avoid a second line about them.
    switch (inspection.state) {
        case State::Missing:
            // The order of these tests matters: in a folder that takes no new files, deleting
            // leftovers would not help, so the rights come first. If neither stands in the way, a
            // missing file is ok, as flintcache writes it by itself.
            if (!folderTakesNewFiles(folder)) {
                section.findings.push_back(
                    {Level::Fix,
                     std::string("not there, and the checker, run with your rights, may not "
                                 "add a file to this folder, nor may the game unless it runs "
                                 "with more, so flintcache writes none and uses the built-in "
                                 "values below. Copy ") +
                         std::string(kSettingsExampleFile) + " from the zip here as " +
                         kSettingsFileName + "."});
            } else if (allTemporaryNamesTaken(leftovers)) {
                std::string last = kTemporaryFileName;
                // Works out the last temporary name from the first by its final digit: with ten
                // names, '0' + 10 - 1 is '9' and the name ends in ~09. This holds for up to ten
                // names, which differ in one digit.
                last.back() = static_cast<char>('0' + kTemporaryNames - 1);
                section.findings.push_back(
                    {Level::Fix, "not there, and all " + std::to_string(kTemporaryNames) +
                                     " names that flintcache first writes it under, " +
                                     kTemporaryFileName + " to " + last +
                                     ", are taken, by our guess by what starts of flintcache cut "
                                     "short left behind, so it writes none and uses the built-in "
                                     "values below. Delete them."});
                return true;
            } else {
                section.findings.push_back(
                    {Level::Ok,
                     "not there yet: flintcache writes the default file at its next "
                     "start, and uses the built-in values below"});
            }
            break;
        case State::Folder:
            section.findings.push_back(
                {Level::Fix, std::string(kSettingsFileName) +
                                 " here is a folder, not a file: flintcache uses the built-in "
                                 "values. Remove or rename the folder."});
            break;
        case State::Unreadable:
            section.findings.push_back(
                {Level::Fix,
                 "it is there but cannot be read (another program keeps it open, or "
                 "this user may not read it): flintcache leaves it alone and uses "
                 "the built-in values. Close the program that holds it, or check "
                 "the file's permissions."});
            break;
        case State::Read:
            describeText(inspection, "it is there, and flintcache can read it", section);
            break;
    }
    return false;
}

}  // namespace

// The order sets what the player reads: first the path, then the file, then similar names, then
// the values. The texts that say "see above" or "values below" depend on it.
void checkSettings(const fs::path& folder, const fs::path& toldApart, Report& report) {
    const fs::path file = folder / kSettingsFileName;
    Section& fileSection = report.section("Settings file: " + shown(file));
    const SettingsInspection inspection = inspectSettings(file);
    // Appending an empty name adds the separator if the folder has none, so it is counted. The
    // messages then add the file's name without its terminating NUL: a folder of 20 units counts
    // as 21 plus the name.
    const std::size_t folderLength = pathUnits(folder / "");
    const std::size_t longest = kMaxPath - 1;
    const bool fits = settingsPathFits(folderLength);
    if (fits) {
        fileSection.findings.push_back(
            {Level::Ok, "its path is " +
                            std::to_string(folderLength + sizeof kSettingsFileName - 1) +
                            " characters long, within the " + std::to_string(longest) +
                            " that flintcache can use"});
    } else {
        fileSection.findings.push_back(
            {Level::Fix, "its path would be " +
                             std::to_string(folderLength + sizeof kSettingsFileName - 1) +
                             " characters long, more than the " + std::to_string(longest) +
                             " that flintcache can use: it touches no file there and uses the "
                             "built-in values. Move the game to a folder with a shorter path."});
    }
    const std::vector<std::string> leftovers = leftoversIn(folder);
    // Beyond the longest path, the line about the path says it all.
    const bool leftoversTold = fits && describeFile(inspection, folder, leftovers, fileSection);
    checkFileName(folder, toldApart, leftoversTold, inspection, fits, fileSection);
    tellSettings(inspection, fits, fileSection, report, settingsHeading());
}

// `notRead` holds the caller's reasons why flintcache does not read this file, each of them a line
// marked FIX. The file is then described as if it were in force, with `pathFits` given as true, so
// that the player still learns what it would do.
void checkGivenFile(const fs::path& file, const std::vector<std::string>& notRead, Report& report) {
    Section& fileSection = report.section("Settings file: " + shown(file));
    for (const std::string& why : notRead) {
        fileSection.findings.push_back({Level::Fix, why});
    }
    const SettingsInspection inspection = inspectSettings(file);
    if (inspection.state == State::Read) {
        describeText(inspection, "the checker can read it", fileSection);
    } else {
        // Every state other than Read ends here. tellSettings then lists the built-in values and
        // refers back to the line about the file for the reason.
        fileSection.findings.push_back(
            {Level::Fix,
             "it cannot be read (another program keeps it open, or this user may not "
             "read it), so the checker cannot tell what it holds. Close the program "
             "that holds it, or check the file's permissions."});
    }
    tellSettings(inspection, true, fileSection, report,
                 settingsHeading() + " as " + shown(file.filename()) + " gives them");
}

void tellSettings(const SettingsInspection& inspection, bool pathFits, Section& fileSection,
                  Report& report, const std::string& heading) {
    // Lines are told one by one only when the file is read. Otherwise the one finding about the
    // file covers them all, and a list of lines passed over would hide it.
    const bool fileRead = takesSettingsFrom(inspection, pathFits);
    if (fileRead) {
        ignoredLines(inspection, fileSection);
    }
    // Everything meant for `fileSection` has been written by now, here and in the callers, so
    // nothing uses that reference after another section has been asked for.
    Section& values = report.section(heading);
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        describeSetting(inspection, fileRead, pathFits, i, values);
    }
    // Looks at the values in use, built-in ones included, so it runs whether or not the file was
    // read.
    secondLook(valuesUsed(inspection, pathFits), values);
}

Finding editedExample(const fs::path& game, const fs::path& example) {
    const std::string name = shown(example.filename());
    const bool fits = settingsPathFits(pathUnits(game / ""));
    const SettingsInspection inspection = inspectSettings(game / kSettingsFileName);
    const std::string changed = name + " is not as the zip has it, ";
    // Beside the file flintcache takes its settings from, what was changed
    // here keeps nothing from running as set.
    if (takesSettingsFrom(inspection, fits)) {
        // The comparison comes first because an edited example beside a working file cannot keep
        // flintcache from running as set, so it gets a note whether or not it differs. Only the
        // advice to move something depends on `differs`.
        const Comparison compared = comparedWithTheFileInForce(example, inspection);
        return {Level::Note,
                changed + "and flintcache never reads it: it takes its settings from " +
                    kSettingsFileName + ", which is here too. " + compared.text +
                    (compared.differs
                         ? std::string(": move what you want of it into ") + kSettingsFileName + "."
                         : std::string("."))};
    }
    // Not the same question as whether the example was edited: a changed comment, or a setting
    // changed to the number already in use, leaves the values alone and gets a note.
    if (givesTheValuesInUse(example, valuesUsed(inspection, fits))) {
        return {Level::Note, changed +
                                 "but flintcache never reads it; read instead, it would give every "
                                 "setting the value flintcache uses, so what you changed in it "
                                 "changes nothing."};
    }
    const std::string copyIt = "copy " + name + " as " + kSettingsFileName;
    std::string what;
    // The same choice as in checkFileName, where a path that is too long counts as Missing. The
    // texts say "below" and not "above", so this finding has to stand before the settings file's
    // section.
    switch (fits ? inspection.state : State::Missing) {
        case State::Missing:
            what = fits ? ". C" + copyIt.substr(1)
                        : onceThePathFits(
                              "below): once the game is in a folder with a shorter "
                              "path, ") +
                              copyIt;
            // Added to both wordings for Missing, so neither of them ends with a full stop.
            what += std::string(", or move your changes into ") + kSettingsFileName + ".";
            break;
        case State::Read:  // saved as UTF-16: the player's own file, not to be overwritten
            what = ", which is here too (see below): move your changes into it.";
            break;
        case State::Unreadable:
            what =
                ", which is here too but cannot be read (see below): once it can, move your "
                "changes into it.";
            break;
        case State::Folder:
            what =
                ", and a folder of that name is in its place (see below): remove the folder, "
                "then " +
                copyIt + ".";
            break;
    }
    return {Level::Fix,
            changed + "but flintcache never reads it: it reads only " + kSettingsFileName + what};
}

Comparison comparedWithTheFileInForce(const fs::path& copy, const SettingsInspection& inForce) {
    const std::string name = shown(copy.filename());
    const SettingsInspection other = inspectSettings(copy);
    if (other.state != State::Read) {
        // `differs` is false here although nothing was compared, so the callers do not advise
        // moving settings out of a file that could not be read.
        return {"The checker cannot read " + name + " to compare the two", false};
    }
    const auto given = valuesUsed(other, true);
    // `inForce` must be the file flintcache takes its settings from. Both callers test that with
    // takesSettingsFrom before they call, which is why the path counts as fitting.
    const auto used = valuesUsed(inForce, true);
    std::vector<std::string> there;
    std::vector<std::string> here;
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        if (given[i] != used[i]) {
            // The two lists grow together, so the settings come in the same order in both halves
            // of the sentence. If the copy gives 5 where the file in force gives 7, `there` gets
            // the setting with 5 and `here` the same one with 7. Settings that agree are in
            // neither, and an empty list means no difference at all.
            there.push_back(withKeyName(kSettingSpecs[i], given[i]));
            here.push_back(withKeyName(kSettingSpecs[i], used[i]));
        }
    }
    if (there.empty()) {
        return {"Read instead, " + name + " would give every setting the value " +
                    kSettingsFileName + " gives",
                false};
    }
    return {"Read instead, " + name + " would give " + listed(there) + ", where " +
                kSettingsFileName + " gives " + listed(here),
            true};
}

std::string settingsHeading() {
    return "The " + countWord(kSettingSpecs.size()) + " settings";
}

}  // namespace checker
