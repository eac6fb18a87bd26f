/*
 * Builds pieces of Markdown as strings from the tables of settings, weapons and zip files and from
 * the default file's text. The public functions return whole lines, keep nothing between calls and
 * write no file. Prose goes through bullet or paragraph, which fold it; table rows and the block
 * of code are joined line by line, because a fold would break them. Kinds of settings are divided
 * by what a number outside their range does: valuesInEachCase names those that take the fallback,
 * noChecks those used as written.
 */
#include "tools/settings_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <vector>

#include "checker/key_names.h"
#include "checker/text.h"
#include "checker/zip_files.h"
#include "peds/weapon_list.h"
#include "settings/default_file.h"
#include "settings/settings_table.h"
#include "text/wording.h"

namespace texts {
namespace {

std::string code(const char* name) {
    return "`" + std::string(name) + "`";
}

std::string builtInShown(const SettingSpec& spec) {
    std::string text = std::to_string(spec.builtIn);
    // A kind that names keys shows its number in three forms: 45 becomes "45 (0x2D, " and then the
    // key's name.
    if (kindSpec(spec.kind).namesKeys) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(spec.builtIn));
        text += std::string(" (") + hex + ", " + checker::keyName(spec.builtIn) + ")";
    }
    return text;
}

// "below 0", "outside 1 to 254".
std::string outsideShown(const SettingKindSpec& kind) {
    // The largest 32-bit number as the highest value means no upper limit, so only the lower one
    // is worth telling.
    if (kind.highest == std::numeric_limits<std::int32_t>::max()) {
        return "below " + std::to_string(kind.lowest);
    }
    return "outside " + std::to_string(kind.lowest) + " to " + std::to_string(kind.highest);
}

// Lets the callers leave out a kind that no setting has, so the texts tell no rule without a
// setting to apply it to.
bool kindUsed(const SettingKindSpec& kind) {
    for (const SettingSpec& spec : kSettingSpecs) {
        if (spec.kind == kind.kind) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> namesFallingBackTo(Fallback fallback) {
    std::vector<std::string> names;
    for (const SettingSpec& spec : kSettingSpecs) {
        if (spec.fallback == fallback) {
            names.push_back(code(spec.name));
        }
    }
    return names;
}

}  // namespace

// Folds greedily at single spaces. The width leaves out the line break: a line of 70 characters
// takes a word of 5 (70 + 1 + 5 = 76), but a word of 6 starts the next line.
std::string bullet(const std::string& text) {
    constexpr std::size_t kWidth = 76;
    std::string out;
    std::string line = "-";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        // A line holding only its mark or indent is never folded, so a word too long for the width
        // gets a line to itself, not an empty line before it.
        if (line.size() + 1 + word.size() > kWidth && line.size() > 2) {
            out += line + "\n";
            line = " ";
        }
        line += " " + word;
        at = end + 1;
    }
    return out + line + "\n";
}

// Takes the first two characters off each of bullet's lines, "- " on the first and two spaces on
// the others, so a paragraph folds at 74 columns.
std::string paragraph(const std::string& text) {
    const std::string item = bullet(text);
    std::string out;
    std::size_t at = 0;
    while (at < item.size()) {
        const std::size_t end = item.find('\n', at);
        out += item.substr(at + 2, end - at - 2) + "\n";
        at = end + 1;
    }
    return out;
}

std::string settingsTable() {
    std::string list;
    for (const SettingSpec& spec : kSettingSpecs) {
        list += bullet(code(spec.name) + " in " +
                       code(("[" + std::string(spec.section) + "]").c_str()) + ", built in as " +
                       builtInShown(spec) + ": " + spec.description + " (" +
                       kindSpec(spec.kind).what + ").");
    }
    return list;
}

std::string defaultSettingsLines() {
    std::string lines;
    for (const char c : defaultFileText()) {
        if (c != '\r') {
            lines += c;
        }
    }
    const std::size_t list = lines.find("\n;");
    // The + 1 keeps the line break before the first line that begins with a semicolon. The loop
    // below needs that break to step past the last line kept.
    lines.resize(list == std::string::npos ? lines.size() : list + 1);
    // Its blank lines left out: the lines a player writes, close together.
    std::string shown;
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find('\n', at);
        // A blank line has its break right at its start, so end equals at and nothing is added.
        if (end > at) {
            shown += lines.substr(at, end - at + 1);
        }
        at = end + 1;
    }
    return "```ini\n" + shown + "```\n";
}

