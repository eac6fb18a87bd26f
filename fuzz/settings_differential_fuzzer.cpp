// Any bytes as a settings file's, read twice as the two programs read them
// once they have them: by the plug-in's applySettings and by the checker's
// inspection. The checker must report the values the plug-in
// takes, and its reasons must agree with the library: a setting comes from
// the file exactly when its last entry in its section holds a number, that
// entry is the one the library reads, and a clamped number sits at a bound
// of the 32-bit range. Its report must stay one finding per line, with no
// control character from the file in it. That both read the file on disk as
// these bytes is the unit test
// FuzzInputs.SettingsReadTheSameFromDiskAndLeaveTheFileAlone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "checker/checks.h"
#include "checker/report.h"
#include "checker/settings_inspection.h"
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);

    holdSettings(builtInValues());
    IniDocument ini;
    ini.LoadData(bytes.data(), bytes.size());
    applySettings(ini);
    const SettingValues values = heldSettings();

    const checker::SettingsInspection inspection = checker::inspectSettingsText(std::move(bytes));
    require(inspection.state == checker::SettingsInspection::State::Read, "not read");

    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        const SettingSpec& spec = kSettingSpecs[i];
        const SettingExplained& setting = inspection.settings[i];
        require(setting.read.value == values[i], "the checker's value is not the plug-in's",
                spec.name);
        const char* libraryValue = ini.GetValue(spec.section, spec.name, nullptr);
        require(setting.entries.empty() == (libraryValue == nullptr),
                "the checker found an entry the library did not, or missed one", spec.name);
        if (libraryValue != nullptr) {
            require(inspection.text.lines[setting.entries.back()].value == libraryValue,
                    "the last entry is not the one the library reads", spec.name);
        }
        const bool numberInFile =
            !setting.entries.empty() && setting.number.problem == NumberText::Problem::None;
        require(setting.read.fromFile == (numberInFile && !setting.read.outside),
                "the reason disagrees with the library on whether the value is the file's",
                spec.name);
        const SettingKindSpec& kind = kindSpec(spec.kind);
        require(
            !setting.read.outside || (numberInFile && kind.outside == OutsideRange::TakesFallback &&
                                      !inRange(kind, setting.read.written)),
            "a number refused as outside its range that its kind takes", spec.name);
        require(!setting.number.clamped ||
                    setting.read.value == std::numeric_limits<std::int32_t>::max() ||
                    setting.read.value == std::numeric_limits<std::int32_t>::min(),
                "a clamped number is not at a bound", spec.name);
    }

    checker::Report report;
    checker::Section& fileSection = report.section("Settings file: fuzz.ini");
    checker::tellSettings(inspection, /*pathFits*/ true, fileSection, report,
                          checker::settingsHeading());
    for (const char c : checker::printed(report)) {
        require(static_cast<unsigned char>(c) >= 0x20 || c == '\n',
                "a control character reached the report");
    }
    return 0;
}
