// The checker's core on Linux: what it says about a settings file and a game
// folder, and that it changes nothing. The Windows program itself is checked
// under wine (e2e/checker_driver.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "checker/checks.h"
#include "checker/key_names.h"
#include "checker/near_names.h"
#include "checker/report.h"
#include "checker/settings_inspection.h"
#include "settings/settings_explained.h"
#include "text/quoted.h"

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file and folder below `folder` with its bytes (folders: "<folder>").
std::map<std::string, std::string> contentsBelow(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "<folder>" : readBytes(entry.path());
    }
    return contents;
}

class CheckerTest : public ::testing::Test {
  protected:
    fs::path top;
    fs::path game;

    void SetUp() override {
        char pattern[] = "/tmp/flintcache-checker-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        game = top / "Red Dead Redemption 2";
        fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        for (const char* file :
             {"RDR2.exe", "ScriptHookRDR2.dll", "dinput8.dll", "flintcache.asi"}) {
            writeBytes(game / file, "");
        }
    }
    void TearDown() override {
        fs::permissions(game, fs::perms::owner_all);
        fs::remove_all(top);
    }

    void settings(const std::string& bytes) { writeBytes(game / "kvr.flintcache.ini", bytes); }

    // The report's lines, each as "MARK  text".
    std::vector<std::string> lines(const fs::path& given) const {
        const std::string text = checker::printed(checker::checkInstall(given));
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            if (line.rfind("  ", 0) == 0) {
                out.push_back(line.substr(2));
            }
            start = end + 1;
        }
        return out;
    }
    std::vector<std::string> lines() const { return lines(game); }
};

::testing::AssertionResult saysLine(const std::vector<std::string>& lines,
                                    const std::string& wanted) {
    for (const std::string& line : lines) {
        if (line.find(wanted) != std::string::npos) {
            return ::testing::AssertionSuccess();
        }
    }
    std::string all;
    for (const std::string& line : lines) {
        all += "\n  " + line;
    }
    return ::testing::AssertionFailure() << "no line with \"" << wanted << "\" in:" << all;
}

// A settings file a player wrote, and the line the checker must give.
struct SettingsMistake {
    const char* name;
    std::string bytes;
    std::string line;  // its mark and the text it holds
};

void PrintTo(const SettingsMistake& mistake, std::ostream* out) {
    *out << mistake.name;
}

class SettingsMistakeTest : public CheckerTest,
                            public ::testing::WithParamInterface<SettingsMistake> {};

TEST_P(SettingsMistakeTest, IsToldInPlainWords) {
    settings(GetParam().bytes);
    EXPECT_TRUE(saysLine(lines(), GetParam().line));
}

const std::string kLong = std::string(62, '0') + "12";

