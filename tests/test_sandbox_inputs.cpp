// The flintcache-sandbox program given what is wrong for an input: each
// option with each kind of file or value that does not fit it. Every row
// runs the program in a private TMPDIR under a watchdog and wants its exit
// code, one line on standard error that names the input, and the TMPDIR
// left empty.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testhost/watched_run.h"

namespace {

namespace fs = std::filesystem;

// A row runs the program with `args`, where {w} stands for the row's work
// folder and {long} for a path longer than the system allows.
struct InputCase {
    // Doubles as the last part of the test's name, through the lambda at the end of the suite
    // below, so GoogleTest needs it unique among the rows and made of letters, digits and
    // underscores.
    const char* name;
    // Kept with the placeholders in it, because the rows are built before any work folder exists.
    // The test body expands each argument once its own folder is there.
    std::vector<std::string> args;
    // Also picks which checks are made: 0 wants a report on standard output and silence on
    // standard error, any other value wants one error line and no report. Rows that leave it out
    // expect a refusal with code 2.
    int exitCode = 2;
    // What the line on standard error must hold: the option, the path.
    std::vector<std::string> says{};
    bool asNobody = false;  // root reads and writes anything: ask as nobody
    std::string tmpdir{};   // TMPDIR instead of the private one
    std::string path{};     // PATH instead of the system's folders
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InputCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const InputCase& c, std::ostream* out) {
    *out << c.name;
}

// A scene the sandbox accepts: the scenario_outside_the_code_page row runs it through to exit code
// 0. Being valid, it leaves only the permissions, or the clash with --trace, as the reason for a
// refusal in the other rows that use it.
const std::string kStreet = R"({"name": "x", "peds": [{"handle": 2, "position": [5, 0, 0],
    "weapon": "WEAPON_REVOLVER_CATTLEMAN"}]})";
// Settings the sandbox accepts, with Windows line ends. The unreadable copy holds the same text,
// so its row can fail only on the permissions.
const std::string kSettings = "[Settings]\r\nAmmoMin = 3\r\nAmmoMax = 4\r\n";
using testhost::kNonAscii;

using Ran = testhost::WatchedRun;

