#include "settings/settings_file.h"

#include <limits>

void loadDocument(std::FILE* file, IniDocument& ini) {
    ini.LoadFile(file);
}

SettingRead readSetting(const IniDocument& ini, const SettingSpec& spec, std::int32_t fallback) {
    // The library answers its default for anything that is no number; two
    // different defaults tell that case apart from a number equal to one.
    const long value = ini.GetLongValue(spec.section, spec.name, 0);
    if (value != ini.GetLongValue(spec.section, spec.name, 1)) {
        return {fallback, false};
    }
    // long is 64 bits on Linux and 32 on Windows; clamping makes both builds
    // read the same numbers.
    const std::int32_t number = value > std::numeric_limits<std::int32_t>::max()
                                    ? std::numeric_limits<std::int32_t>::max()
                                : value < std::numeric_limits<std::int32_t>::min()
                                    ? std::numeric_limits<std::int32_t>::min()
                                    : static_cast<std::int32_t>(value);
    const SettingKindSpec& kind = kindSpec(spec.kind);
    if (kind.outside == OutsideRange::TakesFallback && !inRange(kind, number)) {
        return {fallback, false, true, number};
    }
    return {number, true};
}
