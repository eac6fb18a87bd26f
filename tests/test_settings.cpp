/*
 * Runs loadSettings against prepared game folders and checks both the values it leaves in the
 * process-wide settings and the files it leaves on disk. SettingsTest gives a test its own
 * temporary folder and a hook that reports a game executable inside it, so the settings file is
 * looked up there. The simpler tests compare four globals through current(); those that need
 * another user id, a time limit or a restart run in a forked child. The table-driven ones go
 * through kSettingSpecs and compare a snapshot of the folder taken before with one taken after,
 * where an empty string means agreement. The last test needs no folder and drives readSetting at
 * the range limits of each setting kind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "peds/frame_loop.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "testhost/recording_host.h"
#include "testhost/scripted_game.h"
#include "testhost/settings_texts.h"
#include "tests/text_files.h"

namespace {

namespace fs = std::filesystem;
using flintcache_test::readBytes;
using testhost::afterRestart;
using testhost::defaultFileWith;
using testhost::Takes;

// A snapshot of the four globals, so that one comparison covers them all and a test notices a
// setting it did not mean to change.
struct Values {
    std::int32_t ammoMin, ammoMax, dropKey1, dropKey2;
    friend bool operator==(const Values&, const Values&) = default;
};
std::ostream& operator<<(std::ostream& out, const Values& v) {
    return out << "{" << v.ammoMin << ", " << v.ammoMax << ", " << v.dropKey1 << ", " << v.dropKey2
               << "}";
}
// Written out here and not taken from the settings table, so a changed built-in amount makes tests
// fail: a file without AmmoMin and AmmoMax must give 10 and 30 whatever was held before.
constexpr Values kBuiltIn = {10, 30, 164, 88};

Values current() {
    return {AmmoMin, AmmoMax, DropKey1, DropKey2};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement and loadSettings sees the complete bytes straight after.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test starts from the same state: an empty folder, the built-in values in the globals and
// only the executable-path hook set. The hook's answers are static members because the hook is a
// lambda without captures and cannot reach the fixture object.
class SettingsTest : public ::testing::Test {
  protected:
    // What the executable-path hook answers: a path, or a forced result.
    static inline std::string exePath;
    // Read only while forceResult is true, which is why SetUp resets the flag alone.
    static inline std::uint32_t forcedResult = 0;
    static inline bool forceResult = false;

    fs::path dir;
    fs::path file;
    // Kept as a member so that a derived fixture can add hooks and pass the set on again without
    // losing the path hook.
    platform::Overrides overrides;

    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/flintcache-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "kvr.flintcache.ini";
        // The executable itself is never created; only the folder part of this path matters to the
        // tests.
        exePath = (dir / "RDR2.exe").string();
        forceResult = false;
        // loadSettings works on top of the values already held, so leftovers from an earlier test
        // in the same process would change the outcome of this one.
        AmmoMin = kBuiltIn.ammoMin;
        AmmoMax = kBuiltIn.ammoMax;
        DropKey1 = kBuiltIn.dropKey1;
        DropKey2 = kBuiltIn.dropKey2;
        overrides = {};
        // Answers in the manner of the Windows module path call: the length without the
        // terminating zero when the path fits, or the buffer size when it was cut. With a buffer
        // of 260, a path of 249 characters returns 249, and one of 260 is cut to 259 characters
        // and returns 260. The size must be at least 1, since one byte is kept for the zero.
        overrides.executablePath = [](char* buffer, std::uint32_t size) -> std::uint32_t {
            const std::size_t copied = std::min<std::size_t>(exePath.size(), size - 1);
            std::memcpy(buffer, exePath.data(), copied);
            buffer[copied] = '\0';
            // The buffer is filled even when the result is forced, so code that ignored the result
            // would find a usable path and give itself away by touching a file.
            if (forceResult) {
                return forcedResult;
            }
            return exePath.size() >= size ? size : static_cast<std::uint32_t>(exePath.size());
        };
        platform::setOverrides(overrides);
    }
    void TearDown() override {
        platform::setOverrides({});
        // A test may have taken write access from the folder, and without it an ordinary user
        // could not delete the entries inside.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
};

TEST_F(SettingsTest, FirstStartWritesTheDefaultFileAndKeepsTheBuiltIns) {
    loadSettings();
    const std::string expected = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    // Two empty strings would compare equal below, so an empty expectation must stop the test
    // here.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_EQ(current(), kBuiltIn);
}

// A first start writes the numbers in memory at that moment, not fixed text. The search includes
// the line ends on both sides, so "-5" cannot match inside "-50" and the file must use CR LF.
TEST_F(SettingsTest, DefaultFileCarriesTheValuesHeldWhenWritten) {
    AmmoMin = -5;
    DropKey2 = 2147483647;
    loadSettings();
    const std::string text = readBytes(file);
    EXPECT_NE(text.find("\r\nAmmoMin = -5\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nDropKey2 = 2147483647\r\n"), std::string::npos);
}

TEST_F(SettingsTest, DefaultFileReadsBackAsTheBuiltIns) {
    loadSettings();
    // The first call created the file and the second one reads it. Zeroing the globals between
    // them proves that the numbers came from the file and were not simply still in memory.
    AmmoMin = AmmoMax = DropKey1 = DropKey2 = 0;
    loadSettings();
    EXPECT_EQ(current(), kBuiltIn);
}

TEST_F(SettingsTest, MissingKeysKeepTheValuesHeldAndMissingAmountsTakeTheBuiltIns) {
    writeBytes(file, "[Settings]\n[Keyboard]\n");
    // The value 5 differs from each of the four built-ins, which separates the two rules: the
    // amounts go back to 10 and 30, while the keys stay at 5.
    AmmoMin = AmmoMax = DropKey1 = DropKey2 = 5;
    loadSettings();
    EXPECT_EQ(current(), (Values{10, 30, 5, 5}));
}

struct FileCase {
    const char* name;
    std::string bytes;
    Values expected;
};

// Lets googletest name the row in its messages instead of dumping the file bytes, some of which
// are not printable.
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

// SettingsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileTest, ReadsTheValuesAndLeavesTheFileAlone) {
    const FileCase& c = GetParam();
    writeBytes(file, c.bytes);
    loadSettings();
    EXPECT_EQ(current(), c.expected);
    EXPECT_EQ(readBytes(file), c.bytes) << "an existing file is never written";
}

// 61 zeros and "12" make 63 characters that still read as 12. One more leading zero leaves the
// number the same but makes 64 characters, and then the value is refused and AmmoMin stays 10: the
// limit is on the length of the text, not on the number.
const std::string kSixtyThree = std::string(61, '0') + "12";

// A value that is not wholly a number is treated as absent, so "5.5", "0x" and "0x4G" leave the
// built-ins. Numbers too large for 32 bits are clamped, not wrapped: 2147483648 gives 2147483647,
// and 0xFFFFFFFF gives 2147483647 instead of -1. The last of several equal names wins, even in a
// section opened again later, so 1, 2, 4 gives 4. A name counts only in its own section, and a
// minimum of 40 above a maximum of 20 is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Syntax, SettingsFileTest,
    ::testing::Values(
        FileCase{"all_four",
                 "[Settings]\nAmmoMin = 1\nAmmoMax = 2\n[Keyboard]\nDropKey1 = 3\nDropKey2 = 4\n",
                 {1, 2, 3, 4}},
        FileCase{
            "letter_case", "[keyboard]\ndropkey1 = 65\n[SETTINGS]\nAMMOMAX=7\n", {10, 7, 65, 88}},
        FileCase{"hex_lower_and_upper",
                 "[Keyboard]\nDropKey1 = 0x41\nDropKey2 = 0X41\n",
                 {10, 30, 65, 65}},
        FileCase{"hex_prefix_alone", "[Keyboard]\nDropKey2 = 0x\n", kBuiltIn},
        FileCase{"hex_with_junk", "[Keyboard]\nDropKey2 = 0x4G\n", kBuiltIn},
        FileCase{"negative", "[Keyboard]\nDropKey2 = -5\n", {10, 30, 164, -5}},
        FileCase{"trailing_comment",
                 "[Settings]\nAmmoMin = 12 ; twelve\nAmmoMax = 40\n",
                 {10, 40, 164, 88}},
        FileCase{"decimal_point", "[Settings]\nAmmoMin = 5.5\n", kBuiltIn},
        FileCase{"empty_value", "[Settings]\nAmmoMin =\nAmmoMax = \t\n", kBuiltIn},
        FileCase{
            "sixty_three_chars", "[Settings]\nAmmoMin = " + kSixtyThree + "\n", {12, 30, 164, 88}},
        FileCase{"sixty_four_chars", "[Settings]\nAmmoMin = 0" + kSixtyThree + "\n", kBuiltIn},
        FileCase{"saturates_high",
                 "[Settings]\nAmmoMax = 2147483648\nAmmoMin = 99999999999999\n",
                 {2147483647, 2147483647, 164, 88}},
        FileCase{"saturates_low",
                 "[Settings]\nAmmoMin = -2147483649\n[Keyboard]\nDropKey1 = 0xFFFFFFFF\n",
                 {-2147483647 - 1, 30, 2147483647, 88}},
        FileCase{"empty_file", "", kBuiltIn},
        FileCase{"utf8_signature", "\xEF\xBB\xBF[Settings]\r\nAmmoMin = 3\r\n", {3, 30, 164, 88}},
        FileCase{"duplicate_names",
                 "[Settings]\nAmmoMin = 1\nAmmoMin = 2\n[Keyboard]\n[Settings]\nAmmoMin = 4\n",
                 {4, 30, 164, 88}},
        FileCase{"above_first_section", "AmmoMin = 5\n[Settings]\nAmmoMax = 6\n", {10, 6, 164, 88}},
        FileCase{"wrong_sections", "[Settings]\nDropKey1 = 1\n[Keyboard]\nAmmoMin = 2\n", kBuiltIn},
        FileCase{"min_above_max", "[Settings]\nAmmoMin = 40\nAmmoMax = 20\n", {40, 20, 164, 88}},
        FileCase{"only_ammo_min", "[Settings]\r\nAmmoMin = 5\r\n", {5, 30, 164, 88}},
        FileCase{"comments_and_junk",
                 "[Settings]\n; AmmoMin = 1\n# x\nAmmoMin = 8\nnoequals\n=9\n[ Settings ] "
                 "trailing\n  AmmoMax=9\n",
                 {8, 9, 164, 88}},
        FileCase{"cr_only_lines", "[Settings]\rAmmoMin = 2\rAmmoMax = 3\r", {2, 3, 164, 88}},
        FileCase{"binary_noise",
                 std::string("[Settings]\nAmmoMin = 6\n\xFF\xFE\x01\0AmmoMax = 1\n", 36),
                 {6, 30, 164, 88}}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, UnreadableFileIsLeftUntouchedAndTheBuiltInsStay) {
    const std::string bytes = "[Settings]\nAmmoMin = 1\n";
    writeBytes(file, bytes);
    // Root reads any file, so drop to an ordinary user in a child process.
    fs::permissions(dir, fs::perms::all);
    // The folder was opened to all just before because mkdtemp makes it private to its owner;
    // otherwise the child could fail at the folder and the file's own mode would not be tested.
    fs::permissions(file, fs::perms::none);
    // The values are checked inside the child because its globals are a copy that the parent never
    // sees. Exit code 1 means wrong values and 2 means that the user could not be changed. All
    // three user ids are dropped, which the child cannot undo and does not need to.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
                std::_Exit(2);
            }
            loadSettings();
            std::_Exit(current() == kBuiltIn ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // When the tests do not run as root, the parent needs this to read the file back.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file), bytes);
}

// A folder whose path, with its trailing separator, is `length` characters.
fs::path folderOfLength(const fs::path& base, std::size_t length) {
    // Two characters are taken off for the separator before the new name and the one after it.
    // With a base of 31 characters and a length of 241, the name gets 208: 31 + 1 + 208 + 1 = 241.
    // The length must be more than the base plus 2, or the unsigned subtraction wraps.
    const std::size_t name = length - base.string().size() - 2;
    const fs::path folder = base / std::string(name, 'd');
    fs::create_directories(folder);
    return folder;
}

TEST_F(SettingsTest, UnusablePathTouchesNoFile) {
    // 242 + 18 characters leave no room for the terminating zero in 260.
    const fs::path tooDeep = folderOfLength(dir, 242);
    struct Case {
        const char* name;
        std::string path;
        bool force;
        // Used only when force is set. 0 stands for a path that could not be learnt, and 260, the
        // full buffer size, for one that was cut short.
        std::uint32_t result;
    };
    const Case cases[] = {
        {"unavailable", (dir / "RDR2.exe").string(), true, 0},
        {"truncated", (dir / "RDR2.exe").string(), true, 260},
        {"no separator", "RDR2.exe", false, 0},
        {"name does not fit", (tooDeep / "a.exe").string(), false, 0},
    };
    const fs::path cwd = fs::current_path();
    // An executable path without a separator names no folder. If loadSettings fell back to a
    // relative name, the file would land in the current folder, so that is made the one the checks
    // look at.
    fs::current_path(dir);
    for (const Case& c : cases) {
        exePath = c.path;
        forceResult = c.force;
        forcedResult = c.result;
        // Differs from the built-in 10, so the check shows that the held value stays and is not
        // replaced by the built-in one.
        AmmoMin = 1;
        loadSettings();
        EXPECT_EQ(AmmoMin, 1) << c.name;
        EXPECT_FALSE(fs::exists(dir / "kvr.flintcache.ini")) << c.name;
        EXPECT_FALSE(fs::exists(tooDeep / "kvr.flintcache.ini")) << c.name;
    }
    // Goes back before TearDown deletes the folder, so that later tests do not run in a current
    // folder that no longer exists.
    fs::current_path(cwd);
}

TEST_F(SettingsTest, LongestPathThatFitsIsUsed) {
    // 241 + 18 characters and the terminating zero come to exactly 260. Together with the test
    // above, which uses 242, this pins the limit from both sides.
    const fs::path deepest = folderOfLength(dir, 241);
    exePath = (deepest / "a.exe").string();
    loadSettings();
    EXPECT_TRUE(fs::exists(deepest / "kvr.flintcache.ini"));
}

// What the test says of a file: its bytes, or for a large one its size and
// a digest, so that a failure does not print it.
std::string fileText(const std::string& bytes) {
    // Both sides of a comparison must pass through this function, since a large file is
    // represented by its size and hash and would never equal its raw bytes.
    if (bytes.size() <= 4096) {
        return bytes;
    }
    return "<" + std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes)) + ">";
}

using Tree = std::map<std::string, std::string>;

// Everything below `top` by relative path.
Tree treeOf(const fs::path& top) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string name = entry.path().lexically_relative(top).string();
        // Links are tested first because the folder and regular-file tests follow them: a link to
        // /dev/zero would otherwise be listed as a special file and its target would go unchecked.
        if (entry.is_symlink()) {
            tree[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        } else if (entry.is_directory()) {
            tree[name] = "<folder>";
        } else if (entry.is_regular_file()) {
            tree[name] = fileText(readBytes(entry.path()));
        } else {
            tree[name] = "<special file>";  // reading a pipe could block
        }
    }
    return tree;
}

const std::string kSomeoneElses = "[Settings]\nAmmoMin = 7\n";

// The default file appears whole or not at all, whatever fails on the way.
class DefaultFileWriteTest : public SettingsTest {
  protected:
    // Static for the same reason as exePath: useHooks takes plain function pointers, so the
    // lambdas given to it cannot capture the fixture's file member.
    static inline fs::path settingsFile;

    void SetUp() override {
        SettingsTest::SetUp();
        settingsFile = file;
    }
    void useHooks(std::FILE* (*createNewFile)(const char*),
                  bool (*moveWithoutReplacing)(const char*, const char*)) {
        // The executable-path hook from SetUp is still in the same set, so lookups keep pointing
        // at the test's folder.
        overrides.createNewFile = createNewFile;
        overrides.moveWithoutReplacing = moveWithoutReplacing;
        platform::setOverrides(overrides);
    }
};

TEST_F(DefaultFileWriteTest, FullDiskLeavesNoFile) {
    // The temporary file is created, but every byte written to it is lost.
    useHooks(
        [](const char* path) {
            // Creates the real temporary file and closes it, then hands out a stream on /dev/full,
            // where writes fail for lack of space. The empty tree afterwards therefore proves that
            // the temporary file was deleted, not merely that none was made.
            std::fclose(std::fopen(path, "wbx"));
            return std::fopen("/dev/full", "wb");
        },
        nullptr);
    loadSettings();
    EXPECT_EQ(treeOf(dir), (std::map<std::string, std::string>{}));
    EXPECT_EQ(current(), kBuiltIn);
}

TEST_F(DefaultFileWriteTest, FileThatAppearsMeanwhileWins) {
    // Another program writes the settings file while flintcache writes its own.
    useHooks(
        [](const char* path) {
            // This runs after loadSettings has found no settings file and before it moves its own
            // into place. The move must then refuse to replace the newcomer, and the temporary
            // file must go as well, since the tree may hold only the other program's file.
            writeBytes(settingsFile, kSomeoneElses);
            return std::fopen(path, "wbx");
        },
        nullptr);
    loadSettings();
    EXPECT_EQ(treeOf(dir),
              (std::map<std::string, std::string>{{"kvr.flintcache.ini", kSomeoneElses}}));
}

TEST_F(DefaultFileWriteTest, FailedMoveLeavesNoFile) {
    // Here the temporary file is written in full and only the last step fails; the empty tree
    // shows that it is cleaned up then too.
    useHooks(nullptr, [](const char*, const char*) { return false; });
    loadSettings();
    EXPECT_EQ(treeOf(dir), (std::map<std::string, std::string>{}));
}

TEST_F(DefaultFileWriteTest, LeftoverTemporaryFilesArePassedOver) {
    // Two starts that were cut short while writing left their files behind.
    writeBytes(dir / "kvr.flintcache.~00", "[Settings]\r\nAmmo");
    // With ~00 and ~01 taken, the default file has to be written under a further name. That name
    // is absent from the expected tree because the finished file is moved to its final name, and
    // the two leftovers keep their bytes.
    writeBytes(dir / "kvr.flintcache.~01", "");
    loadSettings();
    const std::string expected = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    EXPECT_EQ(treeOf(dir), (std::map<std::string, std::string>{
                               {"kvr.flintcache.ini", expected},
                               {"kvr.flintcache.~00", "[Settings]\r\nAmmo"},
                               {"kvr.flintcache.~01", ""},
                           }));
}

// A game folder that the game may not write to (under Program Files, or
// read-only): no file appears, the built-in values are used and the plug-in
// runs as usual.
TEST_F(SettingsTest, FolderWithoutWriteAccessGetsNoFileAndTheBuiltIns) {
    // Read and execute without write: the child can enter and list the folder, which its emptiness
    // check needs, but cannot create anything there.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    // After loading, the child runs one frame with a recording host to show that the plug-in still
    // works. The one random draw must be asked for with 10 and 30, which are AmmoMin and AmmoMax,
    // so the built-ins reach the code that uses them. Exit code 2 means the user could not be
    // changed, 3 wrong values or a file in the folder, and 4 a wrong draw.
    EXPECT_EXIT(
        {
            // Root writes anywhere: run as an ordinary user, as the game does.
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
                std::_Exit(2);
            }
            AmmoMin = 10;
            loadSettings();
            if (!(current() == kBuiltIn) || !fs::is_empty(dir)) {
                std::_Exit(3);
            }
            testhost::RecordingHost host;
            testhost::ScriptedGame game;
            host.responder = game.responder();
            game.armPed(100, 0x12345678);
            game.setItems(1, {100});
            testhostAttach(&host);
            fillWeaponList();
            runFramePass();
            testhostAttach(nullptr);
            const std::vector<testhost::Call> draws =
                host.callsOf(natives::GET_RANDOM_INT_IN_RANGE);
            std::_Exit(
                draws.size() == 1 && draws[0].words == std::vector<std::uint64_t>{10, 30} ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    // Files, unlike variables, outlive the child, so the parent can look again once the child has
    // ended.
    EXPECT_TRUE(fs::is_empty(dir));
}

// The plug-in against every kind of wrong settings file, and at a script
// restart. Each row runs in a child process of its own: an alarm ends a row
// that hangs, a crash ends only its row, the values loadSettings leaves
// behind go with the child, and the child may read as the user nobody. The
// child reports what it finds wrong on standard error.

constexpr unsigned kRowSeconds = 60;
constexpr uid_t kNobody = 65534;

// The row returns what it found wrong, and an empty string means success. A hang ends by SIGALRM
// and a crash by its own signal; neither is an exit with code 0, so both fail the row. _Exit skips
// destructors and the fixture's TearDown, so the child does not delete the folder that the parent
// still uses.
void runInChild(const std::function<std::string()>& row) {
    EXPECT_EXIT(
        {
            alarm(kRowSeconds);
            const std::string wrong = row();
            std::fputs(wrong.c_str(), stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// loadSettings as nobody when `asNobody` (root reads any file); the saved
// user id stays root, so that the checks after it see every file.
std::string loadSettingsAs(bool asNobody) {
    if (!asNobody || geteuid() != 0) {
        loadSettings();
        return "";
    }
    // The arguments are the real, effective and saved user id. Keeping 0 as the saved one is what
    // permits the call below to become root again; dropping all three would make that fail.
    if (setresuid(kNobody, kNobody, 0) != 0) {
        return "cannot become nobody\n";
    }
    loadSettings();
    return setresuid(0, 0, 0) == 0 ? "" : "cannot become root again\n";
}

// Whether no setting has the same value in both.
constexpr bool differEverywhere(const SettingValues& a, const SettingValues& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) {
            return false;
        }
    }
    return true;
}

// Values `step` away from the built-in ones, within each kind's range.
constexpr SettingValues valuesOtherThanBuiltIn(std::int32_t step) {
    // The step is added unless that passes the highest value of the kind, and is subtracted then.
    // With a highest value of 255 and a step of 7, a built-in of 250 gives 243 because 257 is too
    // large, while 10 gives 17. A kind's range has to be wide enough for one of the two.
    SettingValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SettingSpec& spec = kSettingSpecs[i];
        values[i] = spec.builtIn + step <= kindSpec(spec.kind).highest ? spec.builtIn + step
                                                                       : spec.builtIn - step;
    }
    return values;
}

// A file that gives every setting its value, each under a header of its
// own section.
std::string settingsText(const SettingValues& values) {
    // The header is repeated for each setting, so the text does not depend on the order of the
    // table. It relies on a section that is opened again adding to the earlier one.
    std::string text;
    for (std::size_t i = 0; i < kSettingSpecs.size(); ++i) {
        text += "[" + std::string(kSettingSpecs[i].section) + "]\r\n" + kSettingSpecs[i].name +
                " = " + std::to_string(values[i]) + "\r\n";
    }
    return text;
}

// Every setting's section, and no setting.
std::string sectionsOnly() {
    // Gives a file that is neither empty nor unreadable and yet sets nothing.
    std::string text;
    for (const SettingSpec& spec : kSettingSpecs) {
        text += "[" + std::string(spec.section) + "]\r\n";
    }
    return text;
}

std::string valuesText(const SettingValues& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += " " + std::string(kSettingSpecs[i].name) + "=" + std::to_string(values[i]);
    }
    return text;
}

// Returns an empty string on agreement, so callers can append the results of several checks and
// test the sum once.
std::string compareValues(const SettingValues& got, const SettingValues& expected) {
    return got == expected
               ? ""
               : "values:" + valuesText(got) + "\nexpected:" + valuesText(expected) + "\n";
}

// Lists both trees in full on a difference, because a file that is absent, extra or changed is
// easiest to recognise side by side.
std::string compareTrees(const Tree& got, const Tree& expected) {
    if (got == expected) {
        return "";
    }
    std::string text = "the folder holds:\n";
    const auto list = [&text](const Tree& tree) {
        for (const auto& [name, content] : tree) {
            text += "  " + name + ": " + content + "\n";
        }
    };
    list(got);
    text += "expected:\n";
    list(expected);
    return text;
}

// Ten Cyrillic letters of two UTF-8 bytes each and a space, 21 bytes in all. Writing them as
// escapes keeps the folder name independent of the encoding the source is compiled with.
const std::string kOutsideAscii =
    "\xD0\x94\xD0\xB8\xD0\xBA\xD0\xB8\xD0\xB9 \xD0\x97\xD0\xB0"
    "\xD0\xBF\xD0\xB0\xD0\xB4";  // Дикий Запад, "Wild West"

// What loadSettings meets at the game's start, when the values it holds
// are the built-in ones.
struct WrongFile {
    const char* name;
    std::string folder = {};       // the game folder below the row's folder, "" for that one
    std::size_t folderLength = 0;  // a game folder whose path, trailing '/' included, is this long
    std::function<void(const fs::path& settings)> make = [](const fs::path&) {};
    bool asNobody = false;
    SettingValues values = builtInValues();
    bool writesDefaultFile = false;  // the shipped default file appears, and nothing else
};

void PrintTo(const WrongFile& row, std::ostream* out) {
    *out << row.name;
}

class WrongSettingsFileTest : public SettingsTest,
                              public ::testing::WithParamInterface<WrongFile> {};

TEST_P(WrongSettingsFileTest, NoCrashNoHangNoChangeAndTheValuesTheReadmeSays) {
    const WrongFile& row = GetParam();
    fs::path game = row.folder.empty() ? dir : dir / row.folder;
    fs::create_directories(game);
    if (row.folderLength != 0) {
        game = folderOfLength(game, row.folderLength);
    }
    exePath = (game / "RDR2.exe").string();
    // Runs in the parent before the first snapshot, so what the row prepares counts as already
    // there.
    row.make(game / "kvr.flintcache.ini");
    if (row.asNobody) {
        // Open to all, so that only the settings file's own mode stops nobody.
        for (fs::path folder = game; folder != dir.parent_path(); folder = folder.parent_path()) {
            fs::permissions(folder, fs::perms::all);
        }
    }
    const Tree before = treeOf(dir);
    // The snapshot from before the start is the expectation, so a file that was added, removed or
    // changed fails the row, including a temporary file left behind. Only rows with
    // writesDefaultFile add one entry, keyed and shortened just as treeOf does it.
    runInChild([&] {
        holdSettings(builtInValues());  // the game has just started
        std::string wrong = loadSettingsAs(row.asNobody);
        wrong += compareValues(heldSettings(), row.values);
        Tree expected = before;
        if (row.writesDefaultFile) {
            expected[(game / "kvr.flintcache.ini").lexically_relative(dir).string()] =
                fileText(readBytes(FLINTCACHE_DEFAULT_SETTINGS));
        }
        return wrong + compareTrees(treeOf(dir), expected);
    });
}

constexpr SettingValues kOther = valuesOtherThanBuiltIn(7);
// Without this, a file that was wrongly read, or wrongly ignored, could still give the expected
// values.
static_assert(differEverywhere(kOther, builtInValues()));

// Many rows put the values of kOther into a file that must not be used and still expect the
// built-ins, so reading it by mistake shows. /dev/zero never ends, so reading it to the end would
// hang until the alarm. The lengths 241 and 242 stand on both sides of the path limit, each with
// and without a file in place.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WrongSettingsFileTest,
    ::testing::Values(
        WrongFile{.name = "missing", .writesDefaultFile = true},
        WrongFile{.name = "folder_in_its_place",
                  .make =
                      [](const fs::path& settings) {
                          fs::create_directory(settings);
                          // A file inside the folder lets the snapshot show that the contents were
                          // left alone as well.
                          writeBytes(settings / "notes.txt", settingsText(kOther));
                      }},
        WrongFile{
            .name = "device_in_its_place",
            .make = [](const fs::path& settings) { fs::create_symlink("/dev/zero", settings); }},
        // Opening a pipe for reading would wait for a writer: it does not open.
        WrongFile{
            .name = "pipe_in_its_place",
            .make =
                [](const fs::path& settings) { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }},
        WrongFile{.name = "unreadable",
                  .make =
                      [](const fs::path& settings) {
                          writeBytes(settings, settingsText(kOther));
                          // Comes after the write, because an ordinary user could no longer open
                          // the file for writing once its mode is empty.
                          fs::permissions(settings, fs::perms::none);
                      },
                  .asNobody = true},
        WrongFile{.name = "empty",
                  .make = [](const fs::path& settings) { writeBytes(settings, ""); }},
        WrongFile{.name = "utf16",
                  .make =
                      [](const fs::path& settings) {
                          writeBytes(settings, testhost::notepadUnicode(settingsText(kOther)));
                      }},
        // The last line of 100 MiB counts: the whole file is read.
        WrongFile{.name = "hundred_megabytes",
                  .make =
                      [](const fs::path& settings) {
                          // The default file comes first and names the same settings, so kOther
                          // can only win if the lines after the padding are read and the later
                          // value counts.
                          writeBytes(settings,
                                     testhost::paddedWithComments(
                                         readBytes(FLINTCACHE_DEFAULT_SETTINGS), 100 << 20) +
                                         settingsText(kOther));
                      },
                  .values = kOther},
        WrongFile{
            .name = "outside_ascii_missing", .folder = kOutsideAscii, .writesDefaultFile = true},
        WrongFile{
            .name = "outside_ascii",
            .folder = kOutsideAscii,
            .make = [](const fs::path& settings) { writeBytes(settings, settingsText(kOther)); },
            .values = kOther},
        // 241 + 18 characters and the terminating zero fill 260.
        WrongFile{.name = "longest_path_missing", .folderLength = 241, .writesDefaultFile = true},
        WrongFile{
            .name = "longest_path",
            .folderLength = 241,
            .make = [](const fs::path& settings) { writeBytes(settings, settingsText(kOther)); },
            .values = kOther},
        WrongFile{.name = "path_too_long_missing", .folderLength = 242},
        WrongFile{
            .name = "path_too_long",
            .folderLength = 242,
            .make = [](const fs::path& settings) { writeBytes(settings, settingsText(kOther)); }},
        // A temporary file of a first start cut short stays; the next name is used.
        WrongFile{.name = "first_start_cut_short",
                  .make =
                      [](const fs::path& settings) {
                          writeBytes(settings.parent_path() / "kvr.flintcache.~00",
                                     "[Settings]\r\nAm");
                      },
                  .writesDefaultFile = true},
        WrongFile{.name = "every_temporary_name_taken",
                  .make =
                      [](const fs::path& settings) {
                          // Takes the temporary names from ~00 upwards, so the default file cannot
                          // be written and the row expects none. Each file holds its own number,
                          // so overwriting one or swapping two would show in the tree.
                          for (int n = 0; n < kTemporaryNames; ++n) {
                              writeBytes(settings.parent_path() /
                                             ("kvr.flintcache.~0" + std::to_string(n)),
                                         std::to_string(n));
                          }
                      }}),
    [](const ::testing::TestParamInfo<WrongFile>& param) { return std::string(param.param.name); });

// A script restart: loadSettings again in the same process, after a start
// that read a file giving every setting a value other than its built-in
// one. What each setting takes then follows from the settings table.

// Where the second start finds the game: its path stays, grows too long, or
// cannot be learnt.
enum class GamePath { Same, TooLong, Unknown };

// Unlike in WrongFile, make has no default here, so each row has to say what the second start
// meets. The expected values are not listed but worked out from takes.
struct Restart {
    const char* name;
    // The game folder as the second start finds it; `settings` is the file
    // the second start looks for.
    std::function<void(const fs::path& settings)> make;
    // The values the second start should leave: those held from the first start, the numbers in
    // the new file, or each setting's own fallback. With a fallback, AmmoMin returns to 10 while
    // DropKey1 keeps what the first start read.
    Takes takes;
    GamePath path = GamePath::Same;
    bool asNobody = false;
    bool writesDefaultFile = false;  // with the values held, and nothing else appears
};

void PrintTo(const Restart& row, std::ostream* out) {
    *out << row.name;
}

// The steps 3 and 5 keep the held values, the values in the second file and the built-ins apart
// from one another, so a result points to one source only.
constexpr SettingValues kFirst = valuesOtherThanBuiltIn(3);
constexpr SettingValues kSecond = valuesOtherThanBuiltIn(5);
// Else a row could not tell what a setting takes.
static_assert(differEverywhere(kFirst, builtInValues()) &&
              differEverywhere(kSecond, builtInValues()) && differEverywhere(kFirst, kSecond));

class ScriptRestartTest : public SettingsTest, public ::testing::WithParamInterface<Restart> {};

TEST_P(ScriptRestartTest, EachSettingTakesWhatTheReadmeSays) {
    const Restart& row = GetParam();
    // Both starts have to happen in the same child, since the second one builds on the values the
    // first left in memory. The preparation therefore runs in the child too.
    runInChild([&] {
        writeBytes(file, settingsText(kFirst));
        loadSettings();
        std::string wrong = compareValues(heldSettings(), kFirst);
        // If the first start went wrong, the held values are not kFirst and the expectations below
        // would mean nothing.
        if (!wrong.empty()) {
            return "the first start:\n" + wrong;
        }
        fs::path game = dir;
        if (row.path == GamePath::TooLong) {
            // The file from the first start stays in the outer folder, and the game now appears to
            // lie in a deeper one whose settings path no longer fits.
            game = folderOfLength(dir, 242);
        }
        exePath = (game / "RDR2.exe").string();
        forceResult = row.path == GamePath::Unknown;
        forcedResult = 0;
        row.make(game / "kvr.flintcache.ini");
        if (row.asNobody) {
            fs::permissions(dir, fs::perms::all);
        }
        // Taken after make and before the second start, so it holds the row's own changes and
        // nothing that loadSettings does.
        const Tree before = treeOf(dir);
        wrong += loadSettingsAs(row.asNobody);
        wrong += compareValues(heldSettings(), afterRestart(row.takes, kFirst, kSecond));
        Tree expected = before;
        if (row.writesDefaultFile) {
            // The new file must carry the values of kFirst, because a default file is written from
            // what is held, which after a restart need not be the built-ins.
            expected["kvr.flintcache.ini"] =
                fileText(defaultFileWith(readBytes(FLINTCACHE_DEFAULT_SETTINGS), kFirst, wrong));
        }
        return wrong + compareTrees(treeOf(dir), expected);
    });
}

// What decides is whether a file could be read at all. With no usable path, no file, a folder in
// its place or no read permission, the held values stay. A file that opens but gives no value,
// whether empty, with headers only or in UTF-16, sends each setting to its fallback. Only the row
// without a file expects one to be written.
INSTANTIATE_TEST_SUITE_P(
    States, ScriptRestartTest,
    ::testing::Values(
        Restart{.name = "no_file",
                .make = [](const fs::path& settings) { fs::remove(settings); },
                .takes = Takes::Held,
                .writesDefaultFile = true},
        Restart{
            .name = "every_value",
            .make = [](const fs::path& settings) { writeBytes(settings, settingsText(kSecond)); },
            .takes = Takes::FileNumbers},
        Restart{.name = "no_value",
                .make = [](const fs::path& settings) { writeBytes(settings, sectionsOnly()); },
                .takes = Takes::Fallbacks},
        Restart{.name = "empty",
                .make = [](const fs::path& settings) { writeBytes(settings, ""); },
                .takes = Takes::Fallbacks},
        Restart{.name = "utf16",
                .make =
                    [](const fs::path& settings) {
                        writeBytes(settings, testhost::notepadUnicode(settingsText(kSecond)));
                    },
                .takes = Takes::Fallbacks},
        Restart{.name = "folder_in_its_place",
                .make =
                    [](const fs::path& settings) {
                        // The file from the first start has to go first, since a folder cannot be
                        // created under a name that a file still holds.
                        fs::remove(settings);
                        fs::create_directory(settings);
                        writeBytes(settings / "notes.txt", settingsText(kSecond));
                    },
                .takes = Takes::Held},
        Restart{.name = "unreadable",
                .make =
                    [](const fs::path& settings) {
                        writeBytes(settings, settingsText(kSecond));
                        fs::permissions(settings, fs::perms::none);
                    },
                .takes = Takes::Held,
                .asNobody = true},
        // The file there gives every value; it is not read.
        Restart{
            .name = "path_too_long",
            .make = [](const fs::path& settings) { writeBytes(settings, settingsText(kSecond)); },
            .takes = Takes::Held,
            .path = GamePath::TooLong},
        Restart{
            .name = "no_path",
            .make = [](const fs::path& settings) { writeBytes(settings, settingsText(kSecond)); },
            .takes = Takes::Held,
            .path = GamePath::Unknown}),
    [](const ::testing::TestParamInfo<Restart>& param) { return std::string(param.param.name); });

// Each kind of setting, used by a row or not yet: a number outside its range
// is used as written, or takes the fallback, as the kind says.
TEST(SettingKinds, ANumberOutsideTheRangeIsUsedOrRefusedAsTheKindSays) {
    // Must differ from the numbers tried below, or a refused number could not be told from an
    // accepted one.
    constexpr std::int32_t kFallback = 777;
    for (const SettingKindSpec& kind : kSettingKinds) {
        // A made-up setting that needs no place in the settings table, so a kind that no real
        // setting uses is tested as well. The lowest value serves as a built-in that is certain to
        // be in range.
        const SettingSpec spec{.name = "Probe",
                               .section = "Probe",
                               .builtIn = kind.lowest,
                               .kind = kind.kind,
                               .fallback = Fallback::BuiltIn,
                               .description = ""};
        // Pairs a number with whether it lies in the range. The numbers are 64 bits wide so that
        // one below the lowest and one above the highest can be computed even at the ends of the
        // 32-bit range.
        std::vector<std::pair<std::int64_t, bool>> cases = {{kind.lowest, true},
                                                            {kind.highest, true}};
        for (const std::int64_t outside :
             {std::int64_t{kind.lowest} - 1, std::int64_t{kind.highest} + 1}) {
            // A number that does not fit 32 bits is clamped while it is read, so it could never
            // come back as written. A kind that spans the full 32-bit range therefore has only its
            // two limits tried.
            if (outside >= std::numeric_limits<std::int32_t>::min() &&
                outside <= std::numeric_limits<std::int32_t>::max()) {
                cases.emplace_back(outside, false);
            }
        }
        for (const auto& [number, inside] : cases) {
            const std::string text = "[Probe]\nProbe = " + std::to_string(number) + "\n";
            IniDocument ini;
            ini.LoadData(text.data(), text.size());
            const SettingRead read = readSetting(ini, spec, kFallback);
            // Being outside the range is not enough: the kind must also refuse such numbers. For a
            // kind that accepts them, the number is expected back unchanged, marked as coming from
            // the file and not as outside.
            const bool takesFallback = !inside && kind.outside == OutsideRange::TakesFallback;
            EXPECT_EQ(read.value, takesFallback ? kFallback : number) << kind.what << " " << number;
            EXPECT_EQ(read.fromFile, !takesFallback) << kind.what << " " << number;
            EXPECT_EQ(read.outside, takesFallback) << kind.what << " " << number;
            if (takesFallback) {
                // A refused number is still reported next to the fallback, so the caller can tell
                // what the file said.
                EXPECT_EQ(read.written, number) << kind.what;
            }
        }
    }
}

}  // namespace
