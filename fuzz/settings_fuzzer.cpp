// Gives arbitrary bytes to the plug-in's reading of the settings file as the
// library's LoadFile does once it has read them, and checks the outcome:
// every setting is its fallback or a number that some line of the file states
// for that name under the reader's number rules. That loadSettings reads the
// file on disk as these bytes, and leaves it unchanged, is the unit test
// FuzzInputs.SettingsReadTheSameFromDiskAndLeaveTheFileAlone, over every
// input of the corpus and the regressions.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameName(std::string_view a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
               };
               return lower(x) == lower(y);
           });
}

// The number rules: decimal with a sign, or 0x and hexadecimal; nothing may
// follow; at most 63 characters; clamped to 32 bits.
std::optional<std::int32_t> number(std::string_view text) {
    if (text.empty() || text.size() > 63) {
        return std::nullopt;
    }
    const std::string value(text);
    const bool hex = value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    if (hex && value.size() == 2) {
        return std::nullopt;
    }
    const char* start = value.c_str() + (hex ? 2 : 0);
    char* end = nullptr;
    const long long parsed = std::strtoll(start, &end, hex ? 16 : 10);
    if (*end != '\0') {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::clamp<long long>(parsed, INT32_MIN, INT32_MAX));
}

// Whether any line of the file gives the name this value, in any section.
// The reader takes the text up to the first NUL byte.
bool stated(std::string_view contents, const char* name, std::int32_t value) {
    const std::string_view bytes = contents.substr(0, contents.find('\0'));
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && sameName(trimmed(line.substr(0, equals)), name) &&
            number(trimmed(line.substr(equals + 1))) == value) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    holdSettings(builtInValues());
    IniDocument ini;
    ini.LoadData(bytes.data(), bytes.size());
    applySettings(ini);
    const SettingValues read = heldSettings();

    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        const SettingSpec& spec = kSettingSpecs[i];
        const std::int32_t actual = read[i];
        if (actual != fallbackOf(spec, spec.builtIn) && !stated(bytes, spec.name, actual)) {
            std::fprintf(stderr, "%s = %d is neither its fallback %d nor a value the file states\n",
                         spec.name, actual, fallbackOf(spec, spec.builtIn));
            std::abort();
        }
    }
    return 0;
}
