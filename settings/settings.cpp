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

using platform::PathChar;

// MAX_PATH, counted in the platform's path characters (UTF-16 units on
// Windows).
constexpr std::uint32_t kMaxPath = 260;
constexpr auto kFileName = platform::pathText(kSettingsFileName);
// The default file is written under a name of the same length first, so
// every path that fits the settings file fits its temporary file too.
constexpr auto kTemporaryName = platform::pathText("kvr.flintcache.~00");
constexpr int kTemporaryNames = 10;
static_assert(kTemporaryName.size() == kFileName.size());

// The folder of the executable, with its trailing separator, in `path`.
// False when the path is missing, truncated, has no separator or leaves no
// room for the file name: then no file is touched at all.
bool gameFolder(PathChar (&path)[kMaxPath], std::size_t& folderLength) {
    const std::uint32_t length = platform::executablePath(path, kMaxPath);
    if (length == 0 || length >= kMaxPath) {
        return false;
    }
    const PathChar* separator = nullptr;
    for (const PathChar* c = path; *c != 0; ++c) {
        if (*c == platform::kPathSeparator) {
            separator = c;
        }
    }
    if (separator == nullptr) {
        return false;
    }
    folderLength = static_cast<std::size_t>(separator - path) + 1;
    return folderLength + kFileName.size() <= kMaxPath;  // the name's size counts its zero
}

void setFileName(PathChar (&path)[kMaxPath], std::size_t folderLength,
                 const std::array<PathChar, kFileName.size()>& name) {
    std::memcpy(path + folderLength, name.data(), name.size() * sizeof(PathChar));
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

// Creates a temporary file beside the settings file; one left behind by a
// start that was cut short is passed over. Null when the folder will not
// take a new file.
std::FILE* createTemporaryFile(PathChar (&path)[kMaxPath], std::size_t folderLength) {
    auto name = kTemporaryName;
    for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
        name[name.size() - 2] = static_cast<PathChar>('0' + attempt);
        setFileName(path, folderLength, name);
        if (std::FILE* file = platform::createNewFile(path)) {
            return file;
        }
        if (!platform::pathExists(path)) {
            return nullptr;  // no write access here, or no space
        }
    }
    return nullptr;
}

// The default file appears whole or not at all: it is written under a
// temporary name and moved into place, never over a file that appeared
// meanwhile. Whatever fails, the temporary file goes again.
void writeDefaultFile(const PathChar (&settingsPath)[kMaxPath], std::size_t folderLength) {
    CSimpleIniA ini;
    ini.SetLongValue("Settings", "AmmoMin", AmmoMin);
    ini.SetLongValue("Settings", "AmmoMax", AmmoMax);
    ini.SetLongValue("Keyboard", "DropKey1", DropKey1);
    ini.SetLongValue("Keyboard", "DropKey2", DropKey2);
    ini.SetValue("Keyboard", kKeyCodeReferenceName, kKeyCodeReference);

    PathChar temporary[kMaxPath] = {};
    std::memcpy(temporary, settingsPath, folderLength * sizeof(PathChar));
    std::FILE* file = createTemporaryFile(temporary, folderLength);
    if (file == nullptr) {
        return;  // a folder the game may not write to: the built-in values stay
    }
    CrLfFileWriter writer(file);
    ini.Save(writer);
    const bool written = std::ferror(file) == 0;
    const bool finished = platform::finishFile(file);
    if (!written || !finished || !platform::moveWithoutReplacing(temporary, settingsPath)) {
        platform::removeFile(temporary);
    }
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
    PathChar path[kMaxPath] = {};
    std::size_t folderLength = 0;
    if (!gameFolder(path, folderLength)) {
        return;
    }
    setFileName(path, folderLength, kFileName);
    std::FILE* file = platform::openForReading(path);
    if (file != nullptr) {
        readFile(file);
        std::fclose(file);
        return;
    }
    // A file that exists but will not open (locked, no permission) is the
    // player's: keep the built-in values rather than overwrite it.
    if (!platform::pathExists(path)) {
        writeDefaultFile(path, folderLength);
    }
}
