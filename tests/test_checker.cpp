// The checker's core on Linux: what it says about a settings file and a game
// folder, and that it changes nothing. The Windows program itself is checked
// under wine (e2e/checker_driver.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checker/checks.h"
#include "checker/key_names.h"
#include "checker/near_names.h"
#include "checker/report.h"
#include "checker/settings_inspection.h"
#include "checker/system.h"
#include "checker/version_resource.h"
#include "checker/zip_files.h"
#include "settings/settings_explained.h"
#include "testhost/settings_texts.h"
#include "tests/pe_file.h"
#include "tests/text_files.h"
#include "text/quoted.h"

namespace {

namespace fs = std::filesystem;
using flintcache_test::readBytes;

// Makes the parent folders first, so a test can name a file such as
// "mods/flintcache-1.0.0/flintcache.asi" in a game folder that has no mods/ yet. A file already
// there is replaced, not added to.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes as the test gives them. The texts written here mix \r\n, \n and
    // \r line ends with NUL bytes and UTF-16, and the expected reports depend on exactly those
    // bytes. The temporary stream closes at the end of this statement, so the file is complete
    // before the checker runs.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file and folder below `folder` with its bytes (folders: "<folder>").
std::map<std::string, std::string> contentsBelow(const fs::path& folder) {
    // Keyed by path, because a directory iterator gives its entries in no fixed order. In a map,
    // two snapshots of the same tree compare equal whatever order the entries came in.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The path is taken relative to `folder`, with its subfolders, so two files of one name in
        // different folders stay apart. A folder gets a fixed text in place of bytes, so a folder
        // that was added or removed shows up even when it is empty.
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "<folder>" : readBytes(entry.path());
    }
    return contents;
}

// A program that names itself in its version resource.
std::string programNamed(const std::string& name,
                         std::array<std::uint16_t, 4> version = {1, 0, 0, 0}) {
    // The rest of the resource keeps the defaults of VersionResource. A test varies just the two
    // things that the checker's lines quote: the original file name, by which it tells flintcache
    // from another program, and the four-part version.
    flintcache_test::VersionResource resource;
    resource.originalFilename = name;
    resource.fileVersion = version;
    return flintcache_test::peFileWith(resource);
}

// flintcache.asi of this version, as far as the checker can tell.
std::string pluginFile() {
    // Starts as four zeros, and just the first three are read below. The fourth stays 0, which is
    // why tests expect the version to be reported as FLINTCACHE_VERSION with ".0" after it.
    std::array<std::uint16_t, 4> version{};
    std::istringstream parts(FLINTCACHE_VERSION);
    char dot = 0;
    // Reads number, dot, number, dot, number: "1.2.3" gives {1, 2, 3, 0}. `dot` is there to take
    // the separators out of the stream and is not looked at afterwards.
    parts >> version[0] >> dot >> version[1] >> dot >> version[2];
    return programNamed("flintcache.asi", version);
}

// Gives a test a fresh temporary folder with a complete installation in it, from which the test
// takes files away or to which it adds some. Tests that go through a table call TearDown and SetUp
// themselves before each case, so both must work any number of times in one test; the test
// framework's own TearDown then removes the last folder.
class CheckerTest : public ::testing::Test {
  protected:
    // The temporary folder itself, one level above the game. It gives tests a place outside the
    // game folder that is still removed with everything else, as for a settings file kept
    // elsewhere or a Downloads folder without a game.
    fs::path top;
    // Its name has blanks in it, so paths with blanks are exercised throughout. It changes with
    // each SetUp, since `top` does; expected texts that hold it must be made after SetUp, as
    // withGameFolder does.
    fs::path game;

