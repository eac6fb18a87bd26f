#include "settings/default_file.h"

#include <cstring>

#include "settings/key_code_reference.h"
#include "settings/settings.h"

namespace {

using platform::PathChar;

constexpr auto kTemporaryName = platform::pathText(kTemporaryFileName);

// Creates a temporary file beside the settings file; one left behind by a
// start that was cut short is passed over. Null when the folder will not
// take a new file, or all the temporary names are taken.
std::FILE* createTemporaryFile(PathChar (&path)[kMaxPath], std::size_t folderLength) {
    auto name = kTemporaryName;
    for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
        name[name.size() - 2] = static_cast<PathChar>('0' + attempt);
        std::memcpy(path + folderLength, name.data(), name.size() * sizeof(PathChar));
        if (std::FILE* file = platform::createNewFile(path)) {
            return file;
        }
        if (!platform::pathExists(path)) {
            return nullptr;  // no write access here, or no space
        }
    }
    return nullptr;
}

}  // namespace

void fillDefaultDocument(IniDocument& ini, const SettingValues& values) {
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        ini.SetLongValue(kSettingSpecs[i].section, kSettingSpecs[i].name, values[i]);
    }
    ini.SetValue(keyCodeListSection(), kKeyCodeReferenceName, kKeyCodeReference);
}

// Whatever fails, the temporary file goes again.
void writeDefaultFile(const PathChar (&settingsPath)[kMaxPath], std::size_t folderLength) {
    IniDocument ini;
    SettingValues held{};
    const auto values = settingValues();
    for (std::size_t i = 0; i < held.size(); ++i) {
        held[i] = *values[i];
    }
    fillDefaultDocument(ini, held);

    PathChar temporary[kMaxPath] = {};
    std::memcpy(temporary, settingsPath, folderLength * sizeof(PathChar));
    std::FILE* file = createTemporaryFile(temporary, folderLength);
    if (file == nullptr) {
        return;  // a folder the game may not write to: the built-in values stay
    }
    CrLfWriter writer([file](const char* piece) { std::fputs(piece, file); });
    ini.Save(writer);
    const bool written = std::ferror(file) == 0;
    const bool finished = platform::finishFile(file);
    if (!written || !finished || !platform::moveWithoutReplacing(temporary, settingsPath)) {
        platform::removeFile(temporary);
    }
}
