// Settings files as the tests make them and expect them, shared by the unit
// tests and the end-to-end drivers so that both hold the plug-in and the
// checker to the same expectations.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "settings/settings_table.h"

namespace testhost {

// A settings file as Notepad saves it as "Unicode": UTF-16 with its
// byte-order mark, which flintcache reads as giving nothing.
inline std::string notepadUnicode(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// `text` with comment lines after it up to at least `size` bytes: a large
// file whose settings are all in its first lines.
inline std::string paddedWithComments(std::string text, std::size_t size) {
    const std::string line = "; " + std::string(76, '-') + "\r\n";
    text.reserve(size + line.size());
    while (text.size() < size) {
        text += line;
    }
    return text;
}

// The number of the first line of `text` that reads `wanted`, counted from 1
// where a line ends at LF, CR or CR LF, as the checker counts; 0 when no
// line does. Tests take the lines of the default file from it, so that a
// setting added to the file moves them without breaking a test.
inline int lineNumberOf(std::string_view text, std::string_view wanted) {
    int number = 1;
    for (std::size_t start = 0; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (text.substr(start, end - start) == wanted) {
            return number;
        }
        if (end == text.size()) {
            break;
        }
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return 0;
}

// What the second start's folder gives the settings.
enum class Takes {
    FileNumbers,  // the second file's numbers
    Fallbacks,    // no number: each setting its fallback
    Held,         // the file is not read, or there is none: what the first start read
};

// The values after the restart, from those of the first start and of the
// second start's file.
inline SettingValues afterRestart(Takes takes, const SettingValues& first,
                                  const SettingValues& second) {
    if (takes == Takes::FileNumbers) {
        return second;
    }
    SettingValues values = first;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (takes == Takes::Fallbacks && kSettingSpecs[i].fallback == Fallback::BuiltIn) {
            values[i] = kSettingSpecs[i].builtIn;
        }
    }
    return values;
}

// The shipped default file with these values in place of the built-in ones;
// each setting without its line there is added to `wrong`.
inline std::string defaultFileWith(std::string text, const SettingValues& values,
                                   std::string& wrong) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string line = "\r\n" + std::string(kSettingSpecs[i].name) + " = ";
        const std::size_t at = text.find(line + std::to_string(kSettingSpecs[i].builtIn) + "\r\n");
        if (at == std::string::npos) {
            wrong += "the shipped default file has no line for " +
                     std::string(kSettingSpecs[i].name) + "\n";
            continue;
        }
        const std::size_t end = text.find("\r\n", at + line.size());
        text.replace(at + line.size(), end - at - line.size(), std::to_string(values[i]));
    }
    return text;
}

}  // namespace testhost