// GoogleTest makes a new fixture object for each row, so each row gets its own folder and nothing
// one run leaves there can reach the next.
class SandboxInputTest : public ::testing::TestWithParam<InputCase> {
  protected:
    // Lays out the inputs of all the rows whichever row is running, so a row can name any of them.
    // The filesystem calls used here throw on failure, which fails the test before the program is
    // started.
    void SetUp() override {
        fs::create_directories(work_.path() / "folder");
        // A single name of 250 characters stays under the 255 bytes that Linux file systems
        // commonly allow, so the folder can be made, yet a path through it is long enough for the
        // tmpdir_too_deep_for_the_plug_in row.
        fs::create_directories(work_.path() / "deep" / std::string(250, 'd'));
        work_.write("street.json", kStreet);
        work_.write("settings.ini", kSettings);
        work_.write("empty.json", "");
        work_.write("empty.ini", "");
        // Nothing here creates the folder kNonAscii, nor "windows" further down, so this relies on
        // write making the parent folder of the file it is given.
        work_.write(fs::path(kNonAscii) / "street.json", kStreet);
        work_.write(fs::path(kNonAscii) / "kvr.flintcache.ini", kSettings);
        for (const char* name : {"unreadable.json", "unreadable.ini"}) {
            // "unreadable." takes up indexes 0 to 10, so index 11 is the first letter of the
            // extension: 'j' for json, 'i' for ini. Another name in this list has to keep that
            // length.
            work_.write(name, name[11] == 'j' ? kStreet : kSettings);
            // Comes after the write, since with no permission bits left a user other than root
            // could not open the file to fill it.
            fs::permissions(work_.path() / name, fs::perms::none);
        }
        // 100 MB that take no room on the disk.
        for (const char* name : {"huge.json", "huge.ini"}) {
            // The file has to exist before resize_file can stretch it. Its 100,000,000 bytes are
            // far beyond the 4 MiB (4,194,304 bytes) named in the expected message.
            work_.write(name, "");
            fs::resize_file(work_.path() / name, 100'000'000);
        }
        // A Windows build as the launch looks for it, and a PATH with what
        // cmake/wine-run.sh runs but wine.
        for (const char* name : {"sandbox.exe", "flintcache.asi", "ScriptHookRDR2.dll"}) {
            // Empty files are enough: the wine_missing row has to get past the search for the
            // build and stop at the missing wine.
            work_.write(fs::path("windows") / name, "");
        }
        // The wine_missing row uses this folder as its whole PATH, so a wine installed on the
        // machine is not found and the row gives the same result there.
        fs::create_directories(work_.path() / "bin");
        for (const char* tool : {"sh", "dirname", "mkdir"}) {
            fs::create_symlink(fs::path("/usr/bin") / tool, work_.path() / "bin" / tool);
        }
        fs::create_directories(work_.path() / "readonly");
        // Replaces the mode with read and search for everybody, 0555. The folder can still be
        // found and entered, so the rows that write into it fail for want of write permission and
        // not because the folder is missing.
        fs::permissions(work_.path() / "readonly",
                        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
    }

    // Built before SetUp runs and destroyed after the test body, so the paths handed to the
    // program stay valid for the whole run.
    const testhost::RowFolder work_{"flintcache-inputs"};
};

TEST_P(SandboxInputTest, OneLineNamesTheInputAndNothingIsLeftBehind) {
    const InputCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        // For example "{w}/folder" turns into the path of "folder" inside this row's work folder.
        args.push_back(work_.expand(arg));
    }
    const std::string tmpdir =
        !c.tmpdir.empty() ? work_.expand(c.tmpdir) : (work_.path() / "tmp").string();
    testhost::RunSetting setting;
    if (!c.path.empty()) {
        setting.path = work_.expand(c.path);
    }
    // The program gets 60 seconds. If it is still running then, exitCode comes back empty, which
    // the next check reports.
    const Ran ran = testhost::runWatched(FLINTCACHE_SANDBOX_PROGRAM, args, tmpdir, c.asNobody,
                                         work_.path(), 60, setting);

    // Has to be an ASSERT: it leaves the test here, so the lines below can read the exit code out
    // of the optional.
    ASSERT_TRUE(ran.exitCode.has_value()) << "still running after a minute:\n" << ran.err;
    EXPECT_EQ(*ran.exitCode, c.exitCode) << ran.err;
    // This is how the GNU C++ library's terminate handler begins its message when an exception
    // escapes. A refusal has to come from the program's own error handling.
    EXPECT_EQ(ran.err.find("terminate called"), std::string::npos) << ran.err;
    if (c.exitCode == 0) {
        EXPECT_NE(ran.out.find("peds looked after"), std::string::npos) << ran.out << ran.err;
        // Exact, so even a warning fails a row that expects success.
        EXPECT_EQ(ran.err, "");
    } else {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(ran.err.rfind("error: ", 0), 0U) << ran.err;
        // Stops the test on empty output, where back() would be undefined and size() - 1 would
        // wrap round.
        ASSERT_FALSE(ran.err.empty());
        EXPECT_EQ(ran.err.back(), '\n') << ran.err;
        // The first line break must also be the last character. For "error: x\n", 9 characters
        // long, find gives 8, which is 9 - 1; a second line would put the first break earlier.
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line:\n" << ran.err;
        EXPECT_EQ(ran.err.find("usage:"), std::string::npos) << ran.err;
        // Holds for the /dev/full rows too. That device opens normally and fails on writing, so
        // the report must not be printed before the failure is known.
        EXPECT_EQ(ran.out, "") << "no report for a run refused";
    }
    // Each piece is looked for by itself, in no set order. The {long} rows use this to check the
    // text before and after the path without repeating the path.
    for (const std::string& said : c.says) {
        EXPECT_NE(ran.err.find(work_.expand(said)), std::string::npos)
            << "the line does not name " << work_.expand(said) << ":\n"
            << ran.err;
    }
    // With an error code the iterator does not throw on a folder that is not there but starts at
    // its end. The tmpdir_missing row needs that: its TMPDIR does not exist, and the list stays
    // empty.
    std::error_code missing;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmpdir, missing)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << "left in TMPDIR: " << ::testing::PrintToString(left);
}

