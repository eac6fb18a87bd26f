#include "settings/settings_explained.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What the library makes of one line on its own. Its syntax has no
// continuations, quotes or multi-line values, so a line parses alone as it
// does within the file; the two constructs that reach past their line, a
// "[" alone and a "[" without "]", parseLines handles.
IniLine parseLine(const std::string& text, int number) {
    IniLine line;
    line.number = number;
    line.text = text;
    // The library reads something only from a "[" with a "]" after it, or a
    // name before an "=": every other line it passes over, as told below, so
    // those need not be parsed at all (most of a file, often).
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        line.kind = IniLine::Kind::Blank;
        return line;
    }
    const char lead = text[first];
    if (lead == ';' || lead == '#') {
        line.kind = IniLine::Kind::Comment;
        return line;
    }
    if (lead == '[' && text.find(']', first) == std::string::npos) {
        line.kind = IniLine::Kind::UnclosedSection;
        return line;
    }
    if (lead != '[' && (lead == '=' || text.find('=', first) == std::string::npos)) {
        line.kind = lead == '=' ? IniLine::Kind::NoName : IniLine::Kind::NoEquals;
        return line;
    }
    // The library skips a UTF-8 signature only at the start of the file,
    // where readSettingsText has taken it off: a line break in front keeps
    // one on any line, and changes nothing else.
    const std::string data = "\n" + text;
    IniDocument ini;
    ini.LoadData(data.data(), data.size());
    IniDocument::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& section : sections) {
        IniDocument::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        if (!keys.empty()) {
            line.kind = IniLine::Kind::Entry;
            line.key = keys.front().pItem;
            line.value = ini.GetValue(section.pItem, keys.front().pItem, "");
            return line;
        }
        line.kind = IniLine::Kind::Section;
        line.section = section.pItem;
        return line;
    }
    // Not reached: blank lines and comments were classed above, by the same
    // first character the library looks at, and of what is left it takes a
    // section from every "[" with a "]" after it and a key from every name
    // before an "=". Should it take nothing, the line is one it passes over.
    line.kind = lead == '[' ? IniLine::Kind::UnclosedSection : IniLine::Kind::NoName;
    return line;
}

// Where an entry stands: the section it is under, if any.
struct Context {
    std::string section;
    bool underSection = false;
    int brokenHeader = 0;
};

// The texts of the lines, split where the library ends a line.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        texts.push_back(bytes.substr(start, end - start));
        if (end == bytes.size()) {
            return texts;
        }
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// Lines of `bytes` from line `number` on; each entry learns its section.
std::vector<IniLine> parseLines(const std::string& bytes, int number, Context& context) {
    const std::vector<std::string> texts = splitLines(bytes);
    std::vector<IniLine> lines;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        lines.push_back(parseLine(texts[i], number + static_cast<int>(i)));
        // The one construct that spans lines: after a "[" the library skips
        // blanks and line ends alike, so a "[" alone on its line takes its
        // name from the next line that is not blank, and that line is the
        // header's.
        if (lines.back().kind != IniLine::Kind::UnclosedSection ||
            !trimmed(trimmed(lines.back().text).substr(1)).empty()) {
            continue;
        }
        std::size_t next = i + 1;
        while (next < texts.size() && trimmed(texts[next]).empty()) {
            ++next;
        }
        if (next == texts.size()) {
            continue;
        }
        const IniLine header = parseLine("[" + trimmed(texts[next]), 0);
        lines.back().kind = header.kind;
        lines.back().section = header.section;
        lines.back().continuedOn = number + static_cast<int>(next);
        for (std::size_t blank = i + 1; blank < next; ++blank) {
            lines.push_back(parseLine(texts[blank], number + static_cast<int>(blank)));
        }
        IniLine rest;
        rest.number = number + static_cast<int>(next);
        rest.kind = IniLine::Kind::HeaderRest;
        rest.text = texts[next];
        lines.push_back(std::move(rest));
        i = next;
    }
    // Each entry learns the section it is under.
    for (IniLine& line : lines) {
        if (line.kind == IniLine::Kind::Section) {
            context = {line.section, true, 0};
        } else if (line.kind == IniLine::Kind::UnclosedSection) {
            context = {trimmed(trimmed(line.text).substr(1)), true, line.number};
        } else if (line.kind == IniLine::Kind::Entry) {
            line.section = context.section;
            line.underSection = context.underSection;
            line.brokenHeader = context.brokenHeader;
        }
    }
    return lines;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What the text after a number is: `after` follows the digits of `value`.
NumberText::After afterKind(const std::string& value, bool hex, const std::string& after) {
    using After = NumberText::After;
    if ((value[0] == '-' || value[0] == '+') && value.size() >= 3 && value[1] == '0' &&
        (value[2] == 'x' || value[2] == 'X')) {
        return After::SignBeforeHex;
    }
    const std::size_t first = after.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return After::Other;  // blanks alone are trimmed off by the library: never here
    }
    if (after[first] == ';' || after[first] == '#') {
        return After::Comment;
    }
    // A hexadecimal number's digits take up e and the letters before it.
    if (!hex && (after[0] == 'e' || after[0] == 'E')) {
        const std::size_t digits = after.size() > 1 && (after[1] == '+' || after[1] == '-') ? 2 : 1;
        if (after.size() > digits &&
            std::all_of(after.begin() + static_cast<std::ptrdiff_t>(digits), after.end(),
                        isDigit)) {
            return After::Exponent;
        }
    }
    // Each group a separator, the first one's, and three digits.
    bool grouped =
        !hex && after.size() % 4 == 0 && (after[0] == ',' || after[0] == '\'' || after[0] == '_');
    for (std::size_t at = 0; grouped && at < after.size(); at += 4) {
        grouped = after[at] == after[0] && isDigit(after[at + 1]) && isDigit(after[at + 2]) &&
                  isDigit(after[at + 3]);
    }
    if (grouped) {
        return After::Grouping;
    }
    const char c = after[first];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return After::Letters;
    }
    return After::Other;
}

