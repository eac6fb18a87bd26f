// The shipped flintcache-check.exe under wine, in game folders that each
// check makes: stand-ins for RDR2.exe and ScriptHookRDR2.dll with version
// resources, an ASI loader's file and the real flintcache.asi. A table of
// the mistakes players make, each with the line the checker must print and
// its exit code; the README's sample report, from a real run; and the
// version resources as Windows reads them and as the Linux build does.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "checker/system.h"
#include "checker/version_resource.h"
#include "testhost/plugin_session.h"
#include "testhost/settings_texts.h"
#include "testhost/windows_files.h"
#include "tests/pe_file.h"

namespace {

using testhost::ProgramRun;

// Names the built program and its copy in the game folder alike. A test that moves the checker
// must keep this name, since check looks for it.
const std::wstring kChecker = L"flintcache-check.exe";

// A game folder with everything in its place and no settings file yet.
class GameFolder {
  public:
    explicit GameFolder(const std::wstring& name = L"Red Dead Redemption 2")
        : GameFolder(testhost::makeTemporaryFolder(), name) {}
    // In a folder of its own, `top`, which ends in a backslash.
    GameFolder(const std::wstring& top, const std::wstring& name)
        : top_(top), path_(top_ + name + L"\\") {
        // CreateDirectoryW makes one level at a time, so the outer folder comes first. If a folder
        // is already there the call fails and the folder is used as it is.
        CreateDirectoryW(top_.c_str(), nullptr);
        CreateDirectoryW(path_.c_str(), nullptr);
        const std::wstring build = testhost::executableFolder();
        copy(build + L"stand-ins\\RDR2.exe", L"RDR2.exe");
        copy(build + L"stand-ins\\ScriptHookRDR2.dll", L"ScriptHookRDR2.dll");
        copy(build + L"stand-ins\\ScriptHookRDR2.dll", L"dinput8.dll");
        copy(build + L"flintcache.asi", L"flintcache.asi");
        copy(build + kChecker, kChecker);
    }
    // Removes the outer folder, not just the game folder, so that errors.txt goes with it.
    ~GameFolder() { testhost::removeTree(top_); }
    // A copy would share the folder, and the first of the two to be destroyed would remove it
    // under the other.
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::wstring& path() const { return path_; }
    const std::wstring& top() const { return top_; }

    // Takes a full path to read from and a path within the game folder to write to, whereas both
    // paths of move are within the game folder. These functions are const because they change the
    // disk and not the members, so tests can hold a const GameFolder.
    void copy(const std::wstring& from, const std::wstring& relative) const {
        testhost::writeFileBytes(path_ + relative, testhost::readFileBytes(from));
    }
    void write(const std::wstring& relative, const std::string& bytes) const {
        // ASSERT_TRUE needs a function that returns void. It leaves just this function: the test
        // is marked as failed, but the caller goes on.
        ASSERT_TRUE(testhost::writeFileBytes(path_ + relative, bytes));
    }
    void move(const std::wstring& from, const std::wstring& to) const {
        // The new file is written before the old one is deleted. A target such as
        // scripts\flintcache.asi lies in a folder that this class does not create, so the move
        // relies on writeFileBytes to make it.
        write(to, testhost::readFileBytes(path_ + from));
        DeleteFileW((path_ + from).c_str());
    }
    void remove(const std::wstring& relative) const { DeleteFileW((path_ + relative).c_str()); }

    // The checker as a player starts it: from the folder it is in, with the
    // arguments given (a path dragged onto it). With `errorsApart`, what it
    // writes to standard error is kept apart from its output.
    ProgramRun check(const std::wstring& arguments = L"", const std::wstring& in = L"",
                     bool errorsApart = false) const {
        // The subfolder must be empty or end in a backslash, because the program's name is added
        // directly to it. The checker must have been moved there beforehand.
        const std::wstring folder = path_ + in;
        // The program's path is quoted because the default folder name has spaces. errors.txt goes
        // into the outer folder, so that it is not among the files that the checker reports on.
        return testhost::runProgram(L"\"" + folder + kChecker + L"\" " + arguments, folder,
                                    errorsApart ? top_ + L"errors.txt" : L"");
    }