INSTANTIATE_TEST_SUITE_P(
    Checker, SettingsMistakeTest,
    ::testing::Values(
        SettingsMistake{"trailing_comment", "[Settings]\r\nAmmoMin = 12 ; twelve\r\n",
                        "FIX   AmmoMin = 10, the built-in value: line 2, \"AmmoMin = 12 ; "
                        "twelve\", has text after the number (\"; twelve\")"},
        SettingsMistake{"decimal_point", "[Settings]\nAmmoMax = 5.5\n",
                        "FIX   AmmoMax = 30, the built-in value: line 2, \"AmmoMax = 5.5\", has a "
                        "decimal point"},
        SettingsMistake{"empty_value", "[Settings]\nAmmoMin =\n",
                        "line 2, \"AmmoMin =\", has no value after its ="},
        SettingsMistake{"hex_prefix_alone", "[Keyboard]\nDropKey2 = 0x\n",
                        "FIX   DropKey2 = 88 (X), the built-in value: line 2, \"DropKey2 = 0x\", "
                        "has 0x with no digits after it"},
        SettingsMistake{"too_long", "[Settings]\nAmmoMin = " + kLong + "\n",
                        "has a value longer than 63 characters"},
        SettingsMistake{"no_number", "[Keyboard]\nDropKey1 = LAlt\n",
                        "\"DropKey1 = LAlt\", holds no number"},
        SettingsMistake{"clamped", "[Settings]\nAmmoMax = 2147483648\n",
                        "FIX   AmmoMax = 2147483647, from line 2 under [Settings]: \"2147483648\" "
                        "is beyond the range of a 32-bit number"},
        SettingsMistake{"twice", "[Settings]\nAmmoMin = 1\n[Keyboard]\n[settings]\nammomin = 4\n",
                        "FIX   AmmoMin = 4, from line 5 under [settings]: AmmoMin is set on lines "
                        "2 and 5, and the last one counts"},
        SettingsMistake{"section_missing", "[Keyboard]\nDropKey1 = 65\n",
                        "FIX   AmmoMin = 10, the built-in value: the file has no [Settings] "
                        "section"},
        SettingsMistake{"key_missing", "[Settings]\nAmmoMin = 5\n",
                        "FIX   AmmoMax = 30, the built-in value: there is no AmmoMax under "
                        "[Settings]"},
        SettingsMistake{"wrong_section", "[Settings]\nDropKey1 = 65\n",
                        "line 2, \"DropKey1 = 65\", is under [Settings], but flintcache reads "
                        "DropKey1 only under [Keyboard]"},
        SettingsMistake{"above_first_section", "AmmoMin = 5\n[Settings]\n",
                        "line 1, \"AmmoMin = 5\", is above the first section header"},
        SettingsMistake{"after_nul", std::string("[Settings]\nAmmoMin = 3\0\nAmmoMax = 9\n", 33),
                        "FIX   AmmoMax = 30, the built-in value: line 3 sets it after the NUL byte "
                        "on line 2"},
        SettingsMistake{"header_without_bracket",
                        "[Settings]\nAmmoMin = 5\n[Keyboard\nDropKey1 = 65\n",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 4, \"DropKey1 = "
                        "65\", comes after the [ without ] on line 3"},
        SettingsMistake{"bracket_alone_on_its_line", "[\n\n  Settings]\nAmmoMin = 7\n",
                        "ok    AmmoMin = 7, from line 4 under [Settings]"},
        SettingsMistake{"misspelt_key", "[Settings]\nAmmoMn = 3\n",
                        "line 2, \"AmmoMn = 3\": flintcache reads no \"AmmoMn\" under [Settings], "
                        "so it passes over this line. Did you mean AmmoMin?"},
        SettingsMistake{"misspelt_section", "[Setting]\nAmmoMin = 3\n",
                        "line 1, \"[Setting]\": flintcache reads only [Settings] and [Keyboard], "
                        "so it passes over this section and what is under it. Did you mean "
                        "[Settings]?"},
        SettingsMistake{"no_equals", "[Settings]\nAmmoMin 12\n",
                        "line 2, \"AmmoMin 12\": it has no ="},
        SettingsMistake{"utf16", std::string("\xFF\xFE[\0S\0", 6), "FIX   it is saved as UTF-16"},
        SettingsMistake{"min_above_max", "[Settings]\nAmmoMin = 40\nAmmoMax = 20\n",
                        "FIX   AmmoMin (40) is above AmmoMax (20)"},
        SettingsMistake{"negative", "[Settings]\nAmmoMin = -5\nAmmoMax = 5\n",
                        "FIX   AmmoMin is negative (-5)"},
        SettingsMistake{"same_keys", "[Keyboard]\nDropKey1 = 88\n",
                        "FIX   DropKey1 and DropKey2 are the same key (88)"},
        SettingsMistake{"no_key_code", "[Keyboard]\nDropKey2 = 0\n",
                        "FIX   DropKey2 = 0 is no Windows key code"},
        SettingsMistake{"keys_by_name",
                        "[Settings]\r\nAmmoMin = 10\r\nAmmoMax = 30\r\n[Keyboard]\r\nDropKey1 = "
                        "0xA4\r\nDropKey2 = 0x58\r\n",
                        "ok    DropKey1 = 164 (left Alt), from line 5 under [Keyboard]"}),
    [](const ::testing::TestParamInfo<SettingsMistake>& param) {
        return std::string(param.param.name);
    });

