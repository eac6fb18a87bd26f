// Any bytes as the settings file, read twice: by the plug-in's loadSettings
// and by the checker. The checker must report the four values the plug-in
// takes, and its reasons must agree with the library: a setting comes from
// the file exactly when its last entry in its section holds a number, that
// entry is the one the library reads, and a clamped number sits at a bound
// of the 32-bit range. Its report must stay one finding per line, with no
// control character from the file in it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "checker/checks.h"
#include "checker/report.h"
#include "checker/settings_inspection.h"
#include "fuzz/game_folder.h"
#include "settings/settings.h"

namespace {

[[noreturn]] void fail(const char* what, const char* name) {
    std::fprintf(stderr, "settings differential fuzzer: %s: %s\n", name, what);
    std::abort();
}

void require(bool condition, const char* what, const char* name = "") {
    if (!condition) {
        fail(what, name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useGameFolder("differential");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeSettingsFile(bytes);
    const std::string& file = fuzz::settingsFile();

    const auto values = settingValues();
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        *values[i] = kSettingSpecs[i].builtIn;
    }
    loadSettings();

    const checker::SettingsInspection inspection = checker::inspectSettings(file);
    require(inspection.state == checker::SettingsInspection::State::Read, "not read");
    require(inspection.bytes == bytes, "the checker read other bytes");
    IniDocument ini;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    require(in != nullptr, "cannot read the settings file");
    loadDocument(in, ini);
    std::fclose(in);

    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        const SettingSpec& spec = kSettingSpecs[i];
        const SettingExplained& setting = inspection.settings[i];
        require(setting.read.value == *values[i], "the checker's value is not the plug-in's",
                spec.name);
        const char* libraryValue = ini.GetValue(spec.section, spec.name, nullptr);
        require(setting.entries.empty() == (libraryValue == nullptr),
                "the checker found an entry the library did not, or missed one", spec.name);
        if (libraryValue != nullptr) {
            require(inspection.text.lines[setting.entries.back()].value == libraryValue,
                    "the last entry is not the one the library reads", spec.name);
        }
        require(
            setting.read.fromFile ==
                (!setting.entries.empty() && setting.number.problem == NumberText::Problem::None),
            "the reason disagrees with the library on whether the value is the file's", spec.name);
        require(!setting.number.clamped ||
                    setting.read.value == std::numeric_limits<std::int32_t>::max() ||
                    setting.read.value == std::numeric_limits<std::int32_t>::min(),
                "a clamped number is not at a bound", spec.name);
    }

    const std::string report = checker::printed(checker::checkInstall(file));
    for (const char c : report) {
        require(static_cast<unsigned char>(c) >= 0x20 || c == '\n',
                "a control character reached the report");
    }
    return 0;
}