  private:
    std::wstring top_;
    std::wstring path_;
};

std::string defaultSettings() {
    // The path is fixed when the tests are built. Reading the default file, rather than keeping a
    // copy of its text here, lets the tests follow it when it changes.
    return testhost::readFileBytes(testhost::fromUtf8(FLINTCACHE_DEFAULT_SETTINGS));
}

::testing::AssertionResult says(const ProgramRun& run, const std::string& line, int exitCode) {
    // A part of a line is enough, so a row may give only the middle of one, such as "Did you mean
    // [Settings]?". The text is tested before the exit code, and both failures show the whole
    // output.
    if (run.output.find(line) == std::string::npos) {
        return ::testing::AssertionFailure() << "no \"" << line << "\" in what it said:\n"
                                             << run.output;
    }
    if (run.exitCode != exitCode) {
        return ::testing::AssertionFailure()
               << "exit code " << run.exitCode << ", not " << exitCode << ":\n"
               << run.output;
    }
    return ::testing::AssertionSuccess();
}

// One row of the table: make turns a complete game folder into one with the mistake, and the run
// after it must print line. Rows that expect a FIX line have exit code 1; rows that expect an ok
// or a note line have 0.
struct Mistake {
    const char* name;
    std::function<void(const GameFolder&)> make;
    std::wstring startIn;  // where the player started the checker, below the game folder
    std::string line;
    int exitCode;
};

// GoogleTest finds this through the type's namespace and uses it in its messages; without it, a
// failure would show the row as raw bytes.
void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.name;
}

class PlayerMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(PlayerMistake, IsToldWithWhatToDo) {
    const GameFolder game;
    // The change is made on a complete folder before the checker starts, so a row lists only what
    // differs from an install with everything in place.
    GetParam().make(game);
    EXPECT_TRUE(says(game.check(L"", GetParam().startIn), GetParam().line, GetParam().exitCode));
}

// Makes the function for a row that needs nothing but a settings file. The inner lambda holds its
// own copy of the text, because it runs long after the argument it was built from is gone.
const auto kSettings = [](const std::string& bytes) {
    return [bytes](const GameFolder& game) { game.write(L"kvr.flintcache.ini", bytes); };
};

