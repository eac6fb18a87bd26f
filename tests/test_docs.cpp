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

#include "checker/zip_files.h"
#include "facts/facts.h"
#include "host/natives.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "tests/settings_folder.h"
#include "tests/text_files.h"

namespace {

namespace fs = std::filesystem;
using flintcache_test::readBytes;
using flintcache_test::singleSpaced;

TEST(Docs, ReadmeListsTheListedWeaponsByName) {
    const std::string readme = readBytes(FLINTCACHE_README);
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
    const std::string readme = readBytes(FLINTCACHE_README);
    const std::string template_ = readBytes(FLINTCACHE_PACKAGING "/README.txt.in");
    for (const char* fragment : {"rules.md", "settings.md", "troubleshooting.md", "checker.md"}) {
        const std::string text = readBytes(fs::path(FLINTCACHE_PACKAGING) / fragment);
        ASSERT_FALSE(text.empty()) << fragment;
        EXPECT_NE(readme.find(text), std::string::npos)
            << "README.md does not carry packaging/" << fragment << " word for word";
    }
    for (const char* placeholder :
         {"@RULES@", "@SETTINGS_RULES@", "@TROUBLESHOOTING@", "@CHECKER@"}) {
        EXPECT_NE(template_.find(placeholder), std::string::npos) << placeholder;
    }
}

// The rules name what the community has named: the attach points the drops
// reach and the config flag flintcache sets.
TEST(Docs, RulesNameAttachPointsAndTheFlagAsTheCommunityDoes) {
    const std::string rules = singleSpaced(readBytes(FLINTCACHE_PACKAGING "/rules.md"));
    for (std::int32_t point = 0; point < kAttachPointCount; ++point) {
        const facts::AttachPoint* known = facts::attachPoint(point);
        ASSERT_NE(known, nullptr) << point;
        EXPECT_NE(rules.find("`" + std::string(known->shortName()) + "`"), std::string::npos)
            << known->name;
    }
    EXPECT_NE(rules.find("attach points 0 to " + std::to_string(kAttachPointCount - 1)),
              std::string::npos);
    const facts::PedConfigFlag* flag = facts::pedConfigFlag(PCF_DisableReloadMultiplier);
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(rules.find("flag " + std::to_string(flag->index) +
                         ", which it sets on every armed "
                         "ped: the community names it `" +
                         std::string(flag->name) + "`"),
              std::string::npos);
}

// The players' table of the zip's files is the zip's own list, row by row:
// each name and what it is, in the zip's order.
TEST(Docs, ReadmeListsTheZipsFilesAsTheirTableDoes) {
    const std::string readme = readBytes(FLINTCACHE_README);
    std::string table = "| File | What |\n|---|---|\n";
    for (const checker::ZipFile& file : checker::kZipFiles) {
        table += "| `" + std::string(file.name) + "` | " + std::string(file.what) + " |\n";
    }
    EXPECT_NE(readme.find(table), std::string::npos) << "README.md does not carry\n" << table;
}

// The player's readme shows the settings lines the default file begins with,
// every line before its list of key codes, as cmake/PlayerReadme.cmake takes
// them. Each setting has its line there, and each line, read by the
// plug-in, gives the value it states.
TEST(Docs, PlayersReadmeShowsSettingsLinesThatReadAsTheyState) {
    EXPECT_NE(readBytes(FLINTCACHE_PACKAGING "/README.txt.in").find("\n@DEFAULT_SETTINGS_LINES@\n"),
              std::string::npos);
    const std::string defaultFile = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    const std::size_t list = defaultFile.find("\r\n;");
    ASSERT_NE(list, std::string::npos) << "the default file has no list of key codes";
    const std::string file = defaultFile.substr(0, list + 2);
    std::istringstream lines(file);
    std::map<std::string, std::int32_t> stated;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find(" = ");
        if (equals != std::string::npos) {
            stated[line.substr(0, equals)] =
                static_cast<std::int32_t>(std::strtol(line.c_str() + equals + 3, nullptr, 0));
        }
    }
    const flintcache_test::SettingsFolder folder(file);
    platform::setOverrides(folder.overrides());
    const auto values = settingValues();
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        *values[i] = std::numeric_limits<std::int32_t>::min();  // neither built in nor stated
    }
    loadSettings();
    platform::setOverrides({});
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        ASSERT_EQ(stated.count(kSettingSpecs[i].name), 1U)
            << "the default file's settings lines do not set " << kSettingSpecs[i].name;
        EXPECT_EQ(*values[i], stated[kSettingSpecs[i].name]) << kSettingSpecs[i].name;
    }
    EXPECT_EQ(stated.size(), kSettingSpecs.size());
}

// A setting is something a player does: the rules say what it changes, and
// the changelog when it came.
TEST(Docs, TheRulesAndTheChangelogNameEverySetting) {
    const std::string rules = readBytes(FLINTCACHE_PACKAGING "/rules.md");
    const std::string changelog = readBytes(FLINTCACHE_SOURCE "/CHANGELOG.md");
    ASSERT_FALSE(rules.empty());
    ASSERT_FALSE(changelog.empty());
    for (const SettingSpec& spec : kSettingSpecs) {
        EXPECT_NE(rules.find("`" + std::string(spec.name) + "`"), std::string::npos)
            << "packaging/rules.md does not say what " << spec.name << " changes";
        EXPECT_NE(changelog.find(spec.name), std::string::npos)
            << "CHANGELOG.md does not tell of " << spec.name;
    }
}

// The ped ledger's entry is the size the README's performance notes give: a
// field that pads it out to 16 bytes is then a decision, the README's too.
TEST(Docs, ALedgerEntryIsTheReadmes12Bytes) {
    constexpr std::size_t kEntryBytes = 12;
    EXPECT_EQ(sizeof(LedgerEntry), kEntryBytes);
    const std::string readme = singleSpaced(readBytes(FLINTCACHE_README));
    EXPECT_NE(readme.find("Entries (" + std::to_string(kEntryBytes) + " bytes)"), std::string::npos)
        << "README.md no longer gives a ledger entry's size as " << kEntryBytes << " bytes";
}

}  // namespace