// The table has one column for each fallback that at least one setting uses, headed by those
// settings' names. The sentence below it then grows by one clause for each used kind whose numbers
// outside the range take the fallback.
std::string valuesInEachCase() {
    struct Column {
        Fallback fallback;
        std::vector<std::string> names;
    };
    std::vector<Column> columns;
    for (const Fallback fallback : {Fallback::BuiltIn, Fallback::Held}) {
        std::vector<std::string> names = namesFallingBackTo(fallback);
        if (!names.empty()) {
            columns.push_back({fallback, std::move(names)});
        }
    }
    // Asks cell for the text of each column, so every row has as many cells as the header: with
    // two columns, "| Case | a | b |".
    const auto row = [&columns](const std::string& what, auto cell) {
        std::string line = "| " + what + " |";
        for (const Column& column : columns) {
            line += " " + cell(column) + " |";
        }
        return line + "\n";
    };
    const auto held = [](const Column&) { return std::string("the values in use"); };
    std::string table =
        row("Case", [](const Column& column) { return checker::listed(column.names); });
    // One rule for the "Case" column, then one for each fallback; Markdown needs as many here as
    // the header has cells.
    table += "|---|";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        table += "---|";
    }
    table += "\n";
    table += row("No settings file", [](const Column&) {
        return std::string("the values in use, written into a new default file");
    });
    table += row("A settings file that gives the setting a number",
                 [](const Column&) { return std::string("that number"); });
    table += row("A settings file that gives the setting no number", [](const Column& column) {
        return std::string(column.fallback == Fallback::BuiltIn ? "the built-in values"
                                                                : "the values in use");
    });
    table += row("A settings file flintcache cannot read", held);

    std::string cases =
        "A file gives a setting no number when it has no line for it in its "
        "section, when it is saved as UTF-16 or is empty, when flintcache "
        "passes over the setting's line, or when the value is no number";
    // The sentence has no full stop yet, so each clause can begin with ", or"; the stop is added
    // at the return.
    for (const SettingKindSpec& kind : kSettingKinds) {
        if (kindUsed(kind) && kind.outside == OutsideRange::TakesFallback) {
            cases += ", or " + std::string(kind.what) + " " + outsideShown(kind);
        }
    }
    return table + "\n" + paragraph(cases + ".");
}

std::string listedWeapons() {
    std::string names;
    for (std::size_t i = 0; i < kListedWeapons.size(); ++i) {
        const ListedWeapon& weapon = kListedWeapons[i];
        char hash[16];
        // Padded to eight digits, so a hash with leading zeros keeps them: 0x1A2B is shown as
        // 0x00001A2B.
        std::snprintf(hash, sizeof hash, "0x%08X", static_cast<unsigned>(weapon.hash));
        names += weapon.name.empty() ? "one whose name is not public (`" + std::string(hash) + "`)"
                                     : "`" + std::string(weapon.name) + "`";
        names += i + 1 == kListedWeapons.size() ? "." : ", ";
    }
    return "## The " + std::to_string(kListedWeapons.size()) + " listed weapons\n\n" +
           paragraph(
               "Mostly story characters' personal and unique weapons, by their game "
               "names:") +
           "\n" + paragraph(names);
}

std::string zipFiles() {
    std::string table = "| File | What |\n|---|---|\n";
    for (const checker::ZipFile& file : checker::kZipFiles) {
        table += "| `" + std::string(file.name) + "` | " + std::string(file.what) + " |\n";
    }
    return table;
}

// Joins two sources into one sentence: the meaning of each pair of settings, with the names filled
// in for "first" and "second", and one clause for all used kinds whose numbers outside the range
// are kept.
std::string noChecks() {
    std::vector<std::string> asWritten;
    for (const SettingPair& pair : kSettingPairs) {
        asWritten.push_back(
            filledIn(pair.meaning, {{"first", code(settingSpec(pair.first).name)},
                                    {"second", code(settingSpec(pair.second).name)}}));
    }
    std::vector<std::string> outside;
    for (const SettingKindSpec& kind : kSettingKinds) {
        if (kindUsed(kind) && kind.outside == OutsideRange::UsedAsWritten) {
            outside.push_back(std::string(kind.what) + " " + outsideShown(kind));
        }
    }
    // Without such a kind the clause would have no subject, so it is left out.
    if (!outside.empty()) {
        asWritten.push_back(checker::listed(outside, "or") + " is used as written");
    }
    std::string text = checker::listed(asWritten) + ".";
    // The parts begin in lower case because they may stand anywhere in the list; only the joined
    // sentence gets a capital. The full stop ensures there is a first character, and the cast
    // keeps toupper from getting a negative value.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return paragraph(text);
}

}  // namespace texts