// The rows are evaluated when GoogleTest registers the tests, so defaultSettings() is called here
// before any test runs. The name of a row becomes part of the test's name: it must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Checker, PlayerMistake,
    ::testing::Values(
        Mistake{"all_in_place", kSettings(defaultSettings()), L"",
                "  ok    RDR2.exe 1.0.1491.50 and ScriptHookRDR2.dll 1.0.1491.18: after a game "
                "update, check in ScriptHookRDR2's release notes that they still go together",
                0},
        Mistake{"no_settings_file_yet", [](const GameFolder&) {}, L"",
                "  ok    not there yet: flintcache writes the default file at its next start", 0},
        Mistake{"trailing_comment", kSettings("[Settings]\r\nAmmoMin = 12 ; twelve\r\n"), L"",
                "  FIX   AmmoMin = 10, the built-in value: line 2, \"AmmoMin = 12 ; twelve\", has "
                "text after the number (\"; twelve\")",
                1},
        Mistake{"misspelt_section", kSettings("[Setting]\r\nAmmoMin = 12\r\n"), L"",
                "Did you mean [Settings]?", 1},
        Mistake{"file_named_ini_txt",
                [](const GameFolder& game) {
                    // The contents are valid settings, which leaves the file's name as the one
                    // thing to put right.
                    game.write(L"kvr.flintcache.ini.txt", "[Settings]\r\nAmmoMin = 12\r\n");
                },
                L"",
                "  FIX   kvr.flintcache.ini.txt is not read: flintcache reads only a file named "
                "exactly kvr.flintcache.ini. Rename it to kvr.flintcache.ini",
                1},
        Mistake{"zip_unpacked_into_a_folder",
                [](const GameFolder& game) {
                    // Plug-in and checker move together, while RDR2.exe stays. The checker
                    // therefore starts one folder below the game and has to find it from there,
                    // and startIn names the same subfolder.
                    game.move(L"flintcache.asi", L"flintcache-1.0.0\\flintcache.asi");
                    game.move(kChecker, L"flintcache-1.0.0\\" + kChecker);
                },
                L"flintcache-1.0.0\\",
                "  FIX   flintcache.asi is in flintcache-1.0.0\\, not beside RDR2.exe: by our "
                "reading, ASI loaders do not look there. Move it one folder up",
                1},
        Mistake{"second_copy",
                [](const GameFolder& game) {
                    // The first flintcache.asi stays in place, so two files with the same bytes
                    // lie beside RDR2.exe.
                    game.copy(testhost::executableFolder() + L"flintcache.asi",
                              L"flintcache (1).asi");
                },
                L"",
                "  FIX   flintcache (1).asi is a second copy of flintcache: by our reading, the "
                "game loads every .asi file beside RDR2.exe",
                1},
        Mistake{"renamed_copy_by_its_version_resource",
                [](const GameFolder& game) { game.move(L"flintcache.asi", L"ammo.asi"); }, L"",
                "  note  ammo.asi is flintcache under another name, and by our reading the game "
                "loads it all the same.",
                0},
        Mistake{"renamed_to_another_ending",
                [](const GameFolder& game) { game.move(L"flintcache.asi", L"flintcache.dll"); },
                L"",
                "  FIX   flintcache.dll is flintcache, but by our reading ASI loaders load only "
                "files ending in .asi, so the game does not load it. Rename it to flintcache.asi.",
                1},
        Mistake{"the_checker_is_not_the_plug_in",
                [](const GameFolder& game) { game.remove(L"flintcache.asi"); }, L"",
                "  FIX   no flintcache.asi beside RDR2.exe: copy it there from the zip.", 1},
        Mistake{"in_scripts_only",
                [](const GameFolder& game) {
                    // The file keeps its name and ending, so only the folder is wrong.
                    game.move(L"flintcache.asi", L"scripts\\flintcache.asi");
                },
                L"",
                "  FIX   scripts\\flintcache.asi is not beside RDR2.exe, where the zip's files "
                "belong: by our reading, only some ASI loaders look in scripts\\. Move it one "
                "folder up",
                1},
        Mistake{
            "no_asi_loader", [](const GameFolder& game) { game.remove(L"dinput8.dll"); }, L"",
            "  FIX   no ASI loader: neither dinput8.dll, which comes with ScriptHookRDR2, nor a "
            "loader under another name (version.dll, winmm.dll, dsound.dll, winhttp.dll). By "
            "our reading, without one the game loads no .asi file",
            1},
        Mistake{"another_asi_loader",
                [](const GameFolder& game) { game.move(L"dinput8.dll", L"version.dll"); }, L"",
                "  ok    ASI loader: version.dll (by our reading, a name other ASI loaders use)",
                0},
        Mistake{"leftover_temporary_file",
                [](const GameFolder& game) {
                    game.write(L"kvr.flintcache.ini", defaultSettings());
                    // The text breaks off in the middle of a setting, as a write cut short would
                    // leave it. A complete settings file lies beside it, so the leftover is only a
                    // note.
                    game.write(L"kvr.flintcache.~00", "[Settings]\r\nAmm");
                },
                L"",
                "  note  kvr.flintcache.~00 is left over, by our guess, from a start of flintcache "
                "cut short while it wrote the default file: delete it.",
                0},
        Mistake{"all_temporary_names_taken",
                [](const GameFolder& game) {
                    // Fills the names from ~00 to ~09. With no settings file either, the default
                    // file cannot be written, so this is a FIX where no_settings_file_yet gets an
                    // ok.
                    for (wchar_t n = L'0'; n <= L'9'; ++n) {
                        game.write(std::wstring(L"kvr.flintcache.~0") + n, "[Settings]\r\nAmm");
                    }
                },
                L"",
                "  FIX   not there, and all 10 names that flintcache first writes it under, "
                "kvr.flintcache.~00 to kvr.flintcache.~09, are taken",
                1},
        Mistake{"min_above_max",
                kSettings("[Settings]\r\nAmmoMin = 40\r\nAmmoMax = 20\r\n[Keyboard]\r\nDropKey1 "
                          "= 164\r\nDropKey2 = 88\r\n"),
                L"", "  note  AmmoMin (40) is above AmmoMax (20)", 0},
        Mistake{"key_by_its_windows_name", kSettings("[Keyboard]\r\nDropKey1 = VK_MENU\r\n"), L"",
                "  FIX   DropKey1 = 164 (left Alt), the built-in value: line 2, \"DropKey1 = "
                "VK_MENU\", holds a key's name, not its number: Alt (either) is 18, so write "
                "DropKey1 = 18.",
                1},
        Mistake{"the_zips_files", [](const GameFolder&) {}, L"",
                "  ok    flintcache-check.exe: the checker", 0},
        Mistake{"a_backup_beside_the_settings_file",
                [](const GameFolder& game) {
                    game.write(L"kvr.flintcache.ini", defaultSettings());
                    // Both files hold the same bytes, so the comparison the checker prints must
                    // find that every setting has the same value.
                    game.write(L"kvr.flintcache.ini.bak", defaultSettings());
                },
                L"",
                "  note  kvr.flintcache.ini.bak is not read: flintcache takes its settings from "
                "kvr.flintcache.ini, which is here too. Read instead, kvr.flintcache.ini.bak would "
                "give every setting the value kvr.flintcache.ini gives: delete it if you do not "
                "need it.",
                0},
        Mistake{
            "renamed_to_another_ending_in_scripts",
            [](const GameFolder& game) {
                // Joins two mistakes, the wrong ending and the wrong folder, and the advice must
                // deal with both. The expected text stops after "into ", so the rest of the line
                // is not compared.
                game.move(L"flintcache.asi", L"scripts\\flintcache.dll");
            },
            L"",
            "  FIX   scripts\\flintcache.dll is flintcache, but by our reading ASI loaders load "
            "only files ending in .asi, so the game does not load it. Move it one folder up, "
            "into ",
            1},
        Mistake{"keys_in_hexadecimal",
                kSettings("[Settings]\r\nAmmoMin = 10\r\nAmmoMax = 30\r\n[Keyboard]\r\nDropKey1 = "
                          "0x12\r\nDropKey2 = 0x47\r\n"),
                L"", "  ok    DropKey1 = 18 (Alt (either)), from line 5 under [Keyboard]", 0}),
    [](const ::testing::TestParamInfo<Mistake>& param) { return std::string(param.param.name); });

