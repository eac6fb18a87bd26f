#include "settings/settings.h"

#include <cstring>

#include "platform/platform.h"
#include "settings/default_file.h"

namespace {

using platform::PathChar;

constexpr auto kFileName = platform::pathText(kSettingsFileName);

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
    return settingsPathFits(folderLength);
}

void readFile(std::FILE* file) {
    IniDocument ini;
    loadDocument(file, ini);
    applySettings(ini);
}

}  // namespace

void applySettings(const IniDocument& ini) {
    const auto values = settingValues();
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        *values[i] =
            readSetting(ini, kSettingSpecs[i], fallbackOf(kSettingSpecs[i], *values[i])).value;
    }
}

void loadSettings() {
    PathChar path[kMaxPath] = {};
    std::size_t folderLength = 0;
    if (!gameFolder(path, folderLength)) {
        return;
    }
    std::memcpy(path + folderLength, kFileName.data(), kFileName.size() * sizeof(PathChar));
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
