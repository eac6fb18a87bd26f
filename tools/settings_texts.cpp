#include "tools/settings_texts.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "checker/key_names.h"
#include "checker/text.h"
#include "settings/settings_table.h"
#include "text/wording.h"

namespace texts {
namespace {

std::string code(const char* name) {
    return "`" + std::string(name) + "`";
}

std::string builtInShown(const SettingSpec& spec) {
    std::string text = std::to_string(spec.builtIn);
    if (kindSpec(spec.kind).namesKeys) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(spec.builtIn));
        text += std::string(" (") + hex + ", " + checker::keyName(spec.builtIn) + ")";
    }
    return text;
}

// "below 0", "outside 1 to 254".
std::string outsideShown(const SettingKindSpec& kind) {
    if (kind.highest == std::numeric_limits<std::int32_t>::max()) {
        return "below " + std::to_string(kind.lowest);
    }
    return "outside " + std::to_string(kind.lowest) + " to " + std::to_string(kind.highest);
}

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

std::string bullet(const std::string& text) {
    constexpr std::size_t kWidth = 76;
    std::string out;
    std::string line = "-";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        if (line.size() + 1 + word.size() > kWidth && line.size() > 2) {
            out += line + "\n";
            line = " ";
        }
        line += " " + word;
        at = end + 1;
    }
    return out + line + "\n";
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

std::string withoutANumber() {
    std::string cases =
        "a file saved as UTF-16 or empty, a line it passes over, a value that "
        "is no number";
    for (const SettingKindSpec& kind : kSettingKinds) {
        if (kindUsed(kind) && kind.outside == OutsideRange::TakesFallback) {
            cases += ", " + std::string(kind.what) + " " + outsideShown(kind);
        }
    }
    std::vector<std::string> parts;
    const std::vector<std::string> builtIn = namesFallingBackTo(Fallback::BuiltIn);
    if (!builtIn.empty()) {
        parts.push_back(checker::listed(builtIn) +
                        (builtIn.size() == 1 ? " takes its" : " take their") + " built-in value" +
                        (builtIn.size() == 1 ? "" : "s"));
    }
    const std::vector<std::string> held = namesFallingBackTo(Fallback::Held);
    if (!held.empty()) {
        parts.push_back(
            checker::listed(held) +
            (held.size() == 1 ? " keeps the value it holds" : " keep the values they hold") +
            ": the built-in " + (held.size() == 1 ? "one" : "ones") +
            " at the game's start, what was read before at a script restart");
    }
    return bullet(
        "**Without a number.** Where the file flintcache reads gives a setting no "
        "number (" +
        cases + "), " + checker::listed(parts, "and") + ".");
}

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
    if (!outside.empty()) {
        asWritten.push_back(checker::listed(outside, "or") + " is used as written");
    }
    return bullet("**No checks.** " + checker::listed(asWritten) + ".");
}

}  // namespace texts