TEST(Checker, ReadsAFolderNamedOutsideTheCodePage) {
    const std::wstring name = L"\u0414\u0438\u043a\u0438\u0439 \u0417\u0430\u043f\u0430\u0434";
    BOOL lossy = FALSE;
    char ansi[64];
    // Only the flag matters, not the converted text. It is set when a character has no equal in
    // the ANSI code page. On a system whose code page is Cyrillic the name would convert, the test
    // would prove nothing, and the assertion below stops it.
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, ansi, sizeof ansi, nullptr, &lossy);
    ASSERT_TRUE(lossy) << "the folder's name must not be spellable in the ANSI code page";
    const GameFolder game(name);
    game.write(L"kvr.flintcache.ini", "[Settings]\r\nAmmoMin = 12 ; twelve\r\n");
    const ProgramRun run = game.check();
    // The first check compares the path as UTF-8, so a character lost on the way would show. The
    // second proves that the file under that path was also opened and read.
    EXPECT_TRUE(
        says(run, "Settings file: " + testhost::utf8(game.path()) + "kvr.flintcache.ini", 1));
    EXPECT_TRUE(says(run, "has text after the number", 1));
}

TEST(Checker, ReadsASettingsFileDraggedOntoIt) {
    const GameFolder game;
    game.write(L"kvr.flintcache.ini", "[Keyboard]\r\nDropKey1 = 65\r\n");
    // The quotes keep the path one argument, as the folder's name has spaces.
    const ProgramRun run = game.check(L"\"" + game.path() + L"kvr.flintcache.ini\"");
    // The file sets a single key and has no [Settings] section, and the run must still end with 0:
    // settings left out are no mistake.
    EXPECT_TRUE(says(run, "  ok    DropKey1 = 65 (A), from line 2 under [Keyboard]", 0));
}

