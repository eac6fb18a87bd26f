#include "settings/settings.h"

#include <cstdio>
#include <cstring>
#include <limits>

#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include "platform/platform.h"
#include "settings/key_code_reference.h"

namespace {

constexpr std::uint32_t kMaxPath = 260;

// Builds the settings path beside the executable. False when the path is
// missing, truncated, has no separator or leaves no room for the file name:
// then no file is touched at all.
bool settingsPath(char (&path)[kMaxPath]) {
    const std::uint32_t length = platform::executablePath(path, kMaxPath);
    if (length == 0 || length >= kMaxPath) {
        return false;
    }
    const char* separator = std::strrchr(path, platform::kPathSeparator);
    if (separator == nullptr) {
        return false;
    }
    const std::size_t directoryLength = static_cast<std::size_t>(separator - path) + 1;
    const std::size_t nameLength = std::strlen(kSettingsFileName);
    if (directoryLength + nameLength + 1 > kMaxPath) {
        return false;
    }
    std::memcpy(path + directoryLength, kSettingsFileName, nameLength + 1);
    return true;
}

// SimpleIni ends its own lines with the platform's newline, which is a lone
// LF outside Windows. The file's lines end in CR LF everywhere, while the LF
// bytes inside values (the key-code reference) stay single: only the
// library's separate newline writes are turned into CR LF.
class CrLfFileWriter : public CSimpleIniA::OutputWriter {
  public:
    explicit CrLfFileWriter(std::FILE* file) : file_(file) {}
    void Write(const char* text) override {
        std::fputs(std::strcmp(text, SI_NEWLINE_A) == 0 ? "\r\n" : text, file_);
    }

  private:
    std::FILE* file_;
};

void writeDefaultFile(const char* path) {
    CSimpleIniA ini;
    ini.SetLongValue("Settings", "AmmoMin", AmmoMin);
    ini.SetLongValue("Settings", "AmmoMax", AmmoMax);
    ini.SetLongValue("Keyboard", "DropKey1", DropKey1);
    ini.SetLongValue("Keyboard", "DropKey2", DropKey2);
    ini.SetValue("Keyboard", kKeyCodeReferenceName, kKeyCodeReference);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return;  // a read-only folder: the built-in values stay
    }
    CrLfFileWriter writer(file);
    ini.Save(writer);
    std::fclose(file);
}

// long is 64 bits on Linux and 32 on Windows; clamping makes both builds
// read the same numbers.
std::int32_t readNumber(const CSimpleIniA& ini, const char* section, const char* name,
                        std::int32_t fallback) {
    const long value = ini.GetLongValue(section, name, fallback);
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

void readFile(std::FILE* file) {
    CSimpleIniA ini;
    ini.LoadFile(file);
    AmmoMin = readNumber(ini, "Settings", "AmmoMin", 10);
    AmmoMax = readNumber(ini, "Settings", "AmmoMax", 30);
    DropKey1 = readNumber(ini, "Keyboard", "DropKey1", DropKey1);
    DropKey2 = readNumber(ini, "Keyboard", "DropKey2", DropKey2);
}

}  // namespace

void loadSettings() {
    char path[kMaxPath] = {};
    if (!settingsPath(path)) {
        return;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file != nullptr) {
        readFile(file);
        std::fclose(file);
        return;
    }
    // A file that exists but will not open (locked, no permission) is the
    // player's: keep the built-in values rather than overwrite it.
    if (!platform::pathExists(path)) {
        writeDefaultFile(path);
    }
}