// Ctrl+C or SIGTERM in the middle of a run: the run's game folder goes with
// it, and the program still ends by the signal.
TEST(SandboxSignalTest, ARunStoppedBySignalLeavesItsTmpdirEmpty) {
    // Each signal gets a new work folder, so what the first run might leave is not counted against
    // the second.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(::strsignal(signal));
        const testhost::RowFolder work("flintcache-signal");
        const fs::path tmpdir = work.path() / "tmp";
        // Used both during the run and after it. This iterator throws when the folder is missing,
        // so tmpdir has to exist by the first call.
        const auto entries = [&tmpdir] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(tmpdir)) {
                names.push_back(entry.path().filename().string());
            }
            return names;
        };
        bool sent = false;
        testhost::RunSetting setting;
        // Called again and again during the run. It holds the signal back until something appears
        // in TMPDIR, because a program stopped earlier would have nothing to clear away and the
        // test would prove nothing. The flag keeps it to one signal.
        setting.whileRunning = [&](int pid) {
            if (!sent && !entries().empty()) {
                ::kill(pid, signal);
                sent = true;
            }
        };
        // 100000000 is the highest count --frames takes, as the frames_too_many row shows, so the
        // run should still be going when the signal arrives.
        const Ran ran =
            testhost::runWatched(FLINTCACHE_SANDBOX_PROGRAM, {"--native", "--frames", "100000000"},
                                 tmpdir.string(), false, work.path(), 60, setting);
        ASSERT_TRUE(sent) << "no game folder appeared in TMPDIR:\n" << ran.err;
        // The signal's number is added to 128, as shells do: 130 for SIGINT (2) and 143 for
        // SIGTERM (15). Comparing optionals lets a run that timed out fail here without being
        // dereferenced.
        EXPECT_EQ(ran.exitCode, std::optional<int>(128 + signal)) << ran.err;
        EXPECT_EQ(ran.out, "") << "a report of a run cut short";
        EXPECT_TRUE(entries().empty()) << "left in TMPDIR: " << ::testing::PrintToString(entries());
    }
}