TEST(Checker, ALockedFileIsTold) {
    const GameFolder game;
    game.write(L"kvr.flintcache.ini", defaultSettings());
    // A share mode of 0 keeps other programs from opening the file while this handle is open. The
    // checker can then see the name but not read the contents, so the handle is closed only after
    // the run.
    HANDLE lock = CreateFileW((game.path() + L"kvr.flintcache.ini").c_str(), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const ProgramRun run = game.check();
    CloseHandle(lock);
    EXPECT_TRUE(says(run, "  FIX   it is there but cannot be read", 1));
}

TEST(Checker, ChangesNothing) {
    const GameFolder game;
    // The folder gets several things to complain about at once: a misspelt section, a leftover
    // temporary file and a misplaced plug-in. Each would give the checker a reason to change
    // something.
    game.write(L"kvr.flintcache.ini", "[Setting]\r\nAmmoMin = 12 ; twelve\r\n");
    game.write(L"kvr.flintcache.~03", "");
    game.move(L"flintcache.asi", L"flintcache-1.0.0\\flintcache.asi");
    // Taken of the outer folder, so that a file written beside the game folder would show as well.
    const auto before = testhost::treeContents(game.top());
    // Starts the checker with no argument, with a file and with a subfolder. The results are
    // dropped because only the disk counts here. Errors are not kept apart, as errors.txt would
    // itself be a change in the outer folder.
    game.check();
    game.check(L"\"" + game.path() + L"kvr.flintcache.ini\"");
    game.check(L"\"" + game.path() + L"flintcache-1.0.0\"");
    EXPECT_EQ(testhost::treeContents(game.top()), before);
}

TEST(Checker, TellsItsVersionAndTheOneOfThePlugIn) {
    const GameFolder game;
    const ProgramRun run = game.check();
    EXPECT_TRUE(says(run, "flintcache-check " FLINTCACHE_VERSION ": ", 0));
    // The file version has four parts, so ".0" follows the version that the checker gives for
    // itself.
    EXPECT_TRUE(says(run, "  ok    flintcache.asi " FLINTCACHE_VERSION ".0 beside RDR2.exe", 0));
}

// The sample report of the checker's page for modders, for the folder it
// describes: every line a real run prints, and no other.
TEST(Checker, TheReadmesSampleIsARealRun) {
    const std::string readme = testhost::readFileBytes(testhost::fromUtf8(FLINTCACHE_README));
    // The line breaks in the heading and the fences make them match whole lines only, so a heading
    // one level deeper is not taken for this one. Each search starts where the one before ended.
    const std::size_t section = readme.find("\n## A sample report\n");
    ASSERT_NE(section, std::string::npos);
    const std::string fence = "\n```text\n";
    const std::size_t start = readme.find(fence, section);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("\n```\n", start + fence.size());
    ASSERT_NE(end, std::string::npos);
    // The added 1 keeps the line break that ends the sample's last line. With start at 100 and a
    // fence of 9 characters, the text begins at 109; if end is 300, it is 192 characters long.
    const std::string sample = readme.substr(start + fence.size(), end - start - fence.size() + 1);
    // The words between the heading and the sample say which folder it describes. They must fit
    // the settings file written below, so a change to one calls for a change to the other.
    ASSERT_NE(readme.substr(section, start - section)
                  .find("A settings file with a comment after a number gives"),
              std::string::npos)
        << "the sample describes another folder than this check makes";

    testhost::removeTree(L"C:\\Games\\");
    const GameFolder game(L"C:\\Games\\", L"Red Dead Redemption 2");
    game.write(L"kvr.flintcache.ini",
               "[Settings]\r\nAmmoMin = 12 ; twelve\r\nAmmoMax = 30\r\n\r\n[Keyboard]\r\n"
               "DropKey1 = 164\r\nDropKey2 = 88\r\n");
    const ProgramRun run = game.check();
    EXPECT_EQ(run.exitCode, 1);
    std::string output = run.output;
    // Erases the carriage return alone and leaves the line break, so that the output compares
    // equal to the README's lines. The search can start over each time because every turn removes
    // one pair.
    for (std::size_t at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n")) {
        output.erase(at, 1);
    }
    const auto linesOf = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // getline gives no empty line after the last line break, but keeps empty lines in between.
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    };
    const std::vector<std::string> said = linesOf(output);
    const std::vector<std::string> shown = linesOf(sample);
    // The two loops look in both directions, so a line missing from either side is reported with
    // its own message. Order and repeated lines are not compared.
    for (const std::string& line : shown) {
        EXPECT_TRUE(std::find(said.begin(), said.end(), line) != said.end())
            << "the README shows a line the checker does not print: " << line << "\nIt printed:\n"
            << output;
    }
    for (const std::string& line : said) {
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), line) != shown.end())
            << "the checker prints a line the README does not show: " << line;
    }
}

