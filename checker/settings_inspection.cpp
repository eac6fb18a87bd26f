#include "checker/settings_inspection.h"

#include <system_error>

#include "platform/platform.h"

namespace checker {

namespace {

// A file flintcache does not read: every setting at its built-in value.
SettingsInspection inspectedWithout(SettingsInspection::State state) {
    SettingsInspection inspection;
    inspection.state = state;
    const IniDocument empty;
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        inspection.settings[i] =
            explainSetting(empty, inspection.text, kSettingSpecs[i], kSettingSpecs[i].builtIn);
    }
    return inspection;
}

}  // namespace

std::string bytesAsTheLibraryReads(std::FILE* file) {
    // The library's own steps: the size from the end of the file, then that
    // many bytes from its start. A device answers a size of 0, so nothing is
    // read from it.
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return "";
    }
    const long size = std::ftell(file);
    if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return "";
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return "";
    }
    return bytes;
}

SettingsInspection inspectSettingsText(std::string bytes) {
    SettingsInspection inspection;
    inspection.state = SettingsInspection::State::Read;
    inspection.bytes = std::move(bytes);
    IniDocument ini;
    ini.LoadData(inspection.bytes.data(), inspection.bytes.size());
    inspection.text = readSettingsText(inspection.bytes);
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        inspection.settings[i] =
            explainSetting(ini, inspection.text, kSettingSpecs[i], kSettingSpecs[i].builtIn);
    }
    return inspection;
}

SettingsInspection inspectSettings(const std::filesystem::path& file) {
    std::error_code error;
    // A folder of that name does not open for reading: tell it as what it is.
    if (std::filesystem::is_directory(file, error)) {
        return inspectedWithout(SettingsInspection::State::Folder);
    }
    if (std::FILE* opened = platform::openForReading(file.c_str())) {
        std::string bytes = bytesAsTheLibraryReads(opened);
        std::fclose(opened);
        return inspectSettingsText(std::move(bytes));
    }
    return inspectedWithout(platform::pathExists(file.c_str())
                                ? SettingsInspection::State::Unreadable
                                : SettingsInspection::State::Missing);
}

}  // namespace checker
