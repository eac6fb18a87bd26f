// The flintcache-check program given each kind of input: what is no folder
// or file gets one line on standard error that names it and exit code 2; a
// folder, an empty, unreadable or large file gets its usual report, on
// standard output. Every row runs in a private TMPDIR under a watchdog and
// leaves it empty, as the checker writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testhost/watched_run.h"

namespace {

namespace fs = std::filesystem;

// A row gives the checker `args`, where {w} stands for the row's work folder
// and {long} for a path longer than the system allows.
struct CheckerInput {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string says;       // a text of its output: the line, or one of the report's
    bool asNobody = false;  // root reads anything: ask as nobody
};

void PrintTo(const CheckerInput& c, std::ostream* out) {
    *out << c.name;
}

using testhost::kNonAscii;

class CheckerInputTest : public ::testing::TestWithParam<CheckerInput> {
  protected:
    void SetUp() override {
        for (const fs::path& game : {fs::path("game"), fs::path(kNonAscii)}) {
            for (const char* file : {"RDR2.exe", "ScriptHookRDR2.dll", "dinput8.dll"}) {
                work_.write(game / file, "");
            }
        }
        work_.write("game/empty/kvr.flintcache.ini", "");
        work_.write("game/locked/kvr.flintcache.ini", "[Settings]\nAmmoMin = 3\n");
        fs::permissions(work_.path() / "game/locked/kvr.flintcache.ini", fs::perms::none);
        work_.write(fs::path(kNonAscii) / "kvr.flintcache.ini", "[Settings]\nAmmoMin = 3\n");
        // 100 MB that take no room on the disk: NUL bytes, read and told.
        work_.write("game/huge/kvr.flintcache.ini", "[Settings]\nAmmoMin = 3\n");
        fs::resize_file(work_.path() / "game/huge/kvr.flintcache.ini", 100'000'000);
    }

    const testhost::RowFolder work_{"flintcache-check"};
};

TEST_P(CheckerInputTest, OneLineOrItsUsualReport) {
    const CheckerInput& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(work_.expand(arg));
    }
    const fs::path tmpdir = work_.path() / "tmp";
    const testhost::WatchedRun ran = testhost::runWatched(
        FLINTCACHE_CHECKER_PROGRAM, args, tmpdir.string(), c.asNobody, work_.path());
    ASSERT_TRUE(ran.exitCode.has_value()) << "still running after a minute:\n" << ran.out;
    EXPECT_EQ(*ran.exitCode, c.exitCode) << ran.out << ran.err;
    if (c.exitCode == 2) {
        // On standard error, where a script that reads the report expects it.
        EXPECT_EQ(ran.out, "") << "a usage error on standard output";
        EXPECT_NE(ran.err.find(work_.expand(c.says)), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.rfind("error: ", 0), 0U) << ran.err;
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line, not the usage:\n"
                                                          << ran.err;
    } else {
        EXPECT_NE(ran.out.find(work_.expand(c.says)), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find("flintcache-check "), std::string::npos) << ran.out;
        EXPECT_EQ(ran.err, "");
    }
    EXPECT_TRUE(fs::is_empty(tmpdir)) << "the checker left something in TMPDIR";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CheckerInputTest,
    ::testing::Values(
        CheckerInput{"help", {"--help"}, 0, "\nany other file is read as a settings file.\n"},
        CheckerInput{"a_second_argument",
                     {"{w}/game", "{w}/game"},
                     2,
                     "error: one folder or file at most, not 2: give the game folder or your "
                     "settings file (see --help)\n"},
        CheckerInput{"nothing_there",
                     {"{w}/game/missing.ini"},
                     2,
                     "error: {w}/game/missing.ini is no folder or file: give the game folder or "
                     "your settings file (see --help)\n"},
        CheckerInput{"a_device",
                     {"/dev/zero"},
                     2,
                     "error: /dev/zero is a device, not a folder or a file: give the game "
                     "folder or your settings file (see --help)\n"},
        CheckerInput{"a_path_too_long",
                     {"{long}"},
                     2,
                     "is a path longer than this system allows: give the game folder or your "
                     "settings file (see --help)\n"},
        CheckerInput{"the_game_folder",
                     {"{w}/game"},
                     1,
                     "  ok    not there yet: flintcache writes the default file at its next start"},
        CheckerInput{"an_empty_file",
                     {"{w}/game/empty/kvr.flintcache.ini"},
                     1,
                     "  ok    the checker can read it, but it is empty: flintcache finds no "
                     "setting in it\n"},
        CheckerInput{"an_unreadable_file",
                     {"{w}/game/locked/kvr.flintcache.ini"},
                     1,
                     "  FIX   it cannot be read (another program keeps it open, or this user may "
                     "not read it)",
                     true},
        CheckerInput{"a_file_of_100_mb",
                     {"{w}/game/huge/kvr.flintcache.ini"},
                     1,
                     "  note  line 3 holds a NUL byte, where flintcache stops reading, but only "
                     "blanks, comments and NUL bytes follow it, so it misses nothing."},
        CheckerInput{"a_folder_outside_the_code_page",
                     {"{w}/" + kNonAscii},
                     1,
                     "  ok    AmmoMin = 3, from line 2 under [Settings]"}),
    [](const ::testing::TestParamInfo<CheckerInput>& param) {
        return std::string(param.param.name);
    });

}  // namespace
