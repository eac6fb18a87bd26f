#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "peds/frame_loop.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "settings/settings.h"
#include "testhost/recording_host.h"
#include "testhost/scripted_game.h"

namespace {

namespace fs = std::filesystem;

struct Values {
    std::int32_t ammoMin, ammoMax, dropKey1, dropKey2;
    friend bool operator==(const Values&, const Values&) = default;
};
std::ostream& operator<<(std::ostream& out, const Values& v) {
    return out << "{" << v.ammoMin << ", " << v.ammoMax << ", " << v.dropKey1 << ", " << v.dropKey2
               << "}";
}
constexpr Values kBuiltIn = {10, 30, 164, 88};

Values current() {
    return {AmmoMin, AmmoMax, DropKey1, DropKey2};
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class SettingsTest : public ::testing::Test {
  protected:
    // What the executable-path hook answers: a path, or a forced result.
    static inline std::string exePath;
    static inline std::uint32_t forcedResult = 0;
    static inline bool forceResult = false;

    fs::path dir;
    fs::path file;
    platform::Overrides overrides;

    void SetUp() override {
        char pattern[] = "/tmp/flintcache-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "kvr.flintcache.ini";
        exePath = (dir / "RDR2.exe").string();
        forceResult = false;
        AmmoMin = kBuiltIn.ammoMin;
        AmmoMax = kBuiltIn.ammoMax;
        DropKey1 = kBuiltIn.dropKey1;
        DropKey2 = kBuiltIn.dropKey2;
        overrides = {};
        overrides.executablePath = [](char* buffer, std::uint32_t size) -> std::uint32_t {
            const std::size_t copied = std::min<std::size_t>(exePath.size(), size - 1);
            std::memcpy(buffer, exePath.data(), copied);
            buffer[copied] = '\0';
            if (forceResult) {
                return forcedResult;
            }
            return exePath.size() >= size ? size : static_cast<std::uint32_t>(exePath.size());
        };
        platform::setOverrides(overrides);
    }
    void TearDown() override {
        platform::setOverrides({});
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
};

TEST_F(SettingsTest, FirstStartWritesTheDefaultFileAndKeepsTheBuiltIns) {
    loadSettings();
    const std::string expected = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_EQ(current(), kBuiltIn);
}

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
    AmmoMin = AmmoMax = DropKey1 = DropKey2 = 0;
    loadSettings();
    EXPECT_EQ(current(), kBuiltIn);
}

TEST_F(SettingsTest, MissingKeysKeepTheValuesHeldAndMissingAmountsTakeTheBuiltIns) {
    writeBytes(file, "[Settings]\n[Keyboard]\n");
    AmmoMin = AmmoMax = DropKey1 = DropKey2 = 5;
    loadSettings();
    EXPECT_EQ(current(), (Values{10, 30, 5, 5}));
}

struct FileCase {
    const char* name;
    std::string bytes;
    Values expected;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileTest, ReadsTheValuesAndLeavesTheFileAlone) {
    const FileCase& c = GetParam();
    writeBytes(file, c.bytes);
    loadSettings();
    EXPECT_EQ(current(), c.expected);
    EXPECT_EQ(readBytes(file), c.bytes) << "an existing file is never written";
}

const std::string kSixtyThree = std::string(61, '0') + "12";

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
    fs::permissions(file, fs::perms::none);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
                std::_Exit(2);
            }
            loadSettings();
            std::_Exit(current() == kBuiltIn ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file), bytes);
}