TEST_F(CheckerTest, TheDefaultFileNeedsNoAttention) {
    settings(readBytes(FLINTCACHE_DEFAULT_SETTINGS));
    const checker::Report report = checker::checkInstall(game);
    EXPECT_EQ(checker::exitCode(report), 0) << checker::printed(report);
    const std::vector<std::string> said = lines();
    EXPECT_TRUE(saysLine(said, "ok    AmmoMin = 10, from line 2 under [Settings]"));
    EXPECT_TRUE(saysLine(said, "ok    AmmoMax = 30, from line 3 under [Settings]"));
    EXPECT_TRUE(saysLine(said, "ok    DropKey1 = 164 (left Alt), from line 7 under [Keyboard]"));
    EXPECT_TRUE(saysLine(said, "ok    DropKey2 = 88 (X), from line 8 under [Keyboard]"));
}

TEST_F(CheckerTest, NoSettingsFileYetIsFine) {
    const checker::Report report = checker::checkInstall(game);
    EXPECT_EQ(checker::exitCode(report), 0) << checker::printed(report);
    EXPECT_TRUE(saysLine(lines(), "ok    not there yet: flintcache writes the default file"));
    EXPECT_TRUE(saysLine(lines(), "ok    AmmoMin = 10, the built-in value (no settings file)"));
}

TEST_F(CheckerTest, PlayerMistakesInTheGameFolder) {
    struct Mistake {
        const char* name;
        std::vector<std::string> files;  // relative to the game folder
        std::vector<std::string> removed;
        std::string line;
    };
    const Mistake mistakes[] = {
        {"zip unpacked into a folder",
         {"flintcache-1.0.0/flintcache.asi"},
         {"flintcache.asi"},
         "FIX   flintcache.asi is in flintcache-1.0.0/, not beside RDR2.exe: ASI loaders do not "
         "look there. Move it one folder up"},
        {"two folders down",
         {"mods/flintcache-1.0.0/flintcache.asi"},
         {"flintcache.asi"},
         "FIX   flintcache.asi is in mods/flintcache-1.0.0/, not beside RDR2.exe: ASI loaders do "
         "not look there. Move it two folders up"},
        {"second copy", {"flintcache (1).asi"}, {}, "FIX   flintcache (1).asi is a second copy"},
        {"renamed",
         {"flintcache (1).asi"},
         {"flintcache.asi"},
         "note  flintcache (1).asi is flintcache under another name, and the game loads it all "
         "the same"},
        {"in scripts only",
         {"scripts/flintcache.asi"},
         {"flintcache.asi"},
         "note  scripts/flintcache.asi: only ASI loaders that look in scripts/ load it from "
         "there"},
        {"in scripts too",
         {"scripts/flintcache.asi"},
         {},
         "FIX   scripts/flintcache.asi is a second copy"},
        {"not there at all", {}, {"flintcache.asi"}, "FIX   no flintcache.asi beside RDR2.exe"},
        {"no host",
         {},
         {"ScriptHookRDR2.dll"},
         "FIX   RDR2.exe (no version information), but no ScriptHookRDR2.dll"},
        {"no loader", {}, {"dinput8.dll"}, "FIX   no ASI loader"},
        {"another loader", {"version.dll"}, {"dinput8.dll"}, "ok    ASI loader: version.dll"},
        {"settings with .txt",
         {"kvr.flintcache.ini.txt"},
         {},
         "FIX   kvr.flintcache.ini.txt is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini. Rename it"},
        {"settings as .txt", {"kvr.flintcache.txt"}, {}, "FIX   kvr.flintcache.txt is not read"},
        {"settings .ini.ini",
         {"kvr.flintcache.ini.ini"},
         {},
         "FIX   kvr.flintcache.ini.ini is not read"},
        {"leftovers",
         {"kvr.flintcache.~00", "kvr.flintcache.~03"},
         {},
         "FIX   kvr.flintcache.~00 and kvr.flintcache.~03 are left over from a first start"},
        {"settings file is a folder",
         {"kvr.flintcache.ini/x"},
         {},
         "FIX   kvr.flintcache.ini here is a folder"},
    };
    for (const Mistake& mistake : mistakes) {
        TearDown();
        SetUp();
        for (const std::string& file : mistake.files) {
            writeBytes(game / file, "");
        }
        for (const std::string& file : mistake.removed) {
            fs::remove(game / file);
        }
        EXPECT_TRUE(saysLine(lines(), mistake.line)) << mistake.name;
        EXPECT_EQ(checker::exitCode(checker::checkInstall(game)),
                  mistake.line.rfind("FIX", 0) == 0 ? 1 : 0)
            << mistake.name;
    }
}

