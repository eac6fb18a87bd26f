// The shipped flintcache-check.exe under wine, in game folders that each
// check makes: stand-ins for RDR2.exe and ScriptHookRDR2.dll with version
// resources, an ASI loader's file and the real flintcache.asi. A table of
// the mistakes players make, each with the line the checker must print and
// its exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testhost/plugin_session.h"
#include "testhost/windows_files.h"

namespace {

using testhost::ProgramRun;

const std::wstring kChecker = L"flintcache-check.exe";
const std::string kFine = "Nothing needs your attention: flintcache will run as set here.";

// A game folder with everything in its place and no settings file yet.
class GameFolder {
  public:
    explicit GameFolder(const std::wstring& name = L"Red Dead Redemption 2")
        : top_(testhost::makeTemporaryFolder()), path_(top_ + name + L"\\") {
        CreateDirectoryW(path_.c_str(), nullptr);
        const std::wstring build = testhost::executableFolder();
        copy(build + L"stand-ins\\RDR2.exe", L"RDR2.exe");
        copy(build + L"stand-ins\\ScriptHookRDR2.dll", L"ScriptHookRDR2.dll");
        copy(build + L"stand-ins\\ScriptHookRDR2.dll", L"dinput8.dll");
        copy(build + L"flintcache.asi", L"flintcache.asi");
        copy(build + kChecker, kChecker);
    }
    ~GameFolder() { testhost::removeTree(top_); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::wstring& path() const { return path_; }
    const std::wstring& top() const { return top_; }

    void copy(const std::wstring& from, const std::wstring& relative) const {
        testhost::writeFileBytes(path_ + relative, testhost::readFileBytes(from));
    }
    void write(const std::wstring& relative, const std::string& bytes) const {
        ASSERT_TRUE(testhost::writeFileBytes(path_ + relative, bytes));
    }
    void move(const std::wstring& from, const std::wstring& to) const {
        write(to, testhost::readFileBytes(path_ + from));
        DeleteFileW((path_ + from).c_str());
    }
    void remove(const std::wstring& relative) const { DeleteFileW((path_ + relative).c_str()); }

    // The checker as a player starts it: from the folder it is in, with the
    // arguments given (a path dragged onto it).
    ProgramRun check(const std::wstring& arguments = L"", const std::wstring& in = L"") const {
        const std::wstring folder = path_ + in;
        return testhost::runProgram(L"\"" + folder + kChecker + L"\" " + arguments, folder);
    }

  private:
    std::wstring top_;
    std::wstring path_;
};

std::string defaultSettings() {
    return testhost::readFileBytes(testhost::fromUtf8(FLINTCACHE_DEFAULT_SETTINGS));
}

::testing::AssertionResult says(const ProgramRun& run, const std::string& line, int exitCode) {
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

struct Mistake {
    const char* name;
    std::function<void(const GameFolder&)> make;
    std::wstring startIn;  // where the player started the checker, below the game folder
    std::string line;
    int exitCode;
};

void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.name;
}

class PlayerMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(PlayerMistake, IsToldWithWhatToDo) {
    const GameFolder game;
    GetParam().make(game);
    EXPECT_TRUE(says(game.check(L"", GetParam().startIn), GetParam().line, GetParam().exitCode));
}

const auto kSettings = [](const std::string& bytes) {
    return [bytes](const GameFolder& game) { game.write(L"kvr.flintcache.ini", bytes); };
};

INSTANTIATE_TEST_SUITE_P(
    Checker, PlayerMistake,
    ::testing::Values(
        Mistake{"all_in_place", kSettings(defaultSettings()), L"",
                "  ok    RDR2.exe 1.0.1491.50 and ScriptHookRDR2.dll 1.0.1491.18: after a game "
                "update, check in ScriptHookRDR2's release notes that they still go together",
                0},
        Mistake{"no_settings_file_yet", [](const GameFolder&) {}, L"",
                "  ok    not there yet: flintcache writes the default file at its first start", 0},
        Mistake{"trailing_comment", kSettings("[Settings]\r\nAmmoMin = 12 ; twelve\r\n"), L"",
                "  FIX   AmmoMin = 10, the built-in value: line 2, \"AmmoMin = 12 ; twelve\", has "
                "text after the number (\"; twelve\")",
                1},
        Mistake{"misspelt_section", kSettings("[Setting]\r\nAmmoMin = 12\r\n"), L"",
                "Did you mean [Settings]?", 1},
        Mistake{"file_named_ini_txt",
                [](const GameFolder& game) {
                    game.write(L"kvr.flintcache.ini.txt", "[Settings]\r\nAmmoMin = 12\r\n");
                },
                L"",
                "  FIX   kvr.flintcache.ini.txt is not read: flintcache reads only a file named "
                "exactly kvr.flintcache.ini. Rename it to kvr.flintcache.ini",
                1},
        Mistake{"zip_unpacked_into_a_folder",
                [](const GameFolder& game) {
                    game.move(L"flintcache.asi", L"flintcache-1.0.0\\flintcache.asi");
                    game.move(kChecker, L"flintcache-1.0.0\\" + kChecker);
                },
                L"flintcache-1.0.0\\",
                "  FIX   flintcache.asi is in flintcache-1.0.0\\, not beside RDR2.exe: ASI "
                "loaders do not look there. Move it one folder up",
                1},
        Mistake{"second_copy",
                [](const GameFolder& game) {
                    game.copy(testhost::executableFolder() + L"flintcache.asi",
                              L"flintcache (1).asi");
                },
                L"",
                "  FIX   flintcache (1).asi is a second copy of flintcache: the game loads every "
                ".asi file beside RDR2.exe",
                1},
        Mistake{"renamed_copy_by_its_version_resource",
                [](const GameFolder& game) { game.move(L"flintcache.asi", L"ammo.asi"); }, L"",
                "  note  ammo.asi is flintcache under another name", 0},
        Mistake{"in_scripts_only",
                [](const GameFolder& game) {
                    game.move(L"flintcache.asi", L"scripts\\flintcache.asi");
                },
                L"",
                "  note  scripts\\flintcache.asi: only ASI loaders that look in scripts\\ load it "
                "from there",
                0},
        Mistake{"no_asi_loader", [](const GameFolder& game) { game.remove(L"dinput8.dll"); }, L"",
                "  FIX   no ASI loader", 1},
        Mistake{"another_asi_loader",
                [](const GameFolder& game) { game.move(L"dinput8.dll", L"version.dll"); }, L"",
                "  ok    ASI loader: version.dll (a name other ASI loaders use)", 0},
        Mistake{"leftover_temporary_file",
                [](const GameFolder& game) {
                    game.write(L"kvr.flintcache.ini", defaultSettings());
                    game.write(L"kvr.flintcache.~00", "[Settings]\r\nAmm");
                },
                L"", "  FIX   kvr.flintcache.~00 is left over from a first start", 1},
        Mistake{"min_above_max", kSettings("[Settings]\r\nAmmoMin = 40\r\nAmmoMax = 20\r\n"), L"",
                "  FIX   AmmoMin (40) is above AmmoMax (20)", 1},
        Mistake{"keys_in_hexadecimal",
                kSettings("[Settings]\r\nAmmoMin = 10\r\nAmmoMax = 30\r\n[Keyboard]\r\nDropKey1 = "
                          "0x12\r\nDropKey2 = 0x47\r\n"),
                L"", "  ok    DropKey1 = 18 (Alt), from line 5 under [Keyboard]", 0}),
    [](const ::testing::TestParamInfo<Mistake>& param) { return std::string(param.param.name); });

TEST(Checker, ReadsAFolderNamedOutsideTheCodePage) {
    const std::wstring name = L"\u0414\u0438\u043a\u0438\u0439 \u0417\u0430\u043f\u0430\u0434";
    BOOL lossy = FALSE;
    char ansi[64];
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, ansi, sizeof ansi, nullptr, &lossy);
    ASSERT_TRUE(lossy) << "the folder's name must not be spellable in the ANSI code page";
    const GameFolder game(name);
    game.write(L"kvr.flintcache.ini", "[Settings]\r\nAmmoMin = 12 ; twelve\r\n");
    const ProgramRun run = game.check();
    EXPECT_TRUE(
        says(run, "Settings file: " + testhost::utf8(game.path()) + "kvr.flintcache.ini", 1));
    EXPECT_TRUE(says(run, "has text after the number", 1));
}

TEST(Checker, ReadsASettingsFileDraggedOntoIt) {
    const GameFolder game;
    game.write(L"kvr.flintcache.ini", "[Keyboard]\r\nDropKey1 = 65\r\n");
    const ProgramRun run = game.check(L"\"" + game.path() + L"kvr.flintcache.ini\"");
    EXPECT_TRUE(says(run, "  ok    DropKey1 = 65 (A), from line 2 under [Keyboard]", 1));
}

TEST(Checker, ALockedFileIsTold) {
    const GameFolder game;
    game.write(L"kvr.flintcache.ini", defaultSettings());
    HANDLE lock = CreateFileW((game.path() + L"kvr.flintcache.ini").c_str(), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const ProgramRun run = game.check();
    CloseHandle(lock);
    EXPECT_TRUE(says(run, "  FIX   it is there but cannot be read", 1));
}

TEST(Checker, ChangesNothing) {
    const GameFolder game;
    game.write(L"kvr.flintcache.ini", "[Setting]\r\nAmmoMin = 12 ; twelve\r\n");
    game.write(L"kvr.flintcache.~03", "");
    game.move(L"flintcache.asi", L"flintcache-1.0.0\\flintcache.asi");
    const auto before = testhost::treeContents(game.top());
    game.check();
    game.check(L"\"" + game.path() + L"kvr.flintcache.ini\"");
    game.check(L"\"" + game.path() + L"flintcache-1.0.0\"");
    EXPECT_EQ(testhost::treeContents(game.top()), before);
}

TEST(Checker, TellsItsVersionAndTheOneOfThePlugIn) {
    const GameFolder game;
    const ProgramRun run = game.check();
    EXPECT_TRUE(says(run, "flintcache-check " FLINTCACHE_VERSION ": ", 0));
    EXPECT_TRUE(says(run, "  ok    flintcache.asi " FLINTCACHE_VERSION ".0 beside RDR2.exe", 0));
}

TEST(Checker, UsageErrors) {
    const GameFolder game;
    EXPECT_TRUE(says(game.check(L"one two"), "error: one folder or file at most", 2));
    EXPECT_TRUE(says(game.check(L"\"" + game.path() + L"nothing here\""),
                     "error: no such folder or file: ", 2));
    EXPECT_TRUE(says(game.check(L"--help"), "usage: flintcache-check", 0));
}

}  // namespace