// Windows' reading of a version resource, and the Linux build's own.
TEST(Checker, ReadsVersionResourcesAsWindowsDoes) {
    const GameFolder game;
    const std::wstring build = testhost::executableFolder();
    // These four come from the build, so their resources are those of real files. The ones added
    // below are put together byte by byte for cases that these may not cover.
    std::vector<std::wstring> files = {build + L"flintcache.asi", build + kChecker,
                                       build + L"stand-ins\\RDR2.exe",
                                       build + L"stand-ins\\ScriptHookRDR2.dll"};
    // The third name is Cyrillic, written here as UTF-8, and is filed under 0x0419 and 1251, which
    // the reader must turn into the key "041904e3".
    const flintcache_test::VersionResource made[] = {
        {{1, 2, 3, 4}, "flintcache.asi"},
        {{1, 0, 1491, 50}, "RDR2.exe", 0x0409, 1200, true, true},
        {{2, 3, 4, 5}, "\xD0\x94\xD0\xB8\xD0\xBA\xD0\xB8\xD0\xB9.asi", 0x0419, 1251},
        {{1, 0, 0, 0}, "flintcache.asi", 0x0409, 1200, false},
    };
    for (std::size_t i = 0; i < std::size(made); ++i) {
        const std::wstring name = L"made" + std::to_wstring(i) + L".dll";
        game.write(name, flintcache_test::peFileWith(made[i]));
        files.push_back(game.path() + name);
    }
    for (const std::wstring& file : files) {
        const auto windows = checker::versionInfo(file);
        const auto own = checker::versionResourceOf(file);
        // Both results must be there before they are dereferenced below. This also keeps two
        // readers that find nothing from passing as agreement. The path in the message tells which
        // of the eight files failed.
        ASSERT_TRUE(windows) << testhost::utf8(file);
        ASSERT_TRUE(own) << testhost::utf8(file);
        EXPECT_EQ(own->fileVersion, windows->fileVersion) << testhost::utf8(file);
        EXPECT_EQ(own->originalFilename, windows->originalFilename) << testhost::utf8(file);
    }
}

// What a player may give the checker that is no game folder and no
// settings file: each gets one line that names it and says what to give,
// and exit code 2. A folder, an empty file or a large one is a normal input
// and gets its usual report.
struct GivenInput {
    const char* name;
    std::wstring arguments;  // {game} stands for the game folder, with its backslash
    std::string line;        // a whole line the checker must print
    int exitCode;
    // Left empty when the folder is to stay as it was made. Calling an empty std::function throws,
    // so the test asks first.
    std::function<void(const GameFolder&)> make = {};
};

void PrintTo(const GivenInput& input, std::ostream* out) {
    *out << input.name;
}

class GivenToTheChecker : public ::testing::TestWithParam<GivenInput> {};