    // Builds an installation that needs no attention and has no settings file. Tests that expect
    // exit code 0 rely on that: any file added here that draws a FIX would turn their result into
    // 1.
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the name it picked over
        // the six X's. `top` is therefore taken from the array after the call.
        char pattern[] = "/tmp/flintcache-checker-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        game = top / "Red Dead Redemption 2";
        // mkdtemp makes the folder for its owner alone (0700). Some tests run the checker as
        // another user in a child process, and without read and execute rights for others that
        // user could not even reach the game folder below.
        fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        // Empty files will do, since what counts about these three is that they are there: the
        // game, the host and the ASI loader. An empty RDR2.exe is reported as having no version
        // information, which the "no host" case below relies on.
        for (const char* file : {"RDR2.exe", "ScriptHookRDR2.dll", "dinput8.dll"}) {
            writeBytes(game / file, "");
        }
        // This one needs real contents. The checker recognises flintcache by its version resource,
        // so an empty flintcache.asi would not pass for it, as the case "a name that begins with
        // flintcache is no copy of it" shows for an empty file.
        writeBytes(game / "flintcache.asi", pluginFile());
    }
    void TearDown() override {
        // A test may leave the game folder without the right to write, as
        // UnreadableFileAndReadOnlyFolder does, and an ordinary user could then not remove what is
        // in it. Folders further down are not handled here: expectAsNobody puts back the
        // permissions it changed.
        fs::permissions(game, fs::perms::owner_all);
        fs::remove_all(top);
    }

    // Writes the file under the one name and in the one place where flintcache reads its settings.
    // Copies under other names or in other folders go through writeBytes.
    void settings(const std::string& bytes) { writeBytes(game / "kvr.flintcache.ini", bytes); }

    // Checks the game folder with `path`, a file or folder there, given
    // `perms`, as the ordinary user nobody (root reads and lists anything),
    // in a child process: `right` judges the report there, and a report it
    // finds wrong is printed.
    template <typename Right>
    void expectAsNobody(const fs::path& path, fs::perms perms, Right right,
                        const std::string& label) {
        // Kept so that the path can be given back as it was. A folder left without any rights
        // would stop an ordinary user's TearDown from removing the tree.
        const fs::perms before = fs::status(path).permissions();
        fs::permissions(path, perms);
        EXPECT_EXIT(
            {
                if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
                    // The child's exit codes tell its outcomes apart: 0 for a report that is
                    // right, 3 for one that is wrong, and 2 when it could not give up root, so
                    // that nothing was checked. An ordinary user skips the switch. Just the user
                    // id changes, not the group, which is why the cases grant group and others the
                    // same rights.
                    std::_Exit(2);
                }
                const checker::Report report = checker::checkInstall(game);
                const bool ok = right(report);
                if (!ok) {
                    // The death test captures the child's stderr and shows it when the exit code
                    // is not the expected one, so this is how a wrong report reaches the test's
                    // output. The empty pattern given to EXPECT_EXIT matches whatever was written.
                    std::fputs(checker::printed(report).c_str(), stderr);
                }
                std::_Exit(ok ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "")
            << label;
        // Reached after a failed expectation too, since EXPECT_EXIT does not end the test. It runs
        // in the parent, which kept its own user id: just the child gave up its rights.
        fs::permissions(path, before);
    }

    // The report's lines, each as "MARK  text".
    std::vector<std::string> lines(const fs::path& given) const {
        // Runs a whole check and works on the printed text, not on the Report, so that the tests
        // see what a player sees. Each call checks the folder anew, so lines() after a change to
        // the folder tells its new state.
        const std::string text = checker::printed(checker::checkInstall(given));
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < text.size()) {
            // Counts on the text ending in a line break: the last search then finds it, `start`
            // becomes text.size() and the loop ends. closingLine below counts on the same.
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
    // Collects the lines that did not match, so a failure shows the whole report next to the text
    // that was wanted.
    std::string all;
    for (const std::string& line : lines) {
        // A match anywhere in the line is enough. A wanted text that begins with a mark, such as
        // "FIX   AmmoMin", pins the mark and the start of the sentence; one without a mark pins
        // just the words. An empty text would match the first line there is, so callers leave an
        // empty `absent` out.
        if (line.find(wanted) != std::string::npos) {
            // A success carries a message as well, because EXPECT_FALSE prints it: when a line is
            // there that should not be, the failure names that line.
            return ::testing::AssertionSuccess() << "a line with \"" << wanted << "\": " << line;
        }
        all += "\n  " + line;
    }
    return ::testing::AssertionFailure() << "no line with \"" << wanted << "\" in:" << all;
}

// A settings file a player wrote, and the line the checker must give.
struct SettingsMistake {
    // Becomes the last part of the test's name, so it may hold just letters, digits and
    // underscores, and must differ from the others in the same list.
    const char* name;
    // A std::string and not a C string, since some of these files hold NUL bytes, at which a C
    // string would end.
    std::string bytes;
    // Matched by saysLine, so it may stop in the middle of a sentence. Several cases do, where the
    // rest of the line is pinned by another case.
    std::string line;         // its mark and the text it holds
    // Guards against a second, contradicting line. A setting written after the ] of a header, for
    // instance, must be told as passed over and not also as "there is no DropKey1".
    std::string absent = {};  // a text no line may hold, if any
};

// The test framework finds this overload by the argument's type and uses it to print the
// parameter. Without it, the parameter would be printed as the raw bytes of the struct.
void PrintTo(const SettingsMistake& mistake, std::ostream* out) {
    *out << mistake.name;
}

// Adds a parameter to the existing fixture: the folders, settings() and lines() come from
// CheckerTest, and GetParam() from the second base. Both lists of cases below run the same test
// body.
class SettingsMistakeTest : public CheckerTest,
                            public ::testing::WithParamInterface<SettingsMistake> {};

// Writes the case's file into a complete installation and checks it. As the rest of the
// installation is in order, what the report marks comes from the settings file.
TEST_P(SettingsMistakeTest, IsToldInPlainWords) {
    settings(GetParam().bytes);
    const std::vector<std::string> said = lines();
    EXPECT_TRUE(saysLine(said, GetParam().line));
    if (!GetParam().absent.empty()) {
        EXPECT_FALSE(saysLine(said, GetParam().absent));
    }
    // The exit code is held against the report's own lines and not against a number in the case: 1
    // when at least one line is marked FIX, else 0. A note alone must give 0, as in
    // "min_above_max", where the file works as written but may not be what the player meant.
    EXPECT_EQ(checker::exitCode(checker::checkInstall(game)),
              std::any_of(said.begin(), said.end(),
                          [](const std::string& line) { return line.rfind("FIX", 0) == 0; })
                  ? 1
                  : 0);
}

// 62 zeros and "12" are 64 characters, one more than the 63 that a value may have. The number
// itself would be 12, well within range, so the case shows that the length is what is refused and
// not the size of the number.
const std::string kLong = std::string(62, '0') + "12";

// Most cases change one thing and leave other settings out, which then draw notes of their own;
// the test looks just for the line it names. The last few spell out four settings. Texts with NUL
// bytes give their length: std::string("\xFF\xFE[\0S\0", 6) holds six bytes, where the literal
// alone would end after three. Where one mistake yields two lines, as with UTF-16, two cases with
// the same bytes check one line each.
INSTANTIATE_TEST_SUITE_P(
    Checker, SettingsMistakeTest,
    ::testing::Values(
        SettingsMistake{"trailing_comment", "[Settings]\r\nAmmoMin = 12 ; twelve\r\n",
                        "FIX   AmmoMin = 10, the built-in value: line 2, \"AmmoMin = 12 ; "
                        "twelve\", has text after the number (\"; twelve\")"},
        SettingsMistake{"decimal_point", "[Settings]\nAmmoMax = 5.5\n",
                        "FIX   AmmoMax = 30, the built-in value: line 2, \"AmmoMax = 5.5\", has a "
                        "decimal point: flintcache takes whole numbers only, so write one."},
        SettingsMistake{"empty_value", "[Settings]\nAmmoMin =\n",
                        "line 2, \"AmmoMin =\", has no value after its =: write the number after "
                        "it."},
        SettingsMistake{"hex_prefix_alone", "[Keyboard]\nDropKey2 = 0x\n",
                        "FIX   DropKey2 = 88 (X), the built-in value: line 2, \"DropKey2 = 0x\", "
                        "has 0x with no digits after it: write the number's digits after 0x."},
        SettingsMistake{"too_long", "[Settings]\nAmmoMin = " + kLong + "\n",
                        "has a value longer than 63 characters: write the number alone."},
        SettingsMistake{"no_number", "[Settings]\nAmmoMin = ten\n",
                        "FIX   AmmoMin = 10, the built-in value: line 2, \"AmmoMin = ten\", holds "
                        "no number: write it in digits, in decimal or in hexadecimal after 0x."},
        SettingsMistake{"key_name_for_an_amount", "[Settings]\nAmmoMax = X\n",
                        "\"AmmoMax = X\", holds no number: write it in digits"},
        SettingsMistake{"key_by_its_name", "[Keyboard]\nDropKey1 = LAlt\n",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 2, \"DropKey1 = "
                        "LAlt\", holds a key's name, not its number: left Alt is 164, so write "
                        "DropKey1 = 164."},
        SettingsMistake{"key_by_its_windows_name", "[Keyboard]\nDropKey2 = VK_MENU\n",
                        "FIX   DropKey2 = 88 (X), the built-in value: line 2, \"DropKey2 = "
                        "VK_MENU\", holds a key's name, not its number: Alt (either) is 18, so "
                        "write DropKey2 = 18."},
        SettingsMistake{"key_by_a_short_name", "[Keyboard]\nDropKey2 = f5\n",
                        "holds a key's name, not its number: F5 is 116, so write DropKey2 = 116."},
        SettingsMistake{"key_by_no_name", "[Keyboard]\nDropKey2 = Alt+X\n",
                        "\"DropKey2 = Alt+X\", holds no number: write it in digits"},
        SettingsMistake{"clamped", "[Settings]\nAmmoMax = 2147483648\n",
                        "FIX   AmmoMax = 2147483647, from line 2 under [Settings]: \"2147483648\" "
                        "is beyond the range of a 32-bit number, so flintcache takes the nearest "
                        "one it can hold. Write one from -2147483648 to 2147483647."},
        SettingsMistake{"twice", "[Settings]\nAmmoMin = 1\n[Keyboard]\n[settings]\nammomin = 4\n",
                        "FIX   AmmoMin = 4, from line 5 under [settings]: AmmoMin is set on lines "
                        "2 and 5, and the last one counts"},
        SettingsMistake{
            "empty", "",
            "ok    it is there, and flintcache can read it, but it is empty: flintcache "
            "finds no setting in it"},
        SettingsMistake{"section_missing", "[Keyboard]\nDropKey1 = 65\n",
                        "note  AmmoMin = 10, the built-in value: the file has no [Settings] "
                        "section"},
        SettingsMistake{"key_missing", "[Settings]\nAmmoMin = 5\n",
                        "note  AmmoMax = 30, the built-in value: there is no AmmoMax under "
                        "[Settings]"},
        SettingsMistake{"wrong_section", "[Settings]\nDropKey1 = 65\n",
                        "line 2, \"DropKey1 = 65\", is under [Settings], but flintcache reads "
                        "DropKey1 only under [Keyboard]: move it there."},
        SettingsMistake{"above_first_section", "AmmoMin = 5\n[Settings]\n",
                        "line 1, \"AmmoMin = 5\", is above the first section header"},
        SettingsMistake{"after_nul", std::string("[Settings]\nAmmoMin = 3\0\nAmmoMax = 9\n", 33),
                        "FIX   AmmoMax = 30, the built-in value: line 3 sets it after the NUL byte "
                        "on line 2, where flintcache stops reading: remove the NUL byte."},
        SettingsMistake{"header_without_bracket",
                        "[Settings]\nAmmoMin = 5\n[Keyboard\nDropKey1 = 65\n",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 4, \"DropKey1 = "
                        "65\", comes after the [ without ] on line 3, and flintcache reads nothing "
                        "from there up to the next section header: end line 3 with ]."},
        SettingsMistake{
            "also_set_in_another_section", "[Settings]\nDropKey1 = 65\n[Keyboard]\nDropKey1 = 66\n",
            "FIX   line 2, \"DropKey1 = 65\", is under [Settings], but flintcache reads "
            "DropKey1 only under [Keyboard], so it passes over this line and takes "
            "DropKey1 from line 4. Delete it."},
        SettingsMistake{"also_set_above_the_first_header",
                        "DropKey1 = 65\n[Keyboard]\nDropKey1 = 66\n",
                        "FIX   line 1, \"DropKey1 = 65\", is above the first section header, "
                        "where flintcache reads nothing, so it passes over this line and takes "
                        "DropKey1 from line 3. Delete it."},
        SettingsMistake{"also_set_after_a_header_without_bracket",
                        "[Keyboard\nDropKey1 = 65\n[Keyboard]\nDropKey1 = 66\n",
                        "FIX   line 1, \"[Keyboard\": a [ without ], so flintcache passes over it "
                        "and every line below it up to the next section header. End it with ]."},
        SettingsMistake{
            "set_twice_elsewhere", "[Settings]\nDropKey1 = 65\nDropKey1 = 67\n",
            "FIX   line 3, \"DropKey1 = 67\", is under [Settings], but flintcache "
            "reads DropKey1 only under [Keyboard], so it passes over this line. Move it there, or "
            "delete it."},
        SettingsMistake{"text_after_the_bracket", "[Keyboard] DropKey1 = 70\n",
                        "FIX   line 1, \"[Keyboard] DropKey1 = 70\": flintcache passes over what "
                        "follows the ] on a section header's line (\"DropKey1 = 70\"). Put it on "
                        "a line of its own."},
        SettingsMistake{"text_after_the_bracket_names_the_setting", "[Keyboard] DropKey1 = 70\n",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 1 sets it after "
                        "the ] of [Keyboard], where flintcache passes over it. Put it on a line "
                        "of its own.",
                        "there is no DropKey1"},
        SettingsMistake{"text_after_the_bracket_of_a_header_begun_alone",
                        "[\nKeyboard] DropKey1 = 70\n",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 2 sets it after "
                        "the ] of [Keyboard], where flintcache passes over it. Put it on a line "
                        "of its own.",
                        "there is no DropKey1"},
        SettingsMistake{"text_after_the_bracket_of_a_header_begun_alone_is_told",
                        "[\nKeyboard] DropKey1 = 70\n",
                        "FIX   line 2, \"Keyboard] DropKey1 = 70\": flintcache passes over what "
                        "follows the ] on a section header's line (\"DropKey1 = 70\")."},
        SettingsMistake{
            "signature_inside_the_file",
            "[Settings]\nAmmoMin = 5\n\xEF\xBB\xBF[Keyboard]\nDropKey1 = 65\n",
            "FIX   line 3 begins with a UTF-8 signature (the bytes EF BB BF, which most "
            "editors do not show), as where two files were pasted together: "
            "flintcache takes it for text of the line, so it passes over \"[Keyboard]\". "
            "Delete the signature."},
        SettingsMistake{"set_twice_the_last_without_a_number",
                        "[Settings]\nAmmoMin = 5\nAmmoMin = x\n",
                        "FIX   AmmoMin = 10, the built-in value: line 3, \"AmmoMin = x\", holds no "
                        "number: write it in digits, in decimal or in hexadecimal after 0x. Line 2 "
                        "sets AmmoMin too, but the last line counts."},
        SettingsMistake{"bracket_alone_on_its_line", "[\n\n  Settings]\nAmmoMin = 7\n",
                        "ok    AmmoMin = 7, from line 4 under [Settings]"},
        SettingsMistake{"misspelt_key", "[Settings]\nAmmoMn = 3\n",
                        "line 2, \"AmmoMn = 3\": flintcache reads no \"AmmoMn\" under [Settings], "
                        "so it passes over this line. Did you mean AmmoMin?"},
        SettingsMistake{"misspelt_key_two_edits", "[Settings]\nAmoMn = 3\n",
                        "FIX   line 2, \"AmoMn = 3\": flintcache reads no \"AmoMn\" under "
                        "[Settings], so it passes over this line. Did you mean AmmoMin?"},
        SettingsMistake{"hash_comment", "[Settings]\n# twelve rounds\nAmmoMin = 12\n",
                        "ok    AmmoMin = 12, from line 3 under [Settings]", "line 2"},
        SettingsMistake{"signature_before_a_bracket_alone", "\xEF\xBB\xBF[\rkeyboard]\ndropkey1=",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 3, "
                        "\"dropkey1=\", has no value after its =",
                        "above the first section header"},
        SettingsMistake{"misspelt_section", "[Setting]\nAmmoMin = 3\n",
                        "line 1, \"[Setting]\": flintcache reads only [Settings] and [Keyboard], "
                        "so it passes over this section and what is under it. Did you mean "
                        "[Settings]?"},
        SettingsMistake{"no_equals", "[Settings]\nAmmoMin 12\n",
                        "line 2, \"AmmoMin 12\": it has no ="},
        SettingsMistake{"no_name", "[Settings]\n= 12\n",
                        "FIX   line 2, \"= 12\": nothing comes before its =, so flintcache passes "
                        "over it. Delete it, or put a ; in front to make it a comment."},
        SettingsMistake{"unknown_key", "[Settings]\nVolume = 3\n",
                        "FIX   line 2, \"Volume = 3\": flintcache reads no \"Volume\" under "
                        "[Settings], so it passes over this line. Delete it, or put a ; in front "
                        "to make it a comment."},
        SettingsMistake{"unknown_section", "[Sound]\nVolume = 3\n",
                        "FIX   line 1, \"[Sound]\": flintcache reads only [Settings] and "
                        "[Keyboard], so it passes over this section and what is under it. Delete "
                        "them, or put a ; in front of each of those lines.",
                        "line 2"},
        SettingsMistake{"utf16", std::string("\xFF\xFE[\0S\0", 6), "FIX   it is saved as UTF-16"},
        SettingsMistake{
            "utf16_values", std::string("\xFF\xFE[\0S\0", 6),
            "FIX   AmmoMin = 10, the built-in value: a file saved as UTF-16 gives it no "
            "number (see above)."},
        SettingsMistake{"min_above_max",
                        "[Settings]\nAmmoMin = 40\nAmmoMax = 20\n[Keyboard]\nDropKey1 = "
                        "164\nDropKey2 = 88\n",
                        "note  AmmoMin (40) is above AmmoMax (20)"},
        SettingsMistake{"negative",
                        "[Settings]\nAmmoMin = -5\nAmmoMax = 5\n[Keyboard]\nDropKey1 = "
                        "164\nDropKey2 = 88\n",
                        "note  AmmoMin is negative (-5)"},
        SettingsMistake{"same_keys",
                        "[Settings]\nAmmoMin = 10\nAmmoMax = 30\n[Keyboard]\nDropKey1 = "
                        "88\nDropKey2 = 88\n",
                        "note  DropKey1 and DropKey2 are the same key (88)"},
        SettingsMistake{"no_key_code",
                        "[Settings]\nAmmoMin = 10\nAmmoMax = 30\n[Keyboard]\nDropKey1 = "
                        "164\nDropKey2 = 0\n",
                        "note  DropKey2 = 0 is no Windows key code"},
        SettingsMistake{"keys_by_name",
                        "[Settings]\r\nAmmoMin = 10\r\nAmmoMax = 30\r\n[Keyboard]\r\nDropKey1 = "
                        "0xA4\r\nDropKey2 = 0x58\r\n",
                        "ok    DropKey1 = 164 (left Alt), from line 5 under [Keyboard]"}),
    [](const ::testing::TestParamInfo<SettingsMistake>& param) {
        // Names the tests after their cases instead of numbering them, so a filter such as
        // *trailing_comment picks one out and a case added in the middle does not rename those
        // after it.
        return std::string(param.param.name);
    });

// Values and lines that read otherwise than they look: each told as what it
// is, with advice that fits it.
INSTANTIATE_TEST_SUITE_P(
    AsItIs, SettingsMistakeTest,
    ::testing::Values(
        SettingsMistake{"sign_before_0x", "[Settings]\nAmmoMin = -0x5\n",
                        "FIX   AmmoMin = 10, the built-in value: line 2, \"AmmoMin = -0x5\", has a "
                        "sign before 0x, which gives no number: a sign goes after the 0x, so "
                        "write AmmoMin = 0x-5.",
                        "comment"},
        SettingsMistake{
            "plus_before_0x", "[Keyboard]\nDropKey2 = +0x10\n",
            "FIX   DropKey2 = 88 (X), the built-in value: line 2, \"DropKey2 = +0x10\", "
            "has a sign before 0x, which gives no number: a sign goes after the 0x, "
            "so write DropKey2 = 0x10."},
        SettingsMistake{"sign_before_0x_and_more", "[Settings]\nAmmoMin = -0x5G\n",
                        "\"AmmoMin = -0x5G\", has a sign before 0x, which gives no number: a sign "
                        "goes after the 0x (0x-5), or write the number in decimal."},
        SettingsMistake{"thousands_separator", "[Settings]\nAmmoMax = 1,000\n",
                        "FIX   AmmoMax = 30, the built-in value: line 2, \"AmmoMax = 1,000\", has "
                        "its digits grouped with \",\", which flintcache does not read: a number "
                        "is digits alone, so write AmmoMax = 1000.",
                        "comment"},
        SettingsMistake{"thousands_separators", "[Settings]\nAmmoMax = 1'000'000\n",
                        "grouped with \"'\", which flintcache does not read: a number is digits "
                        "alone, so write AmmoMax = 1000000."},
        SettingsMistake{"a_decimal_comma_is_no_grouping", "[Settings]\nAmmoMax = 1,5\n",
                        "line 2, \"AmmoMax = 1,5\", has text after the number (\",5\"): nothing "
                        "may follow the number on its line, so write the number alone.",
                        "grouped"},
        SettingsMistake{"exponent", "[Settings]\nAmmoMax = 1e3\n",
                        "FIX   AmmoMax = 30, the built-in value: line 2, \"AmmoMax = 1e3\", has an "
                        "exponent (\"e3\"), which flintcache does not read: write AmmoMax = 1000.",
                        "comment"},
        SettingsMistake{"exponent_beyond_32_bits", "[Settings]\nAmmoMax = 5E+12\n",
                        "has an exponent (\"E+12\"), which flintcache does not read, and the "
                        "number it stands for is beyond the range of a 32-bit number: write one "
                        "from -2147483648 to 2147483647."},
        SettingsMistake{"exponent_beyond_64_bits", "[Settings]\nAmmoMin = 36028797018963968e9\n",
                        "has an exponent (\"e9\"), which flintcache does not read, and the number "
                        "it stands for is beyond the range of a 32-bit number: write one from "
                        "-2147483648 to 2147483647.",
                        "write AmmoMin ="},
        SettingsMistake{"exponent_below_one", "[Settings]\nAmmoMax = 1e-3\n",
                        "has an exponent (\"e-3\"), which flintcache does not read, and the number "
                        "it stands for is no whole number: flintcache takes whole numbers only, so "
                        "write one."},
        SettingsMistake{"negative_exponent_of_a_whole_number", "[Settings]\nAmmoMax = 2500e-2\n",
                        "has an exponent (\"e-2\"), which flintcache does not read: write AmmoMax "
                        "= 25."},
        SettingsMistake{"exponent_of_a_negative_number", "[Settings]\nAmmoMin = -3E+2\n",
                        "has an exponent (\"E+2\"), which flintcache does not read: write AmmoMin "
                        "= -300."},
        SettingsMistake{"exponent_of_a_negative_number_after_a_vertical_tab",
                        "[Settings]\nAmmoMin = \v-4e1\n", "write AmmoMin = -40."},
        SettingsMistake{"huge_exponent_of_zero", "[Settings]\nAmmoMin = 0e99999999999999999999\n",
                        "which flintcache does not read: write AmmoMin = 0."},
        SettingsMistake{"huge_negative_exponent", "[Settings]\nAmmoMin = 5e-99999999999999999999\n",
                        "the number it stands for is no whole number"},
        SettingsMistake{
            "grouping_beyond_32_bits", "[Settings]\nAmmoMax = 9,999,999,999\n",
            "has its digits grouped with \",\", which flintcache does not read, and the "
            "number they make is beyond the range of a 32-bit number: write one from "
            "-2147483648 to 2147483647.",
            "write AmmoMax ="},
        SettingsMistake{"number_in_quotes_beyond_32_bits", "[Settings]\nAmmoMax = \"3000000000\"\n",
                        "has its number in quotes, which flintcache takes for text, not a number, "
                        "and without them the number is beyond the range of a 32-bit number: "
                        "write one from -2147483648 to 2147483647.",
                        "write AmmoMax ="},
        SettingsMistake{"sign_before_0x_beyond_32_bits", "[Settings]\nAmmoMin = -0x100000000\n",
                        "has a sign before 0x, which gives no number, and with the sign after the "
                        "0x the number is beyond the range of a 32-bit number: write one from "
                        "-2147483648 to 2147483647.",
                        "write AmmoMin ="},
        SettingsMistake{"letters", "[Settings]\nAmmoMin = 12abc\n",
                        "FIX   AmmoMin = 10, the built-in value: line 2, \"AmmoMin = 12abc\", has "
                        "letters after the number (\"abc\"): nothing may follow the number on its "
                        "line, so write the number alone, or 0x12abc if it is hexadecimal.",
                        "comment"},
        SettingsMistake{"a_word_after_the_number", "[Settings]\nAmmoMax = 30 rounds\n",
                        "has letters after the number (\"rounds\"): nothing may follow the number "
                        "on its line, so write the number alone.",
                        "hexadecimal"},
        SettingsMistake{"letters_after_hexadecimal", "[Keyboard]\nDropKey1 = 0xA4h\n",
                        "\"DropKey1 = 0xA4h\", has letters after the number (\"h\"): nothing may "
                        "follow the number on its line, so write the number alone."},
        SettingsMistake{"other_text_after_the_number", "[Settings]\nAmmoMax = 30%\n",
                        "has text after the number (\"%\"): nothing may follow the number on its "
                        "line, so write the number alone.",
                        "comment"},
        SettingsMistake{"hash_comment_after_the_number", "[Settings]\nAmmoMax = 30 # most\n",
                        "has text after the number (\"# most\"): nothing may follow the number on "
                        "its line, so put a comment on a line of its own, beginning with a "
                        "semicolon."},
        SettingsMistake{"number_in_quotes", "[Keyboard]\nDropKey1 = \"164\"\n",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 2, \"DropKey1 = "
                        "\\\"164\\\"\", has its number in quotes, which flintcache takes for text, "
                        "not a number: write DropKey1 = 164, without the quotes."},
        SettingsMistake{"number_in_single_quotes", "[Settings]\nAmmoMin = '0x1F'\n",
                        "has its number in quotes, which flintcache takes for text, not a number: "
                        "write AmmoMin = 0x1F, without the quotes."},
        SettingsMistake{"a_key_name_in_quotes_is_told_by_name", "[Keyboard]\nDropKey1 = \"LAlt\"\n",
                        "holds a key's name, not its number: left Alt is 164, so write DropKey1 = "
                        "164.",
                        "in quotes"},
        SettingsMistake{"header_with_blanks_inside", "[ Settings ]\nAmmoMin = 7\n",
                        "ok    AmmoMin = 7, from line 2 under [Settings]"},
        SettingsMistake{"twice_in_two_blocks_of_one_section",
                        "[ Settings ]\nAmmoMin = 1\n[Keyboard]\nDropKey1 = 65\n[Settings]\nAmmoMin "
                        "= 4\n",
                        "FIX   AmmoMin = 4, from line 6 under [Settings]: AmmoMin is set on lines "
                        "2 and 6, and the last one counts. Keep one of them."},
        SettingsMistake{"equal_bounds",
                        "[Settings]\nAmmoMin = 20\nAmmoMax = 20\n[Keyboard]\nDropKey1 = "
                        "164\nDropKey2 = 88\n",
                        "ok    AmmoMin = 20, from line 2 under [Settings]", "is above AmmoMax"},
        SettingsMistake{"signature_before_a_setting",
                        "[Settings]\nAmmoMin = 5\n\xEF\xBB\xBF"
                        "AmmoMax = 20\n",
                        "note  AmmoMax = 30, the built-in value: there is no AmmoMax under "
                        "[Settings]: add it there.",
                        "from line 3"},
        SettingsMistake{"signature_before_a_setting_is_told",
                        "[Settings]\nAmmoMin = 5\n\xEF\xBB\xBF"
                        "AmmoMax = 20\n",
                        "FIX   line 3 begins with a UTF-8 signature (the bytes EF BB BF, which "
                        "most editors do not show), as where two files were pasted together: "
                        "flintcache takes it for text of the line, so it passes over \"AmmoMax = "
                        "20\". Delete the signature."},
        SettingsMistake{"signature_before_a_comment",
                        "[Settings]\nAmmoMin = 5\n\xEF\xBB\xBF; pasted\nAmmoMax = 20\n",
                        "note  line 3 begins with a UTF-8 signature (the bytes EF BB BF, which "
                        "most editors do not show), as where two files were pasted together: "
                        "flintcache takes it for text of the line, but a comment follows it, so "
                        "that changes nothing. Delete it if you want to."},
        SettingsMistake{"signature_on_a_line_of_its_own",
                        "[Settings]\nAmmoMin = 5\n \xEF\xBB\xBF \r\nAmmoMax = 20\n",
                        "note  line 3 begins with a UTF-8 signature (the bytes EF BB BF, which "
                        "most editors do not show), as where two files were pasted together: "
                        "flintcache takes it for text of the line, but nothing else is on the "
                        "line, so that changes nothing. Delete it if you want to."},
        SettingsMistake{"signature_after_a_number", "[Settings]\nAmmoMin = 5\xEF\xBB\xBF\n",
                        "FIX   line 2 holds a UTF-8 signature (the bytes EF BB BF, which most "
                        "editors do not show), as where two files were pasted together: "
                        "flintcache takes it for text of the line, so the line does not say to "
                        "flintcache what it seems to (\"AmmoMin = 5\"). Delete the signature.",
                        "passes over"},
        SettingsMistake{
            "a_bracket_alone_takes_the_next_setting_for_its_name",
            "[Settings]\nAmmoMin = 5\n[\nAmmoMax = 20\n",
            "FIX   AmmoMax = 30, the built-in value: line 4, \"AmmoMax = 20\", is taken "
            "for the name of the section that the [ alone on line 3 begins: delete "
            "that [.",
            "there is no AmmoMax"},
        SettingsMistake{
            "a_bracket_alone_is_deleted_or_named", "[Settings]\nAmmoMin = 5\n[\n\nAmmoMax = 20\n",
            "FIX   line 3, \"[\", with its name on line 5: a [ without ], so flintcache "
            "passes over it and every line below it up to the next section header. "
            "Delete the [, or write the section's name after it and end it with ].",
            "End it with ]."},
        SettingsMistake{"a_comment_after_the_built_in_value", "[Settings]\nAmmoMin = 10 ; ten\n",
                        "note  AmmoMin = 10, the built-in value: line 2, \"AmmoMin = 10 ; ten\", "
                        "has text after the number (\"; ten\"): nothing may follow the number on "
                        "its line, so put a comment on a line of its own, beginning with a "
                        "semicolon. It is the number written there, so flintcache runs as set all "
                        "the same."},
        SettingsMistake{"a_comment_after_another_number", "[Keyboard]\nDropKey1 = 0xA5 ; AltGr\n",
                        "FIX   DropKey1 = 164 (left Alt), the built-in value: line 2, \"DropKey1 = "
                        "0xA5 ; AltGr\", has text after the number"},
        SettingsMistake{"twice_to_the_same_number", "[Settings]\nAmmoMax = 20\nAmmoMax = 0x14\n",
                        "note  AmmoMax = 20, from line 3 under [Settings]: AmmoMax is set on lines "
                        "2 and 3, each to the same number. Keep one of them."},
        SettingsMistake{"utf16_without_its_mark",
                        testhost::notepadUnicode("[Settings]\r\nAmmoMin = 5\r\n").substr(2),
                        "FIX   it is saved as UTF-16", "NUL byte"},
        SettingsMistake{
            "utf16_without_its_mark_values",
            testhost::notepadUnicode("[Settings]\r\nAmmoMin = 5\r\n").substr(2),
            "FIX   AmmoMin = 10, the built-in value: a file saved as UTF-16 gives it no "
            "number (see above).",
            "NUL byte"},
        SettingsMistake{
            "utf16_big_end_first_without_its_mark",
            std::string(1, '\0') + testhost::notepadUnicode("[Settings]\r\n").substr(2, 23),
            "FIX   it is saved as UTF-16", "NUL byte"},
        SettingsMistake{"nul_bytes_alone_are_no_utf16", std::string(8, '\0'),
                        "note  line 1 holds a NUL byte", "UTF-16"},
        SettingsMistake{"nul_bytes_at_the_end", "[Settings]\nAmmoMin = 3\n" + std::string(3, '\0'),
                        "note  line 3 holds a NUL byte, where flintcache stops reading, but only "
                        "blanks, comments and NUL bytes follow it, so it misses nothing. Remove it "
                        "if you want to (an editor may show it as a blank or a box)."},
        SettingsMistake{
            "nul_byte_before_comments",
            "[Settings]\nAmmoMin = 3" + std::string(1, '\0') + " ; three\r\n\r\n# end\n",
            "note  line 2 holds a NUL byte"},
        SettingsMistake{"nul_byte_before_a_line_passed_over",
                        "[Settings]\nAmmoMin = 3" + std::string(1, '\0') + "\nVolume = 3\n",
                        "FIX   line 2 holds a NUL byte, and flintcache reads nothing after it."},
        SettingsMistake{"key_code_of_no_key",
                        "[Settings]\nAmmoMin = 10\nAmmoMax = 30\n[Keyboard]\nDropKey1 = "
                        "164\nDropKey2 = 7\n",
                        "note  DropKey2 = 7 (0x07) is a code that Microsoft's list of virtual-key "
                        "codes gives to no key: by our reading, no key sends it, so the hot-key "
                        "cannot fire. Pick one from "
                        "the list of key codes in the default file "
                        "(flintcache-settings-example.ini in the zip)."},
        SettingsMistake{"key_code_of_no_key_in_hexadecimal",
                        "[Keyboard]\nDropKey1 = 0xE8\nDropKey2 = 88\n",
                        "note  DropKey1 = 232 (0xE8) is a code that Microsoft's list of "
                        "virtual-key codes gives to no key"},
        SettingsMistake{"a_key_the_checker_does_not_name", "[Keyboard]\nDropKey1 = 0xDF\n",
                        "ok    DropKey1 = 223, from line 2 under [Keyboard]", "gives to no key"},
        SettingsMistake{"a_brazilian_key", "[Keyboard]\nDropKey1 = 0xC1\n",
                        "ok    DropKey1 = 193, from line 2 under [Keyboard]", "gives to no key"},
        SettingsMistake{"a_long_line_is_cut_where_it_shows",
                        "[Settings]\nAmmoMin = " + std::string(60, '.') + "\n",
                        "line 2, \"AmmoMin = " + std::string(50, '.') +
                            "\" (cut at 60 characters), holds no number"}),
    [](const ::testing::TestParamInfo<SettingsMistake>& param) {
        // The name must be unique within this list alone: the prefix, here AsItIs and above
        // Checker, keeps the tests of the two lists apart although they share one test body.
        return std::string(param.param.name);
    });

// The default file must pass its own checker: a player who installs flintcache and changes nothing
// should not be told to do anything. It also ties the numbers written in the file to the built-in
// values in kSettingSpecs.
TEST_F(CheckerTest, TheDefaultFileNeedsNoAttention) {
    // Read from the file the build names, not from a copy in the test, so an edit of the default
    // file is checked at once.
    const std::string file = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    settings(file);
    const checker::Report report = checker::checkInstall(game);
    EXPECT_EQ(checker::exitCode(report), 0) << checker::printed(report);
    const std::vector<std::string> said = lines();
    // Each setting's line as the file has it, wherever a setting added
    // before it moves it.
    const auto from = [&file](const std::string& setting, const std::string& key,
                              const char* section) {
        const int line = testhost::lineNumberOf(file, setting);
        // A setting not found in the file would otherwise show up just as a report line that does
        // not match. This says directly that the default file is what changed.
        EXPECT_GT(line, 0) << "the default file has no line \"" << setting << "\"";
        return "ok    " + setting + key + ", from line " + std::to_string(line) + " under [" +
               section + "]";
    };
    EXPECT_TRUE(saysLine(said, from("AmmoMin = 10", "", "Settings")));
    EXPECT_TRUE(saysLine(said, from("AmmoMax = 30", "", "Settings")));
    // Key settings are reported with the key's name behind the number, which is not in the file;
    // hence the separate argument. The search in the file uses the setting's text alone.
    EXPECT_TRUE(saysLine(said, from("DropKey1 = 164", " (left Alt)", "Keyboard")));
    EXPECT_TRUE(saysLine(said, from("DropKey2 = 88", " (X)", "Keyboard")));
    // The four lines above are written out by hand and would not notice a fifth setting. This loop
    // follows kSettingSpecs, so a setting added there but left out of the default file, or given
    // another value in it, fails here.
    for (const SettingSpec& spec : kSettingSpecs) {
        EXPECT_TRUE(saysLine(
            said, "ok    " + std::string(spec.name) + " = " + std::to_string(spec.builtIn)))
            << "every setting of the default file is ok";
    }
}

// SetUp writes no settings file, so nothing needs preparing. The state is normal before
// flintcache's first start, and the report must say so without a mark: the file is still to be
// written and the built-in values apply until then.
TEST_F(CheckerTest, NoSettingsFileYetIsFine) {
    const checker::Report report = checker::checkInstall(game);
    EXPECT_EQ(checker::exitCode(report), 0) << checker::printed(report);
    EXPECT_TRUE(saysLine(lines(), "ok    not there yet: flintcache writes the default file"));
    EXPECT_TRUE(saysLine(lines(), "ok    AmmoMin = 10, the built-in value (no settings file)"));
}

// One table for what can go wrong with files and not with the text in them: copies in the wrong
// folder or under the wrong name, other programs under flintcache's name, absent files, misnamed
// settings, leftovers. Each case starts from the complete installation of SetUp.
TEST_F(CheckerTest, PlayerMistakesInTheGameFolder) {
    struct File {
        std::string path;  // relative to the game folder
        std::string bytes;
    };
    // The last two members have defaults, so a case can leave them out; one that needs `given`
    // without `absent` has to write "" for `absent` in between.
    struct Mistake {
        const char* name;
        std::vector<File> files;
        // Removed before `files` are written. A case can thus take flintcache.asi from beside
        // RDR2.exe and put a copy somewhere else. Without an entry here, the good flintcache.asi
        // stays, and a stray copy is then judged as an extra one.
        std::vector<std::string> removed;
        std::string line;
        std::string absent = {};  // a text no line may hold, if any
        // Empty for most cases, which then check the game folder itself. A case that sets it shows
        // that dropping a file on the checker still leads to a report on the game folder the file
        // is in.
        std::string given = {};   // dragged onto the checker, relative to the game folder
    };
    // Made once and shared by the cases, so that copies in different places hold the same bytes
    // and just their name and folder tell them apart.
    const std::string plugin = pluginFile();
    std::vector<File> allTemporaryNames;
    for (char n = '0'; n <= '9'; ++n) {
        // Gives kvr.flintcache.~00 to kvr.flintcache.~09, the ten names under which flintcache
        // first writes its default file. With one of them free it can still write the file; with
        // the ten taken it cannot, and what was a note becomes a FIX.
        allTemporaryNames.push_back({std::string("kvr.flintcache.~0") + n, "[Settings]"});
    }
    // Copied before the settings file is added, so the first list stays without it. The same ten
    // leftovers are a FIX where the default file is still to be written and a note where
    // kvr.flintcache.ini is there already.
    std::vector<File> allTemporaryNamesAndTheFile = allTemporaryNames;
    allTemporaryNamesAndTheFile.push_back(
        {"kvr.flintcache.ini", readBytes(FLINTCACHE_DEFAULT_SETTINGS)});
    // The same stray file can draw different marks. flintcache.dll with no flintcache.asi beside
    // RDR2.exe is a FIX, because nothing loads and a rename would cure it; a renamed copy next to
    // a good flintcache.asi is a note to delete it. Pairs of cases pin both sides, so a change to
    // one must be held against the other. Version texts are joined from FLINTCACHE_VERSION, so a
    // new version needs no edit here.
    const Mistake mistakes[] = {
        {"zip unpacked into a folder",
         {{"flintcache-1.0.0/flintcache.asi", plugin}},
         {"flintcache.asi"},
         "FIX   flintcache.asi is in flintcache-1.0.0/, not beside RDR2.exe: by our reading, ASI "
         "loaders do not look there. Move it one folder up"},
        {"two folders down",
         {{"mods/flintcache-1.0.0/flintcache.asi", plugin}},
         {"flintcache.asi"},
         "FIX   flintcache.asi is in mods/flintcache-1.0.0/, not beside RDR2.exe: by our reading, "
         "ASI loaders do not look there. Move it two folders up"},
        {"second copy",
         {{"flintcache (1).asi", plugin}},
         {},
         "FIX   flintcache (1).asi is a second copy of flintcache: by our reading, the game loads "
         "every .asi file beside RDR2.exe"},
        {"renamed",
         {{"ammo.asi", plugin}},
         {"flintcache.asi"},
         "note  ammo.asi is flintcache under another name, and by our reading the game loads it "
         "all the same"},
        {"renamed to another ending",
         {{"flintcache.dll", plugin}},
         {"flintcache.asi"},
         "FIX   flintcache.dll is flintcache, but by our reading ASI loaders load only files "
         "ending "
         "in .asi, so the game does not load it. Rename it to flintcache.asi."},
        {"renamed to another ending, the real one there too",
         {{"Flintcache.ASI.bak", plugin}},
         {},
         "note  Flintcache.ASI.bak is a copy of flintcache that the game does not load (by our "
         "reading, ASI loaders load only files ending in .asi): delete it."},
        {"a name that begins with flintcache is no copy of it",
         {{"flintcache (1).asi", ""}, {"flintcache-extras.asi", programNamed("extras.asi")}},
         {"flintcache.asi"},
         "FIX   no flintcache.asi beside RDR2.exe",
         "flintcache (1).asi"},
        {"the checker is not the plug-in",
         {{"flintcache-check.exe", programNamed("flintcache-check.exe")}},
         {"flintcache.asi"},
         "FIX   no flintcache.asi beside RDR2.exe"},
        {"another program named flintcache.asi",
         {{"flintcache.asi", programNamed("other.asi")}},
         {},
         "FIX   flintcache.asi beside RDR2.exe is not flintcache: its version resource names it "
         "other.asi. Give that program another name ending in .asi, then copy flintcache.asi from "
         "flintcache's zip beside RDR2.exe.",
         "no flintcache.asi"},
        {"another program named flintcache.asi, flintcache under another ending",
         {{"flintcache.asi", programNamed("other.asi")}, {"flintcache.dll", plugin}},
         {},
         "FIX   flintcache.asi beside RDR2.exe is not flintcache: its version resource names it "
         "other.asi. Give that program another name ending in .asi, then put flintcache in its "
         "place as a line below says.",
         "copy flintcache.asi from"},
        {"another program named flintcache.asi, flintcache under another name",
         {{"flintcache.asi", programNamed("other.asi")}, {"ammo.asi", plugin}},
         {},
         "note  flintcache.asi beside RDR2.exe is not flintcache: its version resource names it "
         "other.asi, and by our reading the game loads flintcache from ammo.asi. Give that "
         "program another name ending in .asi, so that unpacking a later flintcache zip does not "
         "overwrite it.",
         "FIX"},
        {"another program named flintcache.asi: the copy under another name",
         {{"flintcache.asi", programNamed("other.asi")}, {"ammo.asi", plugin}},
         {},
         "note  ammo.asi is flintcache under another name, and by our reading the game loads it "
         "all the same. Once that program has another name, renaming ammo.asi to flintcache.asi "
         "keeps a later update from adding a second copy."},
        {"another version",
         {{"flintcache.asi", programNamed("flintcache.asi", {9, 8, 7, 6})}},
         {},
         "note  flintcache.asi 9.8.7.6 beside RDR2.exe: this checker is for "
         "version " FLINTCACHE_VERSION ", so what it says may not fit"},
        {"in scripts only",
         {{"scripts/flintcache.asi", plugin}},
         {"flintcache.asi"},
         "FIX   scripts/flintcache.asi is not beside RDR2.exe, where the zip's files belong: by "
         "our "
         "reading, only some ASI loaders look in scripts/. Move it one folder up"},
        {"in scripts too",
         {{"scripts/flintcache.asi", plugin}},
         {},
         "FIX   scripts/flintcache.asi is a second copy"},
        {"another program named flintcache.asi in scripts",
         {{"scripts/flintcache.asi", programNamed("reshade.asi")}},
         {},
         "ok    flintcache.asi " FLINTCACHE_VERSION ".0 beside RDR2.exe",
         "scripts/flintcache.asi"},
        {"another program named flintcache.asi a folder down",
         {{"mods/flintcache.asi", programNamed("reshade.asi")}},
         {"flintcache.asi"},
         "FIX   no flintcache.asi beside RDR2.exe",
         "mods/"},
        {"renamed in plugins too",
         {{"plugins/ammo.asi", plugin}},
         {},
         "FIX   plugins/ammo.asi is a second copy: by our reading, an ASI loader that also looks "
         "in plugins/ loads flintcache twice. Delete one of them."},
        {"not there at all", {}, {"flintcache.asi"}, "FIX   no flintcache.asi beside RDR2.exe"},
        {"no host",
         {},
         {"ScriptHookRDR2.dll"},
         "FIX   RDR2.exe (no version information), but no ScriptHookRDR2.dll: flintcache runs "
         "only under ScriptHookRDR2. Install it as its readme says (by our reading, beside "
         "RDR2.exe)."},
        {"no loader",
         {},
         {"dinput8.dll"},
         "FIX   no ASI loader: neither dinput8.dll, which comes with ScriptHookRDR2, nor a loader "
         "under another name (version.dll, winmm.dll, dsound.dll, winhttp.dll). By our reading, "
         "without one the game loads no .asi file: install ScriptHookRDR2 with its dinput8.dll."},
        {"another loader", {{"version.dll", ""}}, {"dinput8.dll"}, "ok    ASI loader: version.dll"},
        {"settings with .txt",
         {{"kvr.flintcache.ini.txt", ""}},
         {},
         "note  kvr.flintcache.ini.txt is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini, but read instead it would give every setting the value flintcache "
         "uses, so nothing set in it is lost. If you mean to change settings in it, rename it to "
         "kvr.flintcache.ini (by our reading, Explorer hides endings such as .txt unless File "
         "name extensions is ticked under View, or View, Show); else delete it."},
        {"settings with .txt, set",
         {{"kvr.flintcache.ini.txt", "[Settings]\nAmmoMin = 3\n"}},
         {},
         "FIX   kvr.flintcache.ini.txt is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini. Rename it to kvr.flintcache.ini (by our reading, Explorer hides "
         "endings such as .txt unless File name extensions is ticked under View, or View, "
         "Show)."},
        {"settings as .txt",
         {{"kvr.flintcache.txt", ""}},
         {},
         "note  kvr.flintcache.txt is not read"},
        {"settings .ini.ini",
         {{"kvr.flintcache.ini.ini", ""}},
         {},
         "note  kvr.flintcache.ini.ini is not read"},
        {"a folder with a near name",
         {{"kvr.flintcache.old/kvr.flintcache.ini", "[Settings]\nAmmoMin = 3\n"}},
         {},
         "ok    not there yet",
         "kvr.flintcache.old"},
        {"a backup that gives the values in use",
         {{"kvr.flintcache.ini.bak", "[Settings]\nAmmoMin = 10\n"}},
         {},
         "note  kvr.flintcache.ini.bak is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini, but read instead it would give every setting the value flintcache "
         "uses, so nothing set in it is lost."},
        {"a backup that gives the values in use, with a line flintcache passes over",
         {{"kvr.flintcache.ini.bak", "[Settings]\nAmmoMn = 12\n"}},
         {},
         "FIX   kvr.flintcache.ini.bak is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini. Rename it"},
        {"leftovers",
         {{"kvr.flintcache.~00", ""}, {"kvr.flintcache.~03", ""}},
         {},
         "note  kvr.flintcache.~00 and kvr.flintcache.~03 are left over, by our guess, from starts "
         "of flintcache cut short while they wrote the default file: delete them."},
        {"a leftover",
         {{"kvr.flintcache.~05", ""}},
         {},
         "note  kvr.flintcache.~05 is left over, by our guess, from a start of flintcache cut "
         "short while it wrote the default file: delete it."},
        {"all temporary names taken",
         allTemporaryNames,
         {},
         "FIX   not there, and all 10 names that flintcache first writes it under, "
         "kvr.flintcache.~00 to kvr.flintcache.~09, are taken, by our guess by what starts of "
         "flintcache cut short left behind, so it writes none and uses the built-in values below. "
         "Delete them.",
         "not there yet"},
        {"all temporary names taken, the file there",
         allTemporaryNamesAndTheFile,
         {},
         "note  kvr.flintcache.~00, kvr.flintcache.~01, kvr.flintcache.~02, kvr.flintcache.~03, "
         "kvr.flintcache.~04, kvr.flintcache.~05, kvr.flintcache.~06, kvr.flintcache.~07, "
         "kvr.flintcache.~08 and kvr.flintcache.~09 are left over"},
        {"a file name with a line break",
         {{"kvr.flintcache.\nini", ""}},
         {},
         "note  kvr.flintcache.\\nini is not read"},
        {"another program whose version resource holds an escape sequence",
         {{"flintcache.asi", programNamed("other\x1B[31m.asi")}},
         {},
         "FIX   flintcache.asi beside RDR2.exe is not flintcache: its version resource names it "
         "other\\x1B[31m.asi."},
        {"the zip's copy of the default file, edited",
         {{"flintcache-settings-example.ini", "[Settings]\r\nAmmoMin = 17\r\n"}},
         {},
         "FIX   flintcache-settings-example.ini is not as the zip has it, but flintcache never "
         "reads it: it reads only kvr.flintcache.ini. Copy flintcache-settings-example.ini as "
         "kvr.flintcache.ini, or move your changes into kvr.flintcache.ini.",
         "is not read"},
        {"a misnamed file dragged on, a backup beside it and no settings file",
         {{"kvr.flintcache.ini.txt", "[Settings]\nAmmoMin = 3\n"},
          {"kvr.flintcache.ini.bak", "[Settings]\nAmmoMin = 4\n"}},
         {},
         "FIX   kvr.flintcache.ini.bak is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini. Rename it to kvr.flintcache.ini",
         "which is here too",
         "kvr.flintcache.ini.txt"},
        {"a backup beside a folder named as the settings file",
         {{"kvr.flintcache.ini.bak", "[Settings]\nAmmoMin = 4\n"}, {"kvr.flintcache.ini/x", ""}},
         {},
         "FIX   kvr.flintcache.ini.bak is not read",
         "which is here too"},
        {"a misnamed file dragged on hides no settings file beside RDR2.exe",
         {{"kvr.flintcache.ini.txt", "[Settings]\nAmmoMin = 3\n"},
          {"kvr.flintcache.ini", "[Settings]\nAmmoMin = 5\n"}},
         {},
         "ok    AmmoMin = 5, from line 2 under [Settings]",
         "",
         "kvr.flintcache.ini.txt"},
        {"a misnamed file dragged on, the settings file not there yet",
         {{"kvr.flintcache.ini.txt", "[Settings]\nAmmoMin = 3\n"}},
         {},
         "ok    not there yet: flintcache writes the default file at its next start",
         "",
         "kvr.flintcache.ini.txt"},
        {"a settings file dragged on from a folder below",
         {{"flintcache-1.0.0/kvr.flintcache.ini", "[Settings]\nAmmoMin = 3\n"},
          {"kvr.flintcache.ini", "[Settings]\nAmmoMin = 5\n"}},
         {},
         "ok    AmmoMin = 5, from line 2 under [Settings]",
         "",
         "flintcache-1.0.0/kvr.flintcache.ini"},
        {"an old copy a folder down while one beside RDR2.exe loads",
         {{"flintcache-0.9.0/flintcache.asi", plugin}},
         {},
         "note  flintcache.asi in flintcache-0.9.0/ is a copy that the game does not load (by our "
         "reading, ASI loaders do not look there): delete it."},
        {"two copies under another ending and none loads",
         {{"flintcache.dll", plugin}, {"flintcache.old", plugin}},
         {"flintcache.asi"},
         "FIX   flintcache.dll is flintcache, but by our reading ASI loaders load only files "
         "ending "
         "in .asi, so the game does not load it. Rename it to flintcache.asi."},
        {"two copies under another ending and none loads: the second",
         {{"flintcache.dll", plugin}, {"flintcache.old", plugin}},
         {"flintcache.asi"},
         "note  flintcache.old is another copy of flintcache that the game does not load (by our "
         "reading, ASI loaders load only files ending in .asi): delete it once flintcache.dll is "
         "renamed to flintcache.asi."},
        {"near names with a tilde",
         {{"kvr.flintcache.~10", ""}, {"kvr.flintcache.~bak", ""}},
         {},
         "note  kvr.flintcache.~10 is not read"},
        {"near names with a tilde: the second",
         {{"kvr.flintcache.~10", ""}, {"kvr.flintcache.~bak", ""}},
         {},
         "note  kvr.flintcache.~bak is not read"},
        {"a near name within two typing slips",
         {{"kvr_flintcahce.ini", "[Keyboard]\nDropKey1 = 65\n"}},
         {},
         "FIX   kvr_flintcahce.ini is not read"},
        {"settings file is a folder",
         {{"kvr.flintcache.ini/x", ""}},
         {},
         "FIX   kvr.flintcache.ini here is a folder"},
    };
    // The loop goes on after a failed case, and each expectation carries the case's name, since
    // the failing line of code is the same for the whole table.
    for (const Mistake& mistake : mistakes) {
        // Removes what the previous case left and builds a new installation. The order matters:
        // SetUp overwrites `top`, and the old folder could no longer be found to be removed.
        TearDown();
        SetUp();
        for (const std::string& file : mistake.removed) {
            // The files named here are those that SetUp wrote, so they are there to be removed.
            fs::remove(game / file);
        }
        for (const File& file : mistake.files) {
            // A path in the case may hold folders, which writeBytes makes on the way.
            // "kvr.flintcache.ini/x" uses this to make a folder with the name of the settings
            // file.
            writeBytes(game / file.path, file.bytes);
        }
        // The empty text is handled apart because game / "" is not the same path as game: it ends
        // in a separator.
        const fs::path given = mistake.given.empty() ? game : game / mistake.given;
        const std::vector<std::string> said = lines(given);
        EXPECT_TRUE(saysLine(said, mistake.line)) << mistake.name;
        if (!mistake.absent.empty()) {
            EXPECT_FALSE(saysLine(said, mistake.absent)) << mistake.name;
        }
        const bool fix = std::any_of(said.begin(), said.end(), [](const std::string& line) {
            return line.rfind("FIX", 0) == 0;
        });
        // As for the settings files, the exit code has to agree with the marks in the report. It
        // is asked for the same `given` path, so a file dropped on the checker yields the same
        // verdict by both ways.
        EXPECT_EQ(checker::exitCode(checker::checkInstall(given)), fix ? 1 : 0) << mistake.name;
        if (mistake.line.rfind("FIX", 0) == 0) {
            // saysLine finds its text anywhere in a line. This asks in addition that some line
            // really begins with FIX, so an expected FIX cannot be met by the same words quoted in
            // the middle of another line.
            EXPECT_TRUE(fix) << mistake.name;
        }
    }
}

// `line` with {game} standing for the game folder.
std::string withGameFolder(std::string line, const fs::path& game) {
    // Tables are written before SetUp has picked the temporary folder, so they hold the
    // placeholder. Just the first one in the line is replaced, and a line without one comes back
    // as it is.
    const std::size_t at = line.find("{game}");
    // 6 is the length of "{game}". The parameter was taken by value, so the change is made to a
    // copy and the case's own text stays as it is for the next use.
    return at == std::string::npos ? line : line.replace(at, 6, game.string());
}

// The report's last line.
std::string closingLine(const fs::path& given) {
    const std::string text = checker::printed(checker::checkInstall(given));
    // Starts the search two characters before the end, so the text's final line break is not the
    // one found. For "a\nb\n", of size 4, it searches back from position 2, finds the break at 1
    // and returns "b\n". The final break is part of the result, so callers add "\n" to what they
    // expect.
    return text.substr(text.rfind('\n', text.size() - 2) + 1);
}

const std::string kAllWell =
    "Nothing needs your attention: as far as this checker can tell, flintcache will run as set "
    "here.";
// The whole closing line for exactly one FIX and no other mark. A second marked line would change
// the count or add a sentence, so a case that expects this also shows that the report marks
// nothing else.
const std::string kOneFix =
    "1 line is marked FIX: flintcache will not run as set here until you do what it says.";

// Where flintcache takes its settings from kvr.flintcache.ini, a copy under a
// near name keeps it from nothing: a note that names the file in force and
// what the two give apart. Where it takes them from no file, what the player
// set in the copy is lost: a FIX.
TEST_F(CheckerTest, ACopyBesideTheFileInForceIsANote) {
    // The same bytes stand for "nothing was changed" throughout the table, whether as the copy, as
    // the file in force or as the zip's example file.
    const std::string defaults = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    // Sets two of the settings to other values and leaves AmmoMax and DropKey2 out, so those two
    // fall back to their built-in 30 and 88. A comparison with the default file must therefore
    // name AmmoMin and DropKey1 alone.
    const std::string edited = "[Settings]\r\nAmmoMin = 12\r\n[Keyboard]\r\nDropKey1 = 65\r\n";
    // A settings file that is there but from which flintcache gets no number. It separates two
    // questions that are easily taken for one: whether kvr.flintcache.ini exists, and whether the
    // settings come from it. Beside this file, an edited copy is a FIX, as if no settings file
    // were there.
    const std::string utf16("\xFF\xFE[\0S\0", 6);
    std::string resaved = defaults;  // as an editor saves it with Unix line ends
    for (std::size_t at = resaved.find("\r\n"); at != std::string::npos;
         at = resaved.find("\r\n")) {
        // Erases the \r of the first \r\n left, so each round has one fewer and the search ends
        // when there is none. The \n stays in place, so the lines and their numbers do not change.
        resaved.erase(at, 1);
    }
    // If the default file had no \r\n, `resaved` would equal it and the last case would test an
    // untouched copy under a wrong name. Stopping here says so.
    ASSERT_NE(resaved, defaults);
    // A case is one near-named file and what is in force beside it. The expected mark follows from
    // whether the player loses anything: a note where a settings file is in force, or where the
    // copy would give the values in use anyway; a FIX where edited values reach flintcache from
    // nowhere.
    const struct {
        const char* name;
        std::string copy;  // its name beside RDR2.exe
        std::string bytes;
        std::string inForce;  // kvr.flintcache.ini; none when empty
        std::string line;
        // Left empty where the settings file itself draws marked lines, as one saved as UTF-16 or
        // one with settings left out does. The closing line then counts more than the copy this
        // case is about, and is not compared.
        std::string closing;
        std::string absent = {};  // a text no line may hold, if any
    } cases[] = {
        {"an identical backup", "kvr.flintcache.ini.bak", defaults, defaults,
         "note  kvr.flintcache.ini.bak is not read: flintcache takes its settings from "
         "kvr.flintcache.ini, which is here too. Read instead, kvr.flintcache.ini.bak would give "
         "every setting the value kvr.flintcache.ini gives: delete it if you do not need it.",
         kAllWell + " 1 line is marked note: it does not keep flintcache from running as set "
                    "here; act on it if you want to."},
        {"an edited copy with .txt", "kvr.flintcache.ini.txt", edited, defaults,
         "note  kvr.flintcache.ini.txt is not read: flintcache takes its settings from "
         "kvr.flintcache.ini, which is here too. Read instead, kvr.flintcache.ini.txt would give "
         "AmmoMin = 12 and DropKey1 = 65 (A), where kvr.flintcache.ini gives AmmoMin = 10 and "
         "DropKey1 = 164 (left Alt): move what you want of it into kvr.flintcache.ini, and "
         "delete it.",
         kAllWell + " 1 line is marked note: it does not keep flintcache from running as set "
                    "here; act on it if you want to."},
        {"the zip's copy, edited", "flintcache-settings-example.ini", edited,
         "[Settings]\nAmmoMin = 20\nAmmoMax = 30\n[Keyboard]\nDropKey1 = 65\nDropKey2 = 88\n",
         "note  flintcache-settings-example.ini is not as the zip has it, and flintcache never "
         "reads it: it takes its settings from kvr.flintcache.ini, which is here too. Read "
         "instead, flintcache-settings-example.ini would give AmmoMin = 12, where "
         "kvr.flintcache.ini gives AmmoMin = 20: move what you want of it into "
         "kvr.flintcache.ini.",
         kAllWell + " 1 line is marked note: it does not keep flintcache from running as set "
                    "here; act on it if you want to."},
        {"another near name", "flintcache.ini", "[Settings]\nAmmoMax = 40\n", "[Settings]\n",
         "note  flintcache.ini is not read: flintcache takes its settings from kvr.flintcache.ini, "
         "which is here too. Read instead, flintcache.ini would give AmmoMax = 40, where "
         "kvr.flintcache.ini gives AmmoMax = 30: move what you want of it into "
         "kvr.flintcache.ini, and delete it.",
         ""},
        {"a backup, no settings file", "kvr.flintcache.ini.bak", defaults, "",
         "note  kvr.flintcache.ini.bak is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini, but read instead it would give every setting the value flintcache "
         "uses, so nothing set in it is lost. If you mean to change settings in it, rename it to "
         "kvr.flintcache.ini",
         kAllWell + " 1 line is marked note: it does not keep flintcache from running as set "
                    "here; act on it if you want to."},
        {"an edited backup, no settings file", "kvr.flintcache.ini.bak", edited, "",
         "FIX   kvr.flintcache.ini.bak is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini. Rename it to kvr.flintcache.ini",
         kOneFix},
        {"a copy with .txt, no settings file", "kvr.flintcache.ini.txt", edited, "",
         "FIX   kvr.flintcache.ini.txt is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini. Rename it to kvr.flintcache.ini",
         kOneFix},
        {"the zip's copy, edited, no settings file", "flintcache-settings-example.ini", edited, "",
         "FIX   flintcache-settings-example.ini is not as the zip has it, but flintcache never "
         "reads it: it reads only kvr.flintcache.ini. Copy flintcache-settings-example.ini as "
         "kvr.flintcache.ini, or move your changes into kvr.flintcache.ini.",
         kOneFix},
        {"a backup beside a file saved as UTF-16", "kvr.flintcache.ini.bak", defaults, utf16,
         "note  kvr.flintcache.ini.bak is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini, but read instead it would give every setting the value flintcache "
         "uses, so nothing set in it is lost: delete it if you do not need it.",
         ""},
        {"an edited backup beside a file saved as UTF-16", "kvr.flintcache.ini.bak", edited, utf16,
         "FIX   kvr.flintcache.ini.bak is not read: flintcache reads only a file named exactly "
         "kvr.flintcache.ini, which is here too. Move what you set in kvr.flintcache.ini.bak into "
         "it, and delete kvr.flintcache.ini.bak.",
         ""},
        {"the zip's copy, edited, beside a file saved as UTF-16", "flintcache-settings-example.ini",
         edited, utf16,
         "FIX   flintcache-settings-example.ini is not as the zip has it, but flintcache never "
         "reads it: it reads only kvr.flintcache.ini, which is here too (see below): move your "
         "changes into it.",
         "", "Copy flintcache-settings-example.ini as"},
        {"the zip's copy with other line ends, no settings file", "flintcache-settings-example.ini",
         resaved, "",
         "note  flintcache-settings-example.ini is not as the zip has it, but flintcache never "
         "reads it; read instead, it would give every setting the value flintcache uses, so what "
         "you changed in it changes nothing.",
         kAllWell + " 1 line is marked note: it does not keep flintcache from running as set "
                    "here; act on it if you want to."},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        writeBytes(game / c.copy, c.bytes);
        // An empty `inForce` means that no file is written. Writing one with no bytes would be
        // another situation: a settings file that is there and readable but holds no setting.
        if (!c.inForce.empty()) {
            settings(c.inForce);
        }
        const std::vector<std::string> said = lines();
        EXPECT_TRUE(saysLine(said, c.line)) << c.name;
        if (!c.absent.empty()) {
            EXPECT_FALSE(saysLine(said, c.absent)) << c.name;
        }
        const bool fix = std::any_of(said.begin(), said.end(), [](const std::string& line) {
            return line.rfind("FIX", 0) == 0;
        });
        EXPECT_EQ(checker::exitCode(checker::checkInstall(game)), fix ? 1 : 0) << c.name;
        // Some of the expected notes and FIXes begin with the same words, "is not read: flintcache
        // reads only a file named exactly", so the mark is what tells a harmless copy from lost
        // settings. Hence the extra check that a FIX is really in the report.
        if (c.line.rfind("FIX", 0) == 0) {
            EXPECT_TRUE(fix) << c.name;
        }
        if (!c.closing.empty()) {
            // The closing sentence is compared whole and not searched for, so its counts are
            // checked too: a second note from anywhere in the report would turn "1 line is marked
            // note" into another sentence and fail here.
            EXPECT_EQ(closingLine(game), c.closing + "\n") << c.name;
        }
    }
}

// flintcache under another ending in scripts\ or plugins\ is found as it is
// beside RDR2.exe: no ASI loader loads it, there or anywhere.
TEST_F(CheckerTest, CopiesUnderAnotherEndingInTheLoadersFolders) {
    // Each copy holds the same plug-in. What the report says about it can thus depend just on its
    // ending, its folder and which other copies are there.
    const std::string plugin = pluginFile();
    // The rule behind the cases: if nothing is loaded from beside RDR2.exe, one copy is picked to
    // be put in place and drew the advice to move or rename it; the others are told as further
    // copies to delete. Two lines that both said "move it" would lead the player to two copies, or
    // to one overwriting the other.
    const struct {
        const char* name;
        std::vector<std::string> copies;  // relative to the game folder
        // Turns advice around: with a good flintcache.asi beside RDR2.exe, plugins/flintcache.dll
        // is something to delete and no longer something to move up.
        bool besideToo;                   // flintcache.asi beside RDR2.exe
        std::vector<std::string> said;
        // Texts that must not be there, used where two copies could both be offered for the same
        // place. For plugins/a.asi and plugins/b.asi, just a.asi may be told as "not beside
        // RDR2.exe".
        std::vector<std::string> notSaid = {};
    } cases[] = {
        {"alone in scripts",
         {"scripts/flintcache.dll"},
         false,
         {"FIX   scripts/flintcache.dll is flintcache, but by our reading ASI loaders load only "
          "files ending in .asi, so the game does not load it. Move it one folder up, into {game}, "
          "and rename it to flintcache.asi."}},
        {"in plugins, beside RDR2.exe too",
         {"plugins/flintcache.dll"},
         true,
         {"note  plugins/flintcache.dll is a copy of flintcache that the game does not load (by "
          "our reading, ASI loaders load only files ending in .asi): delete it."}},
        {"beside a copy in scripts that loads",
         {"scripts/flintcache.asi", "scripts/flintcache.asi.old"},
         false,
         {"FIX   scripts/flintcache.asi is not beside RDR2.exe",
          "note  scripts/flintcache.asi.old is a copy of flintcache that the game does not load"}},
        {"and a copy a folder down",
         {"scripts/flintcache.dll", "mods/flintcache.asi"},
         false,
         {"FIX   scripts/flintcache.dll is flintcache",
          "note  flintcache.asi in mods/ is a copy that the game does not load"}},
        // Only the first copy is to be put in place: the others would load
        // flintcache twice, or not at all.
        {"another ending beside, two copies in scripts",
         {"flintcache.dll", "scripts/flintcache.asi", "scripts/fc.asi"},
         false,
         {"FIX   flintcache.dll is flintcache, but by our reading ASI loaders load only files "
          "ending in .asi, so the game does not load it. Rename it to flintcache.asi.",
          "FIX   scripts/fc.asi is a further copy of flintcache: by our reading, an ASI loader "
          "that also looks in scripts/ loads it as well as the one put in place beside RDR2.exe, "
          "so flintcache would run twice. Delete scripts/fc.asi.",
          "FIX   scripts/flintcache.asi is a further copy of flintcache"},
         {"Move it one folder up"}},
        {"two copies in plugins, none beside",
         {"plugins/a.asi", "plugins/b.asi"},
         false,
         {"FIX   plugins/a.asi is not beside RDR2.exe, where the zip's files belong: by our "
          "reading, only some ASI loaders look in plugins/. Move it one folder up",
          "FIX   plugins/b.asi is a further copy of flintcache"},
         {"plugins/b.asi is not beside"}},
        {"two copies a folder down, none beside",
         {"mods/flintcache.asi", "old/flintcache.asi"},
         false,
         {"FIX   flintcache.asi is in mods/, not beside RDR2.exe",
          "note  flintcache.asi in old/ is a copy that the game does not load (by our reading, ASI "
          "loaders do not look there): delete it once the one in mods/ is in place."},
         {"is in old/"}},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        if (!c.besideToo) {
            // SetUp put a good plug-in there, so the cases without one have to take it away before
            // the copies are written.
            fs::remove(game / "flintcache.asi");
        }
        for (const std::string& copy : c.copies) {
            writeBytes(game / copy, plugin);
        }
        const std::vector<std::string> said = lines();
        for (const std::string& line : c.said) {
            // The expected line may name the game folder by its full path, where the move leads
            // into it. That path is known just now, after SetUp.
            EXPECT_TRUE(saysLine(said, withGameFolder(line, game))) << c.name;
        }
        for (const std::string& line : c.notSaid) {
            EXPECT_FALSE(saysLine(said, line)) << c.name;
        }
        // Each case has at least one copy of flintcache somewhere. The general line, which sends
        // the player back to the zip, would be wrong advice next to a line that says which copy to
        // move, rename or keep.
        EXPECT_FALSE(saysLine(said, "no flintcache.asi beside")) << c.name;
    }
}

// A folder the checker may not list is told, and leaves the verdict open:
// exit code 1, and no word that flintcache will not run as set.
TEST_F(CheckerTest, AFolderItCannotListIsToldAndLeavesTheVerdictOpen) {
    // These folders could hold something that changes the verdict: the game folder itself, and
    // scripts/ and plugins/, where some loaders look. A folder further down could not, and the
    // next test treats it differently.
    const struct {
        std::string folder;  // relative to the game folder; "" for the game folder
        // For the game folder the right to enter stays and just listing is taken. Files asked for
        // by name, such as RDR2.exe and the settings file, can then still be found, and the report
        // covers the rest of the installation.
        fs::perms perms;
        std::string line;
    } cases[] = {
        {"", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
         "??    the checker could not look in {game}: it could not see what the folder holds, so "
         "it does not tell copies of flintcache under other names, copies in the folders below "
         "it other than scripts/ and plugins/, files named nearly as kvr.flintcache.ini, or "
         "leftover kvr.flintcache.~00 to ~09 files. Give your user the right to list that folder, "
         "or look in it yourself."},
        {"scripts", fs::perms::none,
         "??    the checker could not look in scripts/: it could not see what the folder holds, "
         "so it does not tell a copy of flintcache there. Give your user the right to list that "
         "folder, or look in it yourself."},
        {"plugins", fs::perms::none, "??    the checker could not look in plugins/: "},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // A settings file has to be there. The child runs as a user who may be unable to add a
        // file to the game folder, and with no settings file that alone draws a FIX, as
        // UnreadableFileAndReadOnlyFolder shows. The report could then not be free of FIX, as is
        // asked below.
        settings(readBytes(FLINTCACHE_DEFAULT_SETTINGS));
        // For the case of the game folder, the empty name leads to the folder itself, which is
        // there already, so nothing is made. scripts/ and plugins/ are not part of SetUp and are
        // made here.
        fs::create_directories(game / c.folder);
        expectAsNobody(
            game / c.folder, c.perms,
            [&](const checker::Report& report) {
                // lines() and closingLine() check again, within the child and so with its lesser
                // rights; run in the parent as root they would list the folder and say something
                // else. The exit code has to be 1 although no line is marked FIX, so a caller that
                // looks just at the exit code does not take an open question for a good result.
                return saysLine(lines(), withGameFolder(c.line, game)) &&
                       checker::exitCode(report) == 1 &&
                       checker::printed(report).find("FIX") == std::string::npos &&
                       closingLine(game) ==
                           "1 line is marked ??: the checker could not look there, so it "
                           "cannot tell everything, nor whether flintcache will run as set "
                           "here.\n";
            },
            c.folder.empty() ? "the game folder" : c.folder);
    }
}

// A folder one or two levels down holds at most a copy that the game does not
// load, which changes nothing that the other lines say: a note, and the
// verdict stands.
TEST_F(CheckerTest, AFolderBelowItCannotListIsANote) {
    // The last two cases differ in one right. With none at all, the folder can be neither entered
    // nor listed; with execute alone, a file in it can be reached by name but the names cannot be
    // listed. Both must give the same note.
    const struct {
        std::string folder;  // relative to the game folder
        fs::perms perms;
        std::string line;
    } cases[] = {
        {"mods", fs::perms::none,
         "note  the checker could not look in mods/: it could not see what the folder holds, but "
         "a copy of flintcache there is one the game does not load (by our reading, ASI loaders "
         "do not look there). Give your user the right to list that folder, or look in it "
         "yourself, if you want to know."},
        {"mods/flintcache-1.0.0", fs::perms::none,
         "note  the checker could not look in mods/flintcache-1.0.0/: "},
        // A file there may still be asked for by its name, as on Windows.
        {"mods/flintcache-1.0.0",
         fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
         "note  the checker could not look in mods/flintcache-1.0.0/: "},
    };
    for (const auto& c : cases) {
        // Runs each case twice because the note must leave the verdict alone in both directions:
        // it may not spoil a good installation, and it may not soften the FIX where flintcache is
        // not there.
        for (const bool besideToo : {true, false}) {
            TearDown();
            SetUp();
            settings(readBytes(FLINTCACHE_DEFAULT_SETTINGS));
            if (!besideToo) {
                // Leaves a report whose FIX comes from the plug-in alone, so that the second run
                // can tell that FIX from anything the unlistable folder might add.
                fs::remove(game / "flintcache.asi");
            }
            // Makes both levels of "mods/flintcache-1.0.0". The permissions are then changed on
            // the last one, so mods/ itself can still be listed and the checker finds the inner
            // folder before it is refused.
            fs::create_directories(game / c.folder);
            // With flintcache beside RDR2.exe it runs as set; without it,
            // the FIX that says so stands alone.
            expectAsNobody(
                game / c.folder, c.perms,
                [&](const checker::Report& report) {
                    return saysLine(lines(), withGameFolder(c.line, game)) &&
                           checker::printed(report).find("??") == std::string::npos &&
                           (besideToo ? checker::exitCode(report) == 0 &&
                                            closingLine(game) ==
                                                kAllWell +
                                                    " 1 line is marked note: it does not keep "
                                                    "flintcache from running as set here; act on "
                                                    "it if you want to.\n"
                                      : checker::exitCode(report) == 1 &&
                                            saysLine(lines(),
                                                     "FIX   no flintcache.asi beside "
                                                     "RDR2.exe: copy it there from the zip."));
                },
                c.folder + (besideToo ? ", flintcache beside RDR2.exe" : ", no flintcache"));
        }
    }
}
TEST_F(CheckerTest, TheZipsFilesAreListedWithWhatEachIs) {
    // Built from the same table the checker uses, so a file added to the zip is expected here
    // without a change to the test.
    std::vector<std::string> listed;
    for (const checker::ZipFile& file : checker::kZipFiles) {
        // The plug-in is left out for two reasons: SetUp has already written it with its version
        // resource, which an empty file would replace, and its line in the report has another
        // form, with the version, checked separately below.
        if (file.name != checker::kPluginFile) {
            // The zip's copy of the default file as the zip has it.
            writeBytes(game / file.name, file.name == checker::kSettingsExampleFile
                                             ? readBytes(FLINTCACHE_DEFAULT_SETTINGS)
                                             : "");
            // Each of these lines has the form "ok", the name, a colon and the description from
            // the table. The example file gets this plain line because its bytes are the default
            // file's; with any other bytes it would be told as not as the zip has it.
            listed.push_back("ok    " + std::string(file.name) + ": " + std::string(file.what));
        }
    }
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(listed.empty());
    const std::vector<std::string> said = lines();
    for (const std::string& line : listed) {
        EXPECT_TRUE(saysLine(said, line));
    }
    EXPECT_TRUE(saysLine(said, "ok    flintcache.asi " FLINTCACHE_VERSION ".0 beside RDR2.exe"));
    EXPECT_EQ(checker::exitCode(checker::checkInstall(game)), 0);
}

// A player may unpack the zip into a folder within the game folder and start the checker there.
// The checker then has to look for RDR2.exe one or two folders up, and report on that folder
// instead of the one it was started in.
TEST_F(CheckerTest, StartedInsideTheGameFolderLooksAtTheGameFolder) {
    const struct {
        std::string folder;  // where the zip was unpacked, and the checker started
        std::string move;
        // Asks for the path with a separator at its end. Such a path has an empty last part, so a
        // step to the parent would first lead to the same folder and use up one of the two levels
        // that are searched.
        bool trailingSeparator = false;  // as a shell's completion gives a folder
    } cases[] = {
        {"flintcache-1.0.0", "one folder up"},
        {"mods/flintcache", "two folders up"},
        {"mods/flintcache", "two folders up", true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        fs::create_directories(game / c.folder);
        // Moved, not copied, so none is left beside RDR2.exe. The report must then say both where
        // it is looking and where the plug-in has to go.
        fs::rename(game / "flintcache.asi", game / c.folder / "flintcache.asi");
        const std::vector<std::string> said =
            lines(c.trailingSeparator ? game / c.folder / "" : game / c.folder);
        EXPECT_TRUE(saysLine(
            said, "ok    " + (game / c.folder).string() + " is a folder inside the game folder"));
        EXPECT_TRUE(saysLine(said, "FIX   flintcache.asi is in " + c.folder +
                                       "/, not beside RDR2.exe: by our reading, ASI loaders do "
                                       "not look there. Move it " +
                                       c.move));
    }
}

TEST_F(CheckerTest, NoGameHereSaysWhereToPutIt) {
    // A neighbour of the game folder and not a folder in it. The way up goes through `top` to the
    // folder that holds it, and the game, being one step to the side, is not to be found.
    const fs::path elsewhere = top / "Downloads";
    fs::create_directories(elsewhere);
    const std::vector<std::string> said = lines(elsewhere);
    EXPECT_TRUE(saysLine(said, "FIX   there is no RDR2.exe here, nor one or two folders up"));
    // A line about the settings file would promise a default file that flintcache writes at its
    // next start, which makes no sense in a folder from which no game starts.
    EXPECT_FALSE(saysLine(said, "not there yet")) << "flintcache writes nothing where no game is";
}

TEST_F(CheckerTest, AGivenSettingsFileIsReadAsFlintcacheWould) {
    // Lies outside the game folder and has a name of its own, so both things have to be told: that
    // flintcache would not read a file of this name, and what it would take from the text if it
    // did.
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
    // Adds 41 characters a round, 40 and a separator, in names short enough for the file system.
    // `top` has 30 characters and the game folder's name adds 22, so the length goes 52, 93, 134,
    // 175, 216 and the loop stops.
    while (deep.string().size() < 200) {
        deep /= std::string(40, 'd');
    }
    // Fills up to 241 exactly: 216 are there, one goes to the separator, so 24 times 'e' are
    // added.
    deep /= std::string(241 - deep.string().size() - 1, 'e');
    // Everything below rests on this length, and it depends on the names used in SetUp. With the
    // separator it is 242; the 18 characters of kvr.flintcache.ini make 260, one more than the 259
    // allowed. If a name in SetUp changes, the computation above adapts, and this confirms it.
    ASSERT_EQ((deep / "").string().size(), 242U);
    // Makes the deep folder a game folder of its own. Without it the checker would look one and
    // two folders up, where there is no game either, and say nothing about the path.
    writeBytes(deep / "RDR2.exe", "");
    std::vector<std::string> said = lines(deep);
    EXPECT_TRUE(saysLine(said, "FIX   its path would be 260 characters long, more than the 259"));
    EXPECT_FALSE(saysLine(said, "not there yet")) << "flintcache writes no file there";
    // What a copy there sets waits for a shorter path as well.
    writeBytes(deep / "kvr.flintcache.ini.bak", "[Settings]\nAmmoMin = 3\n");
    // Both copies hold a changed AmmoMin, so each would be a FIX in an ordinary folder too. What
    // is new here is the advice: renaming at once would not help, because flintcache would not
    // read the result while the path is too long.
    writeBytes(deep / "flintcache-settings-example.ini", "[Settings]\nAmmoMin = 3\n");
    said = lines(deep);
    // The near-named copy refers to the long path as "see above" and the example file, in the next
    // expectation, as "see below". The two lines therefore stand on different sides of the
    // settings file's own line, and moving a part of the report means changing these words.
    EXPECT_TRUE(saysLine(said,
                         "FIX   kvr.flintcache.ini.bak is not read: flintcache reads only a file "
                         "named exactly kvr.flintcache.ini. flintcache touches no file here, as "
                         "the settings file's path would be too long (see above): once the game "
                         "is in a folder with a shorter path, rename it to kvr.flintcache.ini"));
    EXPECT_TRUE(saysLine(said,
                         "FIX   flintcache-settings-example.ini is not as the zip has it, but "
                         "flintcache never reads it: it reads only kvr.flintcache.ini. flintcache "
                         "touches no file here, as the settings file's path would be too long "
                         "(see below): once the game is in a folder with a shorter path, copy "
                         "flintcache-settings-example.ini as kvr.flintcache.ini"));
    // Both copies are taken away, so the next report is about the settings file itself and not
    // about files beside it.
    fs::remove(deep / "kvr.flintcache.ini.bak");
    fs::remove(deep / "flintcache-settings-example.ini");
    writeBytes(deep / "kvr.flintcache.ini", "[Settings]\nAmmoMin = 3\n");
    said = lines(deep);
    // The file is there, readable and sets AmmoMin = 3, yet the value in force is the built-in 10.
    // The report has to follow what flintcache does with the path and not what the checker itself
    // is able to open.
    EXPECT_TRUE(saysLine(said,
                         "FIX   AmmoMin = 10, the built-in value: flintcache does not read the "
                         "settings file (see above)."))
        << "flintcache touches no file there";
    EXPECT_FALSE(saysLine(said, "flintcache can read it"));
    fs::remove(deep / "kvr.flintcache.ini");
    // Drops the first character of the last folder's name, 23 times 'e' in place of 24. The
    // settings file's path shrinks from 260 to 259 characters, the longest that fits, so the test
    // holds the limit from both sides.
    const fs::path fits = deep.parent_path() / deep.filename().string().substr(1);
    // Renaming takes RDR2.exe along, so the shorter folder is a game folder too and has no
    // settings file, since that was removed just before. Hence "not there yet" is expected again.
    fs::rename(deep, fits);
    said = lines(fits);
    EXPECT_TRUE(saysLine(said, "ok    its path is 259 characters long, within the 259"))
        << "one character shorter fits";
    EXPECT_TRUE(saysLine(said, "ok    not there yet"));
}

TEST_F(CheckerTest, ChangesNothing) {
    // A folder full of things that the checker has something to say about: a misspelt section, a
    // comment after a number, a leftover temporary file and an unpacked folder. It should describe
    // these and leave them as they are.
    settings("[Setting]\nAmmoMin = 1 ; x\n");
    writeBytes(game / "kvr.flintcache.~00", "half");
    writeBytes(game / "flintcache-1.0.0" / "flintcache.asi", "dll");
    // Taken of `top` and not just of the game folder, so a file written beside the game would be
    // noticed too. The comparison covers names and contents, not times or permissions.
    const auto before = contentsBelow(top);
    // The three ways to start a check: on the game folder, on a folder inside it, which makes the
    // checker look upward, and on a file. One comparison at the end covers them together.
    checker::checkInstall(game);
    checker::checkInstall(game / "flintcache-1.0.0");
    checker::checkInstall(game / "kvr.flintcache.ini");
    EXPECT_EQ(contentsBelow(top), before);
}

TEST_F(CheckerTest, UnreadableFileAndReadOnlyFolder) {
    settings("[Settings]\nAmmoMin = 1\n");
    // Still listed in its folder but not readable by an ordinary user. The report must tell this
    // apart from a file that is not there, since with a file in place flintcache writes no default
    // one.
    fs::permissions(game / "kvr.flintcache.ini", fs::perms::none);
    // Takes the right to write from everyone and leaves reading and entering. The first check
    // below does not need this; the second, where the settings file is gone, is about whether one
    // could be added. TearDown gives the right back before it removes the folder.
    fs::permissions(game, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    // Root reads and writes anything: ask as an ordinary user.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
                // Ends the child with a code of its own, so a failure to change users is not taken
                // for a wrong report, which gives 3.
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
            const std::vector<std::string> said = lines();
            std::_Exit(saysLine(said,
                                "FIX   not there, and the checker, run with your rights, may not "
                                "add a file to this folder, nor may the game unless it runs with "
                                "more, so flintcache writes none and uses the built-in values "
                                "below. Copy flintcache-settings-example.ini from the zip "
                                "here as kvr.flintcache.ini.") &&
                               !saysLine(said, "not there yet")
                           ? 0
                           : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// An example file the checker cannot read may be as the zip has it or not;
// flintcache never reads it either way.
TEST_F(CheckerTest, AnExampleFileItCannotReadIsANote) {
    // Makes the rest of the report free of any FIX. The exit code 0 asked for below then shows
    // that the unreadable example file does not count against the installation.
    settings(readBytes(FLINTCACHE_DEFAULT_SETTINGS));
    // The bytes do differ from the zip's, and whoever may read the file would be told so. The
    // child may not, so its report must not claim a difference it has no way of seeing.
    writeBytes(game / "flintcache-settings-example.ini", "[Settings]\r\nAmmoMin = 17\r\n");
    expectAsNobody(
        game / "flintcache-settings-example.ini", fs::perms::none,
        [&](const checker::Report& report) {
            // Looks for the note and for the absence of the other line, in the child and with its
            // rights. Finding both lines would mean that the checker compared the file with
            // contents it could not read.
            const std::vector<std::string> said = lines();
            return saysLine(said,
                            "note  the checker cannot read flintcache-settings-example.ini "
                            "(another program keeps it open, or this user may not read it), so "
                            "it cannot tell whether it is as the zip has it; flintcache never "
                            "reads it.") &&
                   !saysLine(said, "is not as the zip has it") && checker::exitCode(report) == 0;
        },
        "an example file it cannot read");
}

TEST(SettingsText, EachLineIsReadAsTheLibraryReadsIt) {
    // One line of each kind in a single text, with the line ends mixed: \r\n after the first two,
    // a lone \r after the third, \n after the others. Each of the three counts as one line end,
    // and \r\n does not count as two.
    const SettingsText text = readSettingsText(
        "\xEF\xBB\xBF[ Settings ] junk\r\n; note\r\n  AmmoMin =  7 \rAmmoMax\n=3\n[x\n\n");
    // Seven line ends give eight lines, as the empty text after the last one counts as a line. A
    // fatal check, because the lines are then taken by index.
    ASSERT_EQ(text.lines.size(), 8U);
    using Kind = IniLine::Kind;
    const Kind kinds[] = {Kind::Section, Kind::Comment,         Kind::Entry, Kind::NoEquals,
                          Kind::NoName,  Kind::UnclosedSection, Kind::Blank, Kind::Blank};
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        // The kinds are told by how a line begins and whether it has an =. "AmmoMax" alone has
        // none, "=3" has one with nothing before it, and "[x" begins a header that no ] ends. The
        // table holds them in the order of the text.
        EXPECT_EQ(text.lines[i].kind, kinds[i]) << "line " << i + 1;
        // Numbers start at 1, as an editor shows them, and blank lines and comments are counted
        // too. The report sends players to these numbers.
        EXPECT_EQ(text.lines[i].number, static_cast<int>(i) + 1);
    }
    // The blanks inside the brackets are not part of the name, and " junk" after the ] does not
    // spoil the header. Both matter to the lines below it, which would otherwise belong to another
    // section or to none.
    EXPECT_EQ(text.lines[0].section, "Settings");
    EXPECT_EQ(text.lines[2].key, "AmmoMin");
    // The blanks on both sides of the value are gone, from "=  7 " to "7", as are the two before
    // the key.
    EXPECT_EQ(text.lines[2].value, "7");
    // An entry carries the name of its section, so a caller can ask which section a setting is in
    // without going back through the lines above it.
    EXPECT_EQ(text.lines[2].section, "Settings");
    EXPECT_TRUE(text.lines[2].underSection);
}

TEST(SettingsText, TheSignatureIsSkippedBeforeTheFirstLine) {
    // The library skips it, and takes the "[" alone on its line with the
    // next line as a section header.
    const SettingsText text = readSettingsText("\xEF\xBB\xBF[\rkeyboard]\ndropkey1=");
    // The lone \r ends the first line, so the header is spread over two: "[" and "keyboard]". They
    // stay two lines with their own numbers although they make one header.
    ASSERT_EQ(text.lines.size(), 3U);
    EXPECT_EQ(text.lines[0].kind, IniLine::Kind::Section);
    // The text of the line leaves the signature out. It is not visible in most editors, so quoting
    // it in the report would show the player something that is not to be seen in the file.
    EXPECT_EQ(text.lines[0].text, "[");
    EXPECT_EQ(text.lines[0].section, "keyboard");
    EXPECT_EQ(text.lines[0].continuedOn, 2);
    EXPECT_EQ(text.lines[2].kind, IniLine::Kind::Entry);
    EXPECT_EQ(text.lines[2].section, "keyboard");
    // Only one signature is skipped: a second one is text of the first line.
    EXPECT_EQ(readSettingsText("\xEF\xBB\xBF\xEF\xBB\xBF[Settings]\n").lines[0].kind,
              IniLine::Kind::NoEquals);
}

TEST(SettingsText, NumbersAreToldApart) {
    using Problem = NumberText::Problem;
    // A number out of range is no problem of reading: the value is taken and set to the nearest
    // limit, hence Problem::None with clamped true. 0xFFFFFFFF is 4294967295, above 2147483647, so
    // it is clamped and does not turn into -1. "0x-41" is read, with the sign after the prefix.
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
        // Checked for the values with a problem as well: those give no number at all, so they must
        // not be told as clamped.
        EXPECT_EQ(number.clamped, c.clamped) << c.value;
    }
    // 64 digits are one more than the 63 a value may have. The digits would also be far out of
    // range, so this shows that the length is judged before the size: the answer is TooLong and
    // not a clamped number.
    EXPECT_EQ(describeNumber(std::string(64, '1')).problem, Problem::TooLong);
}

TEST(SettingsText, TextAfterANumberIsToldForWhatItIs) {
    using Problem = NumberText::Problem;
    using After = NumberText::After;
    // Grouping needs three digits after each separator and one kind of separator throughout:
    // "1,000" and "-1,000,000" qualify, "1,00" and "1,0000" do not. An exponent needs digits, so
    // "1e" counts as letters. Quotes count as Quoted just when a matching pair holds a plain
    // number. After::Other is also what stands there when no text follows, as for "0x1e3", whose e
    // is a digit.
    const struct {
        const char* value;
        Problem problem;
        After after;
    } cases[] = {
        {"12 ; twelve", Problem::TextAfter, After::Comment},
        {"12;twelve", Problem::TextAfter, After::Comment},
        {"12 # twelve", Problem::TextAfter, After::Comment},
        {"-0x5", Problem::TextAfter, After::SignBeforeHex},
        {"+0x10", Problem::TextAfter, After::SignBeforeHex},
        {"-0X", Problem::TextAfter, After::SignBeforeHex},
        {"1,000", Problem::TextAfter, After::Grouping},
        {"-1,000,000", Problem::TextAfter, After::Grouping},
        {"1'000", Problem::TextAfter, After::Grouping},
        {"1_000", Problem::TextAfter, After::Grouping},
        {"1,000'000", Problem::TextAfter, After::Other},  // two kinds of separator
        {"1,00", Problem::TextAfter, After::Other},
        {"1,0000", Problem::TextAfter, After::Other},
        {"1e3", Problem::TextAfter, After::Exponent},
        {"1E+3", Problem::TextAfter, After::Exponent},
        {"1e-3", Problem::TextAfter, After::Exponent},
        {"1e", Problem::TextAfter, After::Letters},
        {"0x1e3", Problem::None, After::Other},  // e is a hexadecimal digit
        {"12abc", Problem::TextAfter, After::Letters},
        {"30 rounds", Problem::TextAfter, After::Letters},
        {"0x4G", Problem::TextAfter, After::Letters},
        {"30%", Problem::TextAfter, After::Other},
        {"\"164\"", Problem::Quoted, After::Other},
        {"'0x41'", Problem::Quoted, After::Other},
        {"\"-5\"", Problem::Quoted, After::Other},
        {"\"164", Problem::NoNumber, After::Other},
        {"\"LAlt\"", Problem::NoNumber, After::Other},
        {"\"12 ; x\"", Problem::NoNumber, After::Other},
        {"\"164'", Problem::NoNumber, After::Other},
        {"\"\"", Problem::NoNumber, After::Other},
    };
    for (const auto& c : cases) {
        const NumberText number = describeNumber(c.value);
        EXPECT_EQ(number.problem, c.problem) << c.value;
        // Compared for each value, with or without text after it, since the advice in the report
        // is chosen by this kind: a comment is to be moved to its own line, while 1,000 is to be
        // written as 1000.
        EXPECT_EQ(number.afterKind, c.after) << c.value;
    }
}

// The library reads a signature at the start of the file only; on any other
// line it is text of the line, so a setting behind it is read under another
// name.
TEST(SettingsText, ASignatureInsideTheFileIsTextOfItsLine) {
    // The literal is split after the signature because a hexadecimal escape takes as many
    // hexadecimal digits as follow. The A of AmmoMin is one, so written together it would become
    // part of the last byte.
    const SettingsText text = readSettingsText(
        "[Settings]\n\xEF\xBB\xBF"
        "AmmoMin = 5\n");
    ASSERT_EQ(text.lines.size(), 3U);
    EXPECT_EQ(text.lines[1].kind, IniLine::Kind::Entry);
    // The line is an ordinary entry, just with three more bytes in its key. A search for AmmoMin
    // does not find it, and that is why the report speaks of a setting that is not there although
    // the player sees it in the editor.
    EXPECT_EQ(text.lines[1].key,
              "\xEF\xBB\xBF"
              "AmmoMin");
    EXPECT_EQ(text.lines[1].value, "5");
}

TEST(SettingsText, Utf16IsToldWithOrWithoutItsMark) {
    // Begins with the two bytes of its mark, and each character follows with its low byte first:
    // "[" is 5B 00.
    const std::string little = testhost::notepadUnicode("[Settings]\r\nAmmoMin = 5\r\n");
    // Shifts the text by one byte to swap the order: a NUL goes in front, and the mark and the
    // last byte, itself a NUL, go away. "[" becomes 00 5B. This works because these characters all
    // have a zero high byte.
    const std::string big = std::string(1, '\0') + little.substr(2, little.size() - 3);
    // A NUL byte alone proves nothing: a plain text with one in it and a run of nothing but NUL
    // bytes are not UTF-16. On the other hand not every second byte has to be zero, as the case
    // with two Cyrillic letters shows, whose high byte is 04. The lengths given with the literals
    // keep the NUL bytes in.
    const struct {
        const char* name;
        std::string bytes;
        bool utf16;
    } cases[] = {
        {"little end first, with its mark", little, true},
        {"little end first", little.substr(2), true},
        {"big end first", big, true},
        {"one character", std::string("A\0", 2), true},
        {"a few letters outside the Latin script",
         testhost::notepadUnicode("; ").substr(2) + "\x14\x04\x38\x04" +
             testhost::notepadUnicode("\r\n[Settings]\r\nAmmoMin = 5\r\n").substr(2),
         true},
        {"NUL bytes alone", std::string(64, '\0'), false},
        {"a NUL byte after text", std::string("[Settings]\nAmmoMin = 3\0\n", 24), false},
        {"a NUL byte first", std::string("\0[Settings]\nAmmoMin = 3\n", 24), false},
        {"ANSI", "[Settings]\nAmmoMin = 3\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readSettingsText(c.bytes).utf16, c.utf16) << c.name;
    }
}

TEST(CheckerText, FileTextIsQuotedOnOneLine) {
    // What could disturb the output or deceive the reader is written as an escape: line breaks,
    // the escape character of terminal sequences, stray bytes that are no UTF-8, and characters
    // that cannot be seen. A quote or backslash from the file gets a backslash in front, so the
    // closing quote is unmistakable.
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
         "\"\\xC2\\x9B2J\""},                           // a C1 control in UTF-8 neither
        {"a\xEF\xBB\xBF[b", "\"a\\xEF\\xBB\\xBF[b\""},  // nor the byte-order mark nothing shows
        // Cut at 60 characters, the cut marked where no text of the file
        // can stand: after the closing quote.
        {std::string(70, 'a'), "\"" + std::string(60, 'a') + "\" (cut at 60 characters)"},
        {std::string(57, 'a') + "...", "\"" + std::string(57, 'a') + "...\""},
        {std::string(58, 'a') + "...", "\"" + std::string(58, 'a') + "..\" (cut at 60 characters)"},
    };
    for (const auto& c : cases) {
        // The last two rows hold the limit from both sides: 57 letters and three dots are 60
        // characters and stay whole, while 58 and three are 61 and lose a dot. Dots at the end of
        // the quote are thus the file's own.
        EXPECT_EQ(quoted(c.bytes), c.shown);
    }
}

TEST(CheckerText, NamesWithinReachAreSuggested) {
    // The settings' real names, among which AmmoMin and AmmoMax, or the two DropKeys, lie close
    // together. A suggestion has to choose between such neighbours or name both.
    const std::vector<std::string> keys = {"AmmoMin", "AmmoMax", "DropKey1", "DropKey2"};
    // One letter is left out. AmmoMax would take two changes and is not offered beside the nearer
    // name.
    EXPECT_EQ(checker::nearNames("AmmoMn", keys), std::vector<std::string>{"AmmoMin"});
    // Letter case does not count, and the last two letters are swapped. AmmoMax differs from the
    // typed name in those same two places, so for AmmoMin alone to come back, a swap of neighbours
    // has to count for less than two changed letters.
    EXPECT_EQ(checker::nearNames("ammomni", keys), std::vector<std::string>{"AmmoMin"});
    // Both names are one character away. With no nearer one, both are returned, in the order in
    // which the list has them.
    EXPECT_EQ(checker::nearNames("DropKey", keys),
              (std::vector<std::string>{"DropKey1", "DropKey2"}));
    // Nothing is close enough, so there is no suggestion. The report then advises deleting the
    // line or making it a comment, instead of asking whether some unrelated setting was meant.
    EXPECT_TRUE(checker::nearNames("Volume", keys).empty());
    EXPECT_EQ(checker::editDistance("Setting", "Settings"), 1U);
}

// Names as the report prints them behind a number. Digits and letters have the code of their
// character (0x31 is '1', 88 is 'X'), F1 to F24 run from 0x70 to 0x87, and the numpad's digits
// start at 0x60, so 0x65 is its 5.
TEST(CheckerText, KeysByName) {
    EXPECT_EQ(checker::keyName(164), "left Alt");
    EXPECT_EQ(checker::keyName(88), "X");
    EXPECT_EQ(checker::keyName(0x31), "1");
    EXPECT_EQ(checker::keyName(0x70), "F1");
    EXPECT_EQ(checker::keyName(0x87), "F24");
    EXPECT_EQ(checker::keyName(0x65), "Numpad 5");
    // Windows has one code for Shift, Ctrl and Alt whichever side is pressed, and others for the
    // left and right keys. The addition keeps 0x12 apart from 164, the left Alt.
    EXPECT_EQ(checker::keyName(0x10), "Shift (either)");
    EXPECT_EQ(checker::keyName(0x11), "Ctrl (either)");
    EXPECT_EQ(checker::keyName(0x12), "Alt (either)");
    // An empty text means that the checker has no name for the code. It does not mean that no key
    // sends it: that is a separate question, answered by assignedToNoKey below.
    EXPECT_EQ(checker::keyName(0xFF), "");
}

// Microsoft's list of virtual-key codes has these reserved, unassigned or
// undefined; keys send the others.
TEST(CheckerText, CodesOfNoKey) {
    // First and last code of each range, both included; a single code is written as a range with
    // equal ends.
    const std::vector<std::pair<std::int32_t, std::int32_t>> ofNoKey = {
        {0x07, 0x07}, {0x0A, 0x0B}, {0x0E, 0x0F}, {0x3A, 0x40}, {0x5E, 0x5E}, {0x88, 0x8F},
        {0x97, 0x9F}, {0xB8, 0xB9}, {0xC3, 0xDA}, {0xE0, 0xE0}, {0xE8, 0xE8}};
    // The codes of the one-byte range without its ends: 0 is no key code, and 255 is left out
    // here.
    for (std::int32_t code = 1; code <= 254; ++code) {
        const bool listed = std::any_of(ofNoKey.begin(), ofNoKey.end(), [code](const auto& range) {
            return code >= range.first && code <= range.second;
        });
        // Compares both answers for each code, so the test fails on a code that is wrongly taken
        // for unused just as on one that is wrongly taken for a key. The first would make the
        // checker warn about a key that works.
        EXPECT_EQ(checker::assignedToNoKey(code), listed) << code;
        if (!checker::keyName(code).empty()) {
            // Holds the two tables against each other. A code with a name that is also said to
            // belong to no key would give a report that names the key and then denies it.
            EXPECT_FALSE(checker::assignedToNoKey(code)) << "a key the checker names: " << code;
        }
    }
    // Keys without a name in the checker: the key beside right Shift on UK
    // layouts, the Brazilian ABNT keys, IME and launch keys.
    for (const std::int32_t key : {0xDF, 0xC1, 0xC2, 0x15, 0x19, 0x1C, 0xB4, 0xB7}) {
        // These have no name in the checker, yet real keys send them. The report must show just
        // the number for them and not the note that the hot-key cannot fire.
        EXPECT_FALSE(checker::assignedToNoKey(key)) << key;
    }
}

// The spellings of a key that a player may write instead of its code.
TEST(CheckerText, KeysWrittenByName) {
    // Names are matched whatever the letter case, and blanks or underscores inside them do not
    // matter. A hyphen does, since "-" is itself the name of a key. "Menu" and "VK_MENU" are
    // different keys: Windows calls the Alt key by the second name, while the first is the menu
    // key, 0x5D. Digits alone are no name, because the player may mean the number.
    const struct {
        const char* typed;
        std::int32_t code;  // 0: no key's name
    } cases[] = {
        // as the checker prints them, in any letter case
        {"left Alt", 0xA4},
        {"LEFT ALT", 0xA4},
        {"leftalt", 0xA4},
        {"Left_Alt", 0xA4},
        {"x", 'X'},
        {"X", 'X'},
        {"Alt (either)", 0x12},
        {"Page Up", 0x21},
        {"Numpad 5", 0x65},
        {"Numpad *", 0x6A},
        {"F12", 0x7B},
        {"f24", 0x87},
        {"Esc", 0x1B},
        {"Menu key", 0x5D},
        {"; (US layout)", 0xBA},
        // as the default file's list writes them
        {"ESCAPE", 0x1B},
        {"PAGE DOWN", 0x22},
        {"LEFT ARROW", 0x25},
        {"PRINT SCREEN", 0x2C},
        {"NUMPAD 0", 0x60},
        {"BACKSPACE", 0x08},
        {"ENTER", 0x0D},
        // as Windows names them
        {"VK_LMENU", 0xA4},
        {"vk_lmenu", 0xA4},
        {"VK_MENU", 0x12},
        {"VK_RMENU", 0xA5},
        {"VK_SHIFT", 0x10},
        {"VK_LSHIFT", 0xA0},
        {"VK_CONTROL", 0x11},
        {"VK_RCONTROL", 0xA3},
        {"VK_F5", 0x74},
        {"VK_F24", 0x87},
        {"VK_NUMPAD7", 0x67},
        {"VK_RETURN", 0x0D},
        {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20},
        {"VK_PRIOR", 0x21},
        {"VK_NEXT", 0x22},
        {"VK_SNAPSHOT", 0x2C},
        {"VK_APPS", 0x5D},
        {"VK_CAPITAL", 0x14},
        {"VK_XBUTTON1", 0x05},
        {"VK_OEM_PLUS", 0xBB},
        {"VK_OEM_3", 0xC0},
        {"VK_OEM_102", 0xE2},
        {"VK_VOLUME_MUTE", 0xAD},
        {"VK_MEDIA_PLAY_PAUSE", 0xB3},
        {"VK_X", 'X'},
        {"VK_5", '5'},
        // common short forms
        {"LAlt", 0xA4},
        {"lalt", 0xA4},
        {"RAlt", 0xA5},
        {"AltGr", 0xA5},
        {"Alt", 0x12},
        {"LCtrl", 0xA2},
        {"RCtrl", 0xA3},
        {"Ctrl", 0x11},
        {"Control", 0x11},
        {"LShift", 0xA0},
        {"RShift", 0xA1},
        {"Shift", 0x10},
        {"F5", 0x74},
        {"Escape", 0x1B},
        {"Return", 0x0D},
        {"Spacebar", 0x20},
        {"PgUp", 0x21},
        {"PgDn", 0x22},
        {"Ins", 0x2D},
        {"Del", 0x2E},
        {"PrtSc", 0x2C},
        {"Caps", 0x14},
        {"Menu", 0x5D},
        {"LWin", 0x5B},
        {"RWin", 0x5C},
        {"Num 5", 0x65},
        {"Num5", 0x65},
        {"Num +", 0x6B},
        {"LMB", 0x01},
        {"Mouse2", 0x02},
        {"Mouse4", 0x05},
        {"Left", 0x25},
        {"Up", 0x26},
        {"Comma", 0xBC},
        {"-", 0xBD},
        {"Mute", 0xAD},
        {"\"LAlt\"", 0xA4},
        {"'F5'", 0x74},
        // no key's name
        {"", 0},
        {"5", 0},
        {"164", 0},
        {"F0", 0},
        {"F25", 0},
        {"F05", 0},
        {"Numpad 10", 0},
        {"VK_LALT", 0},
        {"VK_ALT", 0},
        {"VK_", 0},
        {"VKLMENU", 0},
        {"Alt+X", 0},
        {"left-alt", 0},
        {"Win", 0},
        {"Print", 0},
        {"AmmoMin", 0},
    };
    // The text typed is what a failure shows. The rows without a code matter as much as the
    // others: a name recognised by mistake would make the report advise a key that the player did
    // not mean.
    for (const auto& c : cases) {
        const auto code = checker::keyCodeNamed(c.typed);
        if (c.code == 0) {
            EXPECT_FALSE(code) << c.typed;
        } else {
            // -1 is no key's code, so a name that is not recognised fails the comparison with a
            // readable value, where taking the value out of an empty result would throw.
            EXPECT_EQ(code.value_or(-1), c.code) << c.typed;
        }
    }
    // Every name the checker prints reads back as its code.
    for (std::int32_t code = 1; code <= 254; ++code) {
        const std::string name = checker::keyName(code);
        // Digit keys are left out of the round trip: the checker prints 0x31 as "1", but "1" typed
        // as a value is the number 1. Codes without a name have nothing to read back.
        if (!name.empty() && !(code >= '0' && code <= '9')) {
            EXPECT_EQ(checker::keyCodeNamed(name).value_or(-1), code) << name;
        }
    }
}

TEST(CheckerReport, TheClosingLineCountsWhatIsMarked) {
    using checker::Level;
    const struct {
        std::vector<Level> levels;
        std::string closing;
        int exitCode;
    } cases[] = {
        {{},
         "Nothing needs your attention: as far as this checker can tell, flintcache will run as "
         "set here.",
         0},
        {{Level::Ok, Level::Note},
         "Nothing needs your attention: as far as this checker can tell, flintcache will run as "
         "set here. 1 line is marked note: it does not keep flintcache from running as set "
         "here; act on it if you want to.",
         0},
        {{Level::Fix, Level::Ok},
         "1 line is marked FIX: flintcache will not run as set here until you do what it says.",
         1},
        {{Level::Note, Level::Fix, Level::Note, Level::Fix, Level::Fix},
         "3 lines are marked FIX: flintcache will not run as set here until you do what they "
         "say. 2 lines are marked note: they do not keep flintcache from running as set here; "
         "act on them if you want to.",
         1},
        // What the checker could not look at leaves the verdict open.
        {{Level::CouldNotLook, Level::Ok},
         "1 line is marked ??: the checker could not look there, so it cannot tell everything, "
         "nor whether flintcache will run as set here.",
         1},
        {{Level::Note, Level::CouldNotLook, Level::CouldNotLook},
         "2 lines are marked ??: the checker could not look there, so it cannot tell everything, "
         "nor whether flintcache will run as set here. 1 line is marked note: it does not keep "
         "flintcache from running as set here; act on it if you want to.",
         1},
        {{Level::CouldNotLook, Level::Fix},
         "1 line is marked FIX: flintcache will not run as set here until you do what it says. 1 "
         "line is marked ??: the checker could not look there, so it cannot tell everything.",
         1},
    };
    for (const auto& c : cases) {
        // Built by hand and without a folder, so that any mix of levels can be tried, even one
        // that is hard to bring about with real files.
        checker::Report report;
        for (const Level level : c.levels) {
            report.section("Things").findings.push_back({level, "a thing"});
        }
        const std::string printed = checker::printed(report);
        // Takes the last line as closingLine does, but from this report; closingLine itself would
        // run a check on a folder. The comparison is exact, so a sentence too many fails as well.
        EXPECT_EQ(printed.substr(printed.rfind('\n', printed.size() - 2) + 1), c.closing + "\n");
        EXPECT_EQ(checker::exitCode(report), c.exitCode);
        if (std::count(c.levels.begin(), c.levels.end(), Level::CouldNotLook) > 0) {
            EXPECT_NE(printed.find("\n  ??    a thing\n"), std::string::npos) << printed;
        }
    }
}

// The Linux build reads version resources from the files' bytes.
TEST(CheckerVersionResource, ReadsWhatAResourceCompilerWrites) {
    using flintcache_test::VersionResource;
    // What is put in and what is read back are given separately because they may differ: without a
    // translation entry in the resource, the original file name cannot be looked up and comes back
    // empty, while the version, which is stored apart from the texts, is still read.
    const struct {
        const char* name;
        VersionResource resource;
        std::string originalFilename;  // as read
    } cases[] = {
        {"64-bit", {{1, 0, 0, 0}, "flintcache.asi"}, "flintcache.asi"},
        {"32-bit", {{1, 0, 1491, 50}, "RDR2.exe", 0x0409, 1200, true, true}, "RDR2.exe"},
        {"another language", {{2, 3, 4, 5}, "Дикий.asi", 0x0419, 1251}, "Дикий.asi"},
        {"beyond 16 bits", {{1, 2, 3, 4}, "x\xF0\x9F\x90\x8E.dll"}, "x\xF0\x9F\x90\x8E.dll"},
        {"no translation", {{1, 0, 0, 0}, "flintcache.asi", 0x0409, 1200, false}, ""},
    };
    for (const auto& c : cases) {
        // Each row goes from the description to bytes and back again. The horse in "beyond 16
        // bits" is one character of four bytes in UTF-8 but two units in the resource's UTF-16, so
        // it comes through just if both are joined again.
        const std::string bytes = flintcache_test::peFileWith(c.resource);
        const auto info = checker::versionResourceIn(bytes);
        // Fatal, because the result is used right after it. It ends the whole test, so the rows
        // after a failing one are not tried.
        ASSERT_TRUE(info) << c.name;
        const auto& v = c.resource.fileVersion;
        // The four numbers joined by dots, with no padding: {1, 0, 1491, 50} has to read
        // "1.0.1491.50". 1491 does not fit into one byte, so the row also shows that each part is
        // read with its full 16 bits.
        EXPECT_EQ(info->fileVersion, std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
                                         std::to_string(v[2]) + "." + std::to_string(v[3]))
            << c.name;
        EXPECT_EQ(info->originalFilename, c.originalFilename) << c.name;
    }
}

TEST(CheckerVersionResource, AnythingElseHasNone) {
    // A good file to start from. Each check below spoils one thing in it, so a refusal can be put
    // down to that one thing.
    const std::string whole = flintcache_test::peFileWith({{1, 0, 0, 0}, "flintcache.asi"});
    // The resource ends the file: any shorter part of it cuts the resource.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(checker::versionResourceIn(std::string_view(whole).substr(0, size)))
            << size << " bytes";
    }
    std::string notPe = whole;
    // The test file has its PE signature at this offset. Changing the P alone gives the mark of
    // the older 16-bit format, so a reader that looked just for the outer MZ header would go wrong
    // here.
    notPe[0x40] = 'N';  // "NE\0\0"
    EXPECT_FALSE(checker::versionResourceIn(notPe));
    std::string badSignature = whole;
    // The four bytes are 0xFEEF04BD with the low byte first, the signature with which the fixed
    // part of a version resource begins. One changed byte is enough to make the numbers behind it
    // untrustworthy.
    badSignature[badSignature.find("\xBD\x04\xEF\xFE")] = 0;
    EXPECT_FALSE(checker::versionResourceIn(badSignature));
    // Plain text, as it would be met if a settings file were looked at for a version: the absence
    // of any header has to be an ordinary answer and not an error.
    EXPECT_FALSE(checker::versionResourceIn("[Settings]\r\nAmmoMin = 10\r\n"));
}

TEST_F(CheckerTest, VersionResourcesOfFiles) {
    // The tests above read resources from bytes in memory. This one goes through a file on disk,
    // which is how the checker meets the programs in a game folder. The ending .dll plays no part
    // in it.
    writeBytes(game / "ammo.dll", programNamed("ammo.dll", {3, 2, 1, 0}));
    const auto info = checker::versionInfo(game / "ammo.dll");
    ASSERT_TRUE(info);
    // All four parts differ, so a reader that swapped the two halves of the version, or the two
    // numbers within a half, would be noticed.
    EXPECT_EQ(info->fileVersion, "3.2.1.0");
    EXPECT_EQ(info->originalFilename, "ammo.dll");
    // An empty file and one that does not exist give the same empty result. A caller can therefore
    // ask about any name without looking first whether the file is there, but cannot learn from
    // the answer which of the two it was.
    EXPECT_FALSE(checker::versionInfo(game / "RDR2.exe")) << "an empty file";
    EXPECT_FALSE(checker::versionInfo(game / "nothing.dll")) << "no file";
}

}  // namespace
