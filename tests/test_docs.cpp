// What the readmes say that the code must bear out: the listed weapons by
// name, the rule texts both readmes share, and the settings lines the
// player's readme shows, read by the real loadSettings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "tests/settings_folder.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Docs, ReadmeListsTheListedWeaponsByName) {
    const std::string readme = fileText(FLINTCACHE_README);
    ASSERT_FALSE(readme.empty());
    for (const ListedWeapon& weapon : kListedWeapons) {
        if (weapon.name.empty()) {
            EXPECT_NE(readme.find("0xCFF731A2"), std::string::npos);
        } else {
            EXPECT_NE(readme.find("`" + std::string(weapon.name) + "`"), std::string::npos)
                << weapon.name;
        }
    }
}

// The player's README.txt is made from these fragments; README.md must carry
// each word for word, so that the two readmes say the same.
TEST(Docs, BothReadmesCarryTheSameRules) {
    const std::string readme = fileText(FLINTCACHE_README);
    const std::string template_ = fileText(FLINTCACHE_PACKAGING "/README.txt.in");
    for (const char* fragment : {"rules.md", "settings.md", "troubleshooting.md"}) {
        const std::string text = fileText(fs::path(FLINTCACHE_PACKAGING) / fragment);
        ASSERT_FALSE(text.empty()) << fragment;
        EXPECT_NE(readme.find(text), std::string::npos)
            << "README.md does not carry packaging/" << fragment << " word for word";
    }
    for (const char* placeholder : {"@RULES@", "@SETTINGS_RULES@", "@TROUBLESHOOTING@"}) {
        EXPECT_NE(template_.find(placeholder), std::string::npos) << placeholder;
    }
}

// Every settings line the player's readme shows, written into a settings
// file and read by the plug-in, gives the value the line states.
TEST(Docs, PlayersReadmeShowsSettingsLinesThatReadAsTheyState) {
    const std::string template_ = fileText(FLINTCACHE_PACKAGING "/README.txt.in");
    const std::size_t start = template_.find("\n[Settings]\n");
    ASSERT_NE(start, std::string::npos);
    std::istringstream lines(template_.substr(start + 1));
    std::string file;
    std::map<std::string, std::int32_t> stated;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find(" = ");
        if (!line.empty() && line[0] != '[' && line[0] != ';' && equals == std::string::npos) {
            break;  // the settings block ends with the first line of prose
        }
        if (equals != std::string::npos) {
            stated[line.substr(0, equals)] =
                static_cast<std::int32_t>(std::strtol(line.c_str() + equals + 3, nullptr, 0));
        }
        file += line + "\r\n";
    }
    ASSERT_EQ(stated.size(), kSettingSpecs.size()) << file;

    const flintcache_test::SettingsFolder folder(file);
    platform::setOverrides(folder.overrides());
    const auto values = settingValues();
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        *values[i] = std::numeric_limits<std::int32_t>::min();  // neither built in nor stated
    }
    loadSettings();
    platform::setOverrides({});
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        ASSERT_EQ(stated.count(kSettingSpecs[i].name), 1U) << kSettingSpecs[i].name;
        EXPECT_EQ(*values[i], stated[kSettingSpecs[i].name]) << kSettingSpecs[i].name;
    }
}

}  // namespace