TEST_P(GivenToTheChecker, GetsOneLineOrItsReport) {
    const GameFolder game;
    if (GetParam().make) {
        GetParam().make(game);
    }
    std::wstring arguments = GetParam().arguments;
    for (std::size_t at = arguments.find(L"{game}"); at != std::wstring::npos;
         at = arguments.find(L"{game}")) {
        // The 6 is the length of "{game}". The path put in ends in a backslash, so a row that
        // closes its quotes right after it adds one more: Windows programs commonly read two
        // backslashes before a quote as one, and the quote then ends the argument.
        arguments.replace(at, 6, game.path());
    }
    // Exit code 2 marks a usage error, and only for those are the two streams kept apart. The
    // other rows look for their line in the report.
    const bool usageError = GetParam().exitCode == 2;
    const ProgramRun run = game.check(arguments, L"", usageError);
    if (!usageError) {
        EXPECT_TRUE(says(run, GetParam().line, GetParam().exitCode));
        return;
    }
    // On standard error, where a script that reads the report expects it.
    EXPECT_EQ(run.output, "") << "a usage error on standard output";
    // says looks at output alone, so a copy of the run carries the error text there.
    ProgramRun errors = run;
    errors.output = run.errors;
    EXPECT_TRUE(says(errors, GetParam().line, 2));
    // One line break in all means a single line that is also properly ended.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
        << "one line, not the usage:\n"
        << run.errors;
}

// The ending that the usage errors in the table share, so that a change of wording is made once.
const std::string kWhatToGive = ": give the game folder or your settings file (see --help)";

// Two rows begin their expected text at "is ", because the path printed before it changes with the
// temporary folder. The row with the long path joins three names of 100 characters: each is short
// enough for a file name, but together they pass the 260 characters of MAX_PATH.
INSTANTIATE_TEST_SUITE_P(
    Checker, GivenToTheChecker,
    ::testing::Values(
        GivenInput{"a_second_argument", L"one two",
                   "error: one folder or file at most, not 2" + kWhatToGive, 2},
        GivenInput{"nothing_there", L"\"{game}nothing here\"", "is no folder or file" + kWhatToGive,
                   2},
        GivenInput{"the_device_nul", L"NUL",
                   "error: NUL is a device, not a folder or a file" + kWhatToGive, 2},
        GivenInput{"the_device_con", L"CON",
                   "error: CON is a device, not a folder or a file" + kWhatToGive, 2},
        GivenInput{"a_path_too_long_for_windows",
                   L"\"{game}" + std::wstring(100, L'x') + L"\\" + std::wstring(100, L'y') + L"\\" +
                       std::wstring(100, L'z') + L"\\kvr.flintcache.ini\"",
                   "is a path longer than this system allows" + kWhatToGive, 2},
        GivenInput{"the_game_folder_with_a_trailing_backslash", L"\"{game}\\\"",
                   "  ok    not there yet: flintcache writes the default file at its next start, "
                   "and uses the built-in values below",
                   0},
        GivenInput{"an_empty_settings_file", L"\"{game}kvr.flintcache.ini\"",
                   "  note  AmmoMin = 10, the built-in value: the file has no [Settings] section: "
                   "add one, with AmmoMin under it.",
                   0, [](const GameFolder& game) { game.write(L"kvr.flintcache.ini", ""); }},
        GivenInput{"a_settings_file_of_100_mb", L"\"{game}kvr.flintcache.ini\"",
                   "  ok    DropKey2 = 88 (X), from line " +
                       std::to_string(testhost::lineNumberOf(defaultSettings(), "DropKey2 = 88")) +
                       " under [Keyboard]",
                   0,
                   [](const GameFolder& game) {
                       // 100 << 20 is 104857600 bytes. The expected line number is counted in the
                       // file without padding, so the padding must not move the line with
                       // DropKey2.
                       game.write(L"kvr.flintcache.ini",
                                  testhost::paddedWithComments(defaultSettings(), 100 << 20));
                   }}),
    [](const ::testing::TestParamInfo<GivenInput>& param) {
        // Without this function the tests would be known by their index, which shifts when a row
        // is put in.
        return std::string(param.param.name);
    });

TEST(Checker, HelpIsTheUsage) {
    const GameFolder game;
    // Asking for help is no usage error, so the exit code is 0 and not 2.
    EXPECT_TRUE(says(game.check(L"--help"), "usage: flintcache-check", 0));
}

}  // namespace