TEST_F(CheckerTest, StartedInsideTheGameFolderLooksAtTheGameFolder) {
    fs::remove(game / "flintcache.asi");
    writeBytes(game / "flintcache-1.0.0" / "flintcache.asi", "");
    const std::vector<std::string> said = lines(game / "flintcache-1.0.0");
    EXPECT_TRUE(saysLine(said, "is a folder inside the game folder"));
    EXPECT_TRUE(saysLine(said, "flintcache.asi is in flintcache-1.0.0/"));
}

TEST_F(CheckerTest, NoGameHereSaysWhereToPutIt) {
    const fs::path elsewhere = top / "Downloads";
    fs::create_directories(elsewhere);
    EXPECT_TRUE(saysLine(lines(elsewhere), "FIX   there is no RDR2.exe here"));
}

TEST_F(CheckerTest, AGivenSettingsFileIsReadAsFlintcacheWould) {
    const fs::path mine = top / "my settings.ini";
    writeBytes(mine, "[Settings]\nAmmoMin = 3\n");
    const std::vector<std::string> said = lines(mine);
    EXPECT_TRUE(saysLine(said, "FIX   flintcache reads only a file named kvr.flintcache.ini"));
    EXPECT_TRUE(saysLine(said, "ok    AmmoMin = 3, from line 2 under [Settings]"));
}

TEST_F(CheckerTest, TooLongAPathIsTold) {
    // A folder of 241 characters and a separator: with the file name's 18,
    // no room is left for the terminating zero within 260.
    fs::path deep = game;
    while (deep.string().size() < 200) {
        deep /= std::string(40, 'd');
    }
    deep /= std::string(241 - deep.string().size() - 1, 'e');
    ASSERT_EQ((deep / "").string().size(), 242U);
    writeBytes(deep / "RDR2.exe", "");
    EXPECT_TRUE(
        saysLine(lines(deep), "FIX   its path would be 260 characters long, more than the 259"));
    const fs::path fits = deep.parent_path() / deep.filename().string().substr(1);
    fs::rename(deep, fits);
    EXPECT_TRUE(saysLine(lines(fits), "ok    its path is 259 characters long, within the 259"))
        << "one character shorter fits";
}

TEST_F(CheckerTest, ChangesNothing) {
    settings("[Setting]\nAmmoMin = 1 ; x\n");
    writeBytes(game / "kvr.flintcache.~00", "half");
    writeBytes(game / "flintcache-1.0.0" / "flintcache.asi", "dll");
    const auto before = contentsBelow(top);
    checker::checkInstall(game);
    checker::checkInstall(game / "flintcache-1.0.0");
    checker::checkInstall(game / "kvr.flintcache.ini");
    EXPECT_EQ(contentsBelow(top), before);
}