// Fields must be set in the order InputCase declares them, as designated initializers require.
// Rows meant to run to the end ask for 5 frames to stay short. The numeric rows sit just past a
// limit: 100000001 is one more than the most frames allowed, and 18446744073709551616 is 2^64, one
// more than an unsigned 64-bit number holds. In frames_followed_by_an_option, "--native" must not
// be swallowed as the value of --frames. The lambda at the end names each test after its row, so a
// single one can be picked with a filter such as "*settings_folder".
INSTANTIATE_TEST_SUITE_P(
    Inputs, SandboxInputTest,
    ::testing::Values(
        // --settings: a file of the game's settings, read whole.
        InputCase{.name = "settings_folder",
                  .args = {"--native", "--settings", "{w}/folder"},
                  .says = {"--settings {w}/folder: is a folder"}},
        InputCase{.name = "settings_device",
                  .args = {"--native", "--settings", "/dev/zero"},
                  .says = {"--settings /dev/zero: is a device"}},
        InputCase{.name = "settings_missing",
                  .args = {"--native", "--settings", "{w}/missing.ini"},
                  .says = {"--settings {w}/missing.ini: there is no such file"}},
        InputCase{.name = "settings_unreadable",
                  .args = {"--native", "--settings", "{w}/unreadable.ini"},
                  .says = {"--settings {w}/unreadable.ini: may not be read"},
                  .asNobody = true},
        // An empty settings file is one: the plug-in keeps its built-in values.
        InputCase{.name = "settings_empty",
                  .args = {"--native", "--frames", "5", "--settings", "{w}/empty.ini"},
                  .exitCode = 0},
        InputCase{.name = "settings_huge",
                  .args = {"--native", "--settings", "{w}/huge.ini"},
                  .says = {"--settings {w}/huge.ini: is larger than the 4 MiB"}},
        InputCase{.name = "settings_outside_the_code_page",
                  .args = {"--native", "--frames", "5", "--settings",
                           "{w}/" + kNonAscii + "/kvr.flintcache.ini"},
                  .exitCode = 0},
        InputCase{.name = "settings_missing_outside_the_code_page",
                  .args = {"--native", "--settings", "{w}/" + kNonAscii + "/missing.ini"},
                  .says = {"--settings {w}/" + kNonAscii + "/missing.ini: there is no such"}},
        InputCase{.name = "settings_path_too_long",
                  .args = {"--native", "--settings", "{long}"},
                  .says = {"--settings ", ": the path is longer than the system allows"}},
        // --scenario: a scene as JSON, read whole.
        InputCase{.name = "scenario_folder",
                  .args = {"--native", "--scenario", "{w}/folder"},
                  .says = {"--scenario {w}/folder: is a folder"}},
        InputCase{.name = "scenario_device",
                  .args = {"--native", "--scenario", "/dev/zero"},
                  .says = {"--scenario /dev/zero: is a device"}},
        InputCase{.name = "scenario_missing",
                  .args = {"--native", "--scenario", "{w}/missing.json"},
                  .says = {"--scenario {w}/missing.json: there is no such file"}},
        InputCase{.name = "scenario_unreadable",
                  .args = {"--native", "--scenario", "{w}/unreadable.json"},
                  .says = {"--scenario {w}/unreadable.json: may not be read"},
                  .asNobody = true},
        InputCase{.name = "scenario_empty",
                  .args = {"--native", "--scenario", "{w}/empty.json"},
                  .says = {"{w}/empty.json: is empty"}},
        InputCase{.name = "scenario_huge",
                  .args = {"--native", "--scenario", "{w}/huge.json"},
                  .says = {"--scenario {w}/huge.json: is larger than the 4 MiB"}},
        InputCase{.name = "scenario_outside_the_code_page",
                  .args = {"--native", "--frames", "5", "--scenario",
                           "{w}/" + kNonAscii + "/street.json"},
                  .exitCode = 0},
        InputCase{.name = "scenario_path_too_long",
                  .args = {"--native", "--scenario", "{long}"},
                  .says = {"--scenario ", ": the path is longer than the system allows"}},
        // --trace and --plot: files the sandbox writes, checked before the run.
        InputCase{.name = "trace_folder",
                  .args = {"--native", "--trace", "{w}/folder"},
                  .says = {"--trace {w}/folder: is a folder"}},
        InputCase{.name = "trace_in_a_missing_folder",
                  .args = {"--native", "--trace", "{w}/missing/calls.jsonl"},
                  .says = {"--trace {w}/missing/calls.jsonl: cannot be written, as its folder "
                           "does not exist"}},
        InputCase{.name = "trace_unwritable",
                  .args = {"--native", "--trace", "{w}/readonly/calls.jsonl"},
                  .says = {"--trace {w}/readonly/calls.jsonl: may not be written"},
                  .asNobody = true},
        InputCase{.name = "trace_to_a_device",
                  .args = {"--native", "--frames", "5", "--trace", "/dev/null"},
                  .exitCode = 0},
        InputCase{.name = "trace_to_a_full_device",
                  .args = {"--native", "--frames", "5", "--trace", "/dev/full"},
                  .says = {"--trace /dev/full: could not be written whole"}},
        InputCase{.name = "trace_path_too_long",
                  .args = {"--native", "--trace", "{long}"},
                  .says = {"--trace ", ": the path is longer than the system allows"}},
        InputCase{
            .name = "trace_over_the_scenario",
            .args = {"--native", "--scenario", "{w}/street.json", "--trace", "{w}/street.json"},
            .says = {"--trace {w}/street.json: is the --scenario file too"}},
        InputCase{
            .name = "trace_outside_the_code_page",
            .args = {"--native", "--frames", "5", "--trace", "{w}/" + kNonAscii + "/calls.jsonl"},
            .exitCode = 0},
        InputCase{.name = "plot_folder",
                  .args = {"--native", "--plot", "{w}/folder"},
                  .says = {"--plot {w}/folder: is a folder"}},
        InputCase{.name = "plot_in_a_missing_folder",
                  .args = {"--native", "--plot", "{w}/missing/street.svg"},
                  .says = {"--plot {w}/missing/street.svg: cannot be written, as its folder "
                           "does not exist"}},
        InputCase{.name = "plot_unwritable",
                  .args = {"--native", "--plot", "{w}/readonly/street.svg"},
                  .says = {"--plot {w}/readonly/street.svg: may not be written"},
                  .asNobody = true},
        InputCase{.name = "plot_to_a_full_device",
                  .args = {"--native", "--frames", "5", "--plot", "/dev/full"},
                  .says = {"--plot /dev/full: could not be written whole"}},
        InputCase{.name = "plot_path_too_long",
                  .args = {"--native", "--plot", "{long}"},
                  .says = {"--plot ", ": the path is longer than the system allows"}},
        InputCase{.name = "plot_over_the_trace",
                  .args = {"--native", "--trace", "{w}/out", "--plot", "{w}/out"},
                  .says = {"--plot {w}/out: is the --trace file too"}},
        // Numbers.
        InputCase{.name = "frames_not_a_number",
                  .args = {"--native", "--frames", "ten"},
                  .says = {"--frames wants a whole number", "\"ten\"", ": see --help"}},
        InputCase{.name = "frames_negative",
                  .args = {"--native", "--frames", "-1"},
                  .says = {"--frames wants a whole number", "\"-1\""}},
        InputCase{.name = "frames_too_many",
                  .args = {"--native", "--frames", "100000001"},
                  .says = {"--frames wants a whole number of frames from 0 to 100000000"}},
        InputCase{.name = "frames_without_a_value",
                  .args = {"--native", "--frames"},
                  .says = {"--frames needs a value: see --help"}},
        InputCase{.name = "frames_followed_by_an_option",
                  .args = {"--frames", "--native"},
                  .says = {"--frames needs a value: see --help"}},
        InputCase{.name = "seed_not_a_number",
                  .args = {"--native", "--seed", "x"},
                  .says = {"--seed wants a whole number", "\"x\""}},
        InputCase{.name = "seed_too_big",
                  .args = {"--native", "--seed", "18446744073709551616"},
                  .says = {"--seed wants a whole number"}},
        InputCase{.name = "seed_empty",
                  .args = {"--native", "--seed", ""},
                  .says = {"--seed needs a value"}},
        // Options that are not.
        InputCase{.name = "unknown_option",
                  .args = {"--native", "--bogus"},
                  .says = {"unknown option \"--bogus\": see --help"}},
        InputCase{.name = "value_without_an_option",
                  .args = {"--native", "street.json"},
                  .says = {"\"street.json\"", "see --help"}},
        // The hidden ones: --in-place is Windows's, --windows-build names a folder.
        InputCase{.name = "in_place_on_linux",
                  .args = {"--native", "--in-place"},
                  .says = {"unknown option \"--in-place\""}},
        InputCase{.name = "windows_build_without_the_build",
                  .args = {"--windows-build", "{w}/folder"},
                  .says = {"--windows-build {w}/folder: holds no sandbox.exe"}},
        InputCase{.name = "windows_build_device",
                  .args = {"--windows-build", "/dev/zero"},
                  .says = {"--windows-build /dev/zero: is not a folder"}},
        InputCase{.name = "windows_build_missing",
                  .args = {"--windows-build", "{w}/missing"},
                  .says = {"--windows-build {w}/missing: there is no such folder"}},
        // The Windows build is there, but not what runs it.
        InputCase{.name = "wine_missing",
                  .args = {"--windows-build", "{w}/windows"},
                  .says = {"wine is not on the PATH", "--native"},
                  .path = "{w}/bin"},
        // The temporary folder itself.
        InputCase{.name = "tmpdir_missing",
                  .args = {"--native", "--frames", "5"},
                  .says = {"cannot make a temporary folder in {w}/missing (TMPDIR)"},
                  .tmpdir = "{w}/missing"},
        InputCase{.name = "tmpdir_too_deep_for_the_plug_in",
                  .args = {"--native", "--frames", "5"},
                  .says = {"set TMPDIR to a shorter path"},
                  .tmpdir = "{w}/deep/" + std::string(250, 'd')}),
    [](const ::testing::TestParamInfo<InputCase>& param) { return std::string(param.param.name); });

}  // namespace