// UTF-16 without a byte-order mark: text in the Latin script has a NUL byte
// in every second byte, the first character's included, so the library
// reads one byte at most. Three in four of the first characters decide.
bool utf16WithoutMark(const std::string& bytes) {
    const std::size_t characters = std::min<std::size_t>(bytes.size() / 2, 64);
    for (const std::size_t nul : {std::size_t{0}, std::size_t{1}}) {  // big or little end first
        std::size_t alike = 0;
        for (std::size_t i = 0; i < characters; ++i) {
            if (bytes[2 * i + nul] == '\0' && bytes[2 * i + 1 - nul] != '\0') {
                ++alike;
            }
        }
        if (characters > 0 && bytes[nul] == '\0' && bytes[1 - nul] != '\0' &&
            alike * 4 >= characters * 3) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool sameName(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}

SettingsText readSettingsText(const std::string& bytes) {
    SettingsText text;
    text.utf16 = bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0 ||
                 utf16WithoutMark(bytes);
    // The library skips a UTF-8 signature before it reads the first line,
    // so the first line is classified without it.
    const std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    const std::size_t nul = bytes.find('\0', start);
    Context context;
    text.lines =
        parseLines(bytes.substr(start, nul == std::string::npos ? nul : nul - start), 1, context);
    if (nul != std::string::npos) {
        text.nulLine = text.lines.back().number;
        // Further NUL bytes are dropped, so that what follows the first can
        // be told, as a line, to the player.
        std::string rest = bytes.substr(nul + 1);
        rest.erase(std::remove(rest.begin(), rest.end(), '\0'), rest.end());
        text.afterNul = parseLines(rest, text.nulLine, context);
    }
    return text;
}

NumberText describeNumber(const std::string& value) {
    NumberText number;
    using Problem = NumberText::Problem;
    if (value.empty()) {
        number.problem = Problem::Empty;
        return number;
    }
    if (value.size() > kLongestValue) {
        number.problem = Problem::TooLong;
        return number;
    }
    const bool hex = value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    if (hex && value.size() == 2) {
        number.problem = Problem::HexPrefixAlone;
        return number;
    }
    // The library's own conversion, strtol, in 64 bits: where it stops does
    // not depend on the width.
    const char* start = value.c_str() + (hex ? 2 : 0);
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(start, &end, hex ? 16 : 10);
    number.clamped = errno == ERANGE || parsed > std::numeric_limits<std::int32_t>::max() ||
                     parsed < std::numeric_limits<std::int32_t>::min();
    if (end == start) {
        const bool quoted =
            value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
        number.problem =
            quoted && describeNumber(value.substr(1, value.size() - 2)).problem == Problem::None
                ? Problem::Quoted
                : Problem::NoNumber;
        number.clamped = false;
    } else if (*end != '\0') {
        number.problem = *end == '.' ? Problem::DecimalPoint : Problem::TextAfter;
        number.after = end;
        number.clamped = false;
        if (number.problem == Problem::TextAfter) {
            number.afterKind = afterKind(value, hex, number.after);
        }
    }
    return number;
}

std::optional<SettingSpec> settingNamed(const std::string& section, const std::string& key) {
    for (const SettingSpec& spec : kSettingSpecs) {
        if (sameName(section, spec.section) && sameName(key, spec.name)) {
            return spec;
        }
    }
    return std::nullopt;
}

bool isSettingsSection(const std::string& section) {
    return std::any_of(
        kSettingSpecs.begin(), kSettingSpecs.end(),
        [&section](const SettingSpec& spec) { return sameName(section, spec.section); });
}

SettingExplained explainSetting(const IniDocument& ini, const SettingsText& text,
                                const SettingSpec& spec, std::int32_t fallback) {
    SettingExplained explained;
    explained.read = readSetting(ini, spec, fallback);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const IniLine& line = text.lines[i];
        if (line.kind == IniLine::Kind::Section && sameName(line.section, spec.section)) {
            explained.sectionFound = true;
        }
        if (line.kind != IniLine::Kind::Entry || !sameName(line.key, spec.name)) {
            continue;
        }
        if (line.underSection && line.brokenHeader == 0 && sameName(line.section, spec.section)) {
            explained.entries.push_back(i);
        } else {
            explained.elsewhere.push_back(i);
        }
    }
    for (std::size_t i = 0; i < text.afterNul.size(); ++i) {
        const IniLine& line = text.afterNul[i];
        if (line.kind == IniLine::Kind::Entry && sameName(line.key, spec.name)) {
            explained.afterNul.push_back(i);
        }
    }
    if (!explained.entries.empty()) {
        explained.number = describeNumber(text.lines[explained.entries.back()].value);
    }
    return explained;
}