// A folder whose path, with its trailing separator, is `length` characters.
fs::path folderOfLength(const fs::path& base, std::size_t length) {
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
        std::uint32_t result;
    };
    const Case cases[] = {
        {"unavailable", (dir / "RDR2.exe").string(), true, 0},
        {"truncated", (dir / "RDR2.exe").string(), true, 260},
        {"no separator", "RDR2.exe", false, 0},
        {"name does not fit", (tooDeep / "a.exe").string(), false, 0},
    };
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    for (const Case& c : cases) {
        exePath = c.path;
        forceResult = c.force;
        forcedResult = c.result;
        AmmoMin = 1;
        loadSettings();
        EXPECT_EQ(AmmoMin, 1) << c.name;
        EXPECT_FALSE(fs::exists(dir / "kvr.flintcache.ini")) << c.name;
        EXPECT_FALSE(fs::exists(tooDeep / "kvr.flintcache.ini")) << c.name;
    }
    fs::current_path(cwd);
}

TEST_F(SettingsTest, LongestPathThatFitsIsUsed) {
    const fs::path deepest = folderOfLength(dir, 241);
    exePath = (deepest / "a.exe").string();
    loadSettings();
    EXPECT_TRUE(fs::exists(deepest / "kvr.flintcache.ini"));
}

// Every file in the folder with its bytes.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        contents[entry.path().filename().string()] = readBytes(entry.path());
    }
    return contents;
}

const std::string kSomeoneElses = "[Settings]\nAmmoMin = 7\n";

// The default file appears whole or not at all, whatever fails on the way.
class DefaultFileWriteTest : public SettingsTest {
  protected:
    static inline fs::path settingsFile;

    void SetUp() override {
        SettingsTest::SetUp();
        settingsFile = file;
    }
    void useHooks(std::FILE* (*createNewFile)(const char*),
                  bool (*moveWithoutReplacing)(const char*, const char*)) {
        overrides.createNewFile = createNewFile;
        overrides.moveWithoutReplacing = moveWithoutReplacing;
        platform::setOverrides(overrides);
    }
};

TEST_F(DefaultFileWriteTest, FullDiskLeavesNoFile) {
    // The temporary file is created, but every byte written to it is lost.
    useHooks(
        [](const char* path) {
            std::fclose(std::fopen(path, "wbx"));
            return std::fopen("/dev/full", "wb");
        },
        nullptr);
    loadSettings();
    EXPECT_EQ(folderContents(dir), (std::map<std::string, std::string>{}));
    EXPECT_EQ(current(), kBuiltIn);
}

TEST_F(DefaultFileWriteTest, FileThatAppearsMeanwhileWins) {
    // Another program writes the settings file while flintcache writes its own.
    useHooks(
        [](const char* path) {
            writeBytes(settingsFile, kSomeoneElses);
            return std::fopen(path, "wbx");
        },
        nullptr);
    loadSettings();
    EXPECT_EQ(folderContents(dir),
              (std::map<std::string, std::string>{{"kvr.flintcache.ini", kSomeoneElses}}));
}

TEST_F(DefaultFileWriteTest, FailedMoveLeavesNoFile) {
    useHooks(nullptr, [](const char*, const char*) { return false; });
    loadSettings();
    EXPECT_EQ(folderContents(dir), (std::map<std::string, std::string>{}));
}

TEST_F(DefaultFileWriteTest, LeftoverTemporaryFilesArePassedOver) {
    // Two starts that were cut short while writing left their files behind.
    writeBytes(dir / "kvr.flintcache.~00", "[Settings]\r\nAmmo");
    writeBytes(dir / "kvr.flintcache.~01", "");
    loadSettings();
    const std::string expected = readBytes(FLINTCACHE_DEFAULT_SETTINGS);
    EXPECT_EQ(folderContents(dir), (std::map<std::string, std::string>{
                                       {"kvr.flintcache.ini", expected},
                                       {"kvr.flintcache.~00", "[Settings]\r\nAmmo"},
                                       {"kvr.flintcache.~01", ""},
                                   }));
}

// A game folder that the game may not write to (under Program Files, or
// read-only): no file appears, the built-in values are used and the plug-in
// runs as usual.
TEST_F(SettingsTest, FolderWithoutWriteAccessGetsNoFileAndTheBuiltIns) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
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
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
