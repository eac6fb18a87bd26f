#include "checker/settings_inspection.h"

#include <cstdio>
#include <system_error>

#include "platform/platform.h"

namespace checker {

SettingsInspection inspectSettings(const std::filesystem::path& file) {
    SettingsInspection inspection;
    IniDocument ini;
    std::error_code error;
    // A folder of that name does not open on Windows; on Linux it would.
    if (std::filesystem::is_directory(file, error)) {
        inspection.state = SettingsInspection::State::Folder;
    } else if (std::FILE* opened = platform::openForReading(file.c_str())) {
        inspection.state = SettingsInspection::State::Read;
        loadDocument(opened, ini);
        std::rewind(opened);
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, opened)) > 0) {
            inspection.bytes.append(buffer, read);
        }
        std::fclose(opened);
        inspection.text = readSettingsText(inspection.bytes);
    } else if (platform::pathExists(file.c_str())) {
        inspection.state = SettingsInspection::State::Unreadable;
    }
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        inspection.settings[i] =
            explainSetting(ini, inspection.text, kSettingSpecs[i], kSettingSpecs[i].builtIn);
    }
    return inspection;
}

}  // namespace checker
