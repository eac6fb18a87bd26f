// Writes arbitrary bytes as the settings file, runs the real loadSettings and
// checks the outcome: every setting is its default or a number that some
// line of the file states for that name under the reader's number rules, and
// the file is left byte for byte as it was.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/game_folder.h"
#include "settings/settings.h"

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The number rules: decimal with a sign, or 0x and hexadecimal; nothing may
// follow; at most 63 characters; clamped to 32 bits.
std::optional<std::int32_t> number(const std::string& value) {
    if (value.empty() || value.size() > 63) {
        return std::nullopt;
    }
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

// Every value that any line of the file gives the name, in any section. The
// reader takes the text up to the first NUL byte.
std::set<std::int32_t> statedValues(const std::string& contents, const char* name) {
    const std::string bytes = contents.substr(0, contents.find('\0'));
    std::set<std::int32_t> values;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string line = bytes.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && sameName(trimmed(line.substr(0, equals)), name)) {
            if (const auto value = number(trimmed(line.substr(equals + 1)))) {
                values.insert(*value);
            }
        }
        start = end + 1;
    }
    return values;
}

void checkSetting(std::int32_t actual, std::int32_t fallback, const std::string& bytes,
                  const char* name) {
    if (actual == fallback) {
        return;
    }
    const std::set<std::int32_t> stated = statedValues(bytes, name);
    if (stated.count(actual) == 0) {
        std::fprintf(stderr, "%s = %d is neither its default %d nor a value the file states\n",
                     name, actual, fallback);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useGameFolder("fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeSettingsFile(bytes);

    AmmoMin = 10;
    AmmoMax = 30;
    DropKey1 = 164;
    DropKey2 = 88;
    loadSettings();

    checkSetting(AmmoMin, 10, bytes, "AmmoMin");
    checkSetting(AmmoMax, 30, bytes, "AmmoMax");
    checkSetting(DropKey1, 164, bytes, "DropKey1");
    checkSetting(DropKey2, 88, bytes, "DropKey2");

    std::FILE* in = std::fopen(fuzz::settingsFile().c_str(), "rb");
    fuzz::require(in != nullptr, "the settings file is gone");
    std::string after(bytes.size() + 1, '\0');
    const std::size_t read = std::fread(after.data(), 1, after.size(), in);
    std::fclose(in);
    after.resize(read);
    fuzz::require(after == bytes, "the settings file changed");
    return 0;
}