TEST_F(CheckerTest, UnreadableFileAndReadOnlyFolder) {
    settings("[Settings]\nAmmoMin = 1\n");
    fs::permissions(game / "kvr.flintcache.ini", fs::perms::none);
    fs::permissions(game, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    // Root reads and writes anything: ask as an ordinary user.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
                std::_Exit(2);
            }
            std::_Exit(saysLine(lines(), "FIX   it is there but cannot be read") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    fs::remove(game / "kvr.flintcache.ini");
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
                std::_Exit(2);
            }
            std::_Exit(saysLine(lines(),
                                "note  not there, and the game may not write to this "
                                "folder, so flintcache writes none")
                           ? 0
                           : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SettingsText, EachLineIsReadAsTheLibraryReadsIt) {
    const SettingsText text = readSettingsText(
        "\xEF\xBB\xBF[ Settings ] junk\r\n; note\r\n  AmmoMin =  7 \rAmmoMax\n=3\n[x\n\n");
    ASSERT_EQ(text.lines.size(), 8U);
    using Kind = IniLine::Kind;
    const Kind kinds[] = {Kind::Section, Kind::Comment,         Kind::Entry, Kind::NoEquals,
                          Kind::NoName,  Kind::UnclosedSection, Kind::Blank, Kind::Blank};
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        EXPECT_EQ(text.lines[i].kind, kinds[i]) << "line " << i + 1;
        EXPECT_EQ(text.lines[i].number, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(text.lines[0].section, "Settings");
    EXPECT_EQ(text.lines[2].key, "AmmoMin");
    EXPECT_EQ(text.lines[2].value, "7");
    EXPECT_EQ(text.lines[2].section, "Settings");
    EXPECT_TRUE(text.lines[2].underSection);
}

TEST(SettingsText, NumbersAreToldApart) {
    using Problem = NumberText::Problem;
    const struct {
        const char* value;
        Problem problem;
        bool clamped;
    } cases[] = {
        {"12", Problem::None, false},          {"-5", Problem::None, false},
        {"+5", Problem::None, false},          {"0x41", Problem::None, false},
        {"0X41", Problem::None, false},        {"0x-41", Problem::None, false},
        {"2147483648", Problem::None, true},   {"-2147483649", Problem::None, true},
        {"0xFFFFFFFF", Problem::None, true},   {"99999999999999999999", Problem::None, true},
        {"", Problem::Empty, false},           {"0x", Problem::HexPrefixAlone, false},
        {"5.5", Problem::DecimalPoint, false}, {"12 ; twelve", Problem::TextAfter, false},
        {"0x4G", Problem::TextAfter, false},   {"ten", Problem::NoNumber, false},
        {"-", Problem::NoNumber, false},
    };
    for (const auto& c : cases) {
        const NumberText number = describeNumber(c.value);
        EXPECT_EQ(number.problem, c.problem) << c.value;
        EXPECT_EQ(number.clamped, c.clamped) << c.value;
    }
    EXPECT_EQ(describeNumber(std::string(64, '1')).problem, Problem::TooLong);
}

TEST(CheckerText, FileTextIsQuotedOnOneLine) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"AmmoMin = 12", "\"AmmoMin = 12\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {"\x1B[31mred", "\"\\x1B[31mred\""},
        {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
        {"Дикий", "\"Дикий\""},       // UTF-8 stays as it is
        {"caf\xE9", "\"caf\\xE9\""},  // a lone ANSI byte does not
        {"\xC2\x9B"
         "2J",
         "\"\\xC2\\x9B2J\""},  // a C1 control in UTF-8 neither
        {std::string(70, 'a'), "\"" + std::string(60, 'a') + "...\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoted(c.bytes), c.shown);
    }
}

TEST(CheckerText, NamesWithinReachAreSuggested) {
    const std::vector<std::string> keys = {"AmmoMin", "AmmoMax", "DropKey1", "DropKey2"};
    EXPECT_EQ(checker::nearNames("AmmoMn", keys), std::vector<std::string>{"AmmoMin"});
    EXPECT_EQ(checker::nearNames("ammomni", keys), std::vector<std::string>{"AmmoMin"});
    EXPECT_EQ(checker::nearNames("DropKey", keys),
              (std::vector<std::string>{"DropKey1", "DropKey2"}));
    EXPECT_TRUE(checker::nearNames("Volume", keys).empty());
    EXPECT_EQ(checker::editDistance("Setting", "Settings"), 1U);
}

TEST(CheckerText, KeysByName) {
    EXPECT_EQ(checker::keyName(164), "left Alt");
    EXPECT_EQ(checker::keyName(88), "X");
    EXPECT_EQ(checker::keyName(0x31), "1");
    EXPECT_EQ(checker::keyName(0x70), "F1");
    EXPECT_EQ(checker::keyName(0x87), "F24");
    EXPECT_EQ(checker::keyName(0x65), "Numpad 5");
    EXPECT_EQ(checker::keyName(0xFF), "");
}

}  // namespace
