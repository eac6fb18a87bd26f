// End-to-end checks of the shipped flintcache.asi in a real Windows loader:
// each loads the plug-in through the substitute host, as the game would, and
// runs its script frame by frame. Every check runs in a fresh game folder of
// its own (see main.cpp), which its settings file lives in.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/game_folder.h"
#include "e2e/scene.h"
#include "host/natives.h"
#include "platform/platform.h"
#include "settings/settings_table.h"
#include "testhost/plugin_session.h"
#include "testhost/recording_host.h"
#include "testhost/scripted_game.h"
#include "testhost/settings_texts.h"
#include "testhost/windows_files.h"

namespace {

using namespace natives;

using e2e::kBuiltInRange;
using e2e::kPlayer;
using e2e::Scene;
using e2e::supplyRangeOfOneStart;
using testhost::Call;
using testhost::HostEvent;
using testhost::Takes;

TEST(Loading, RegistersWaitsOncePerFrameAndUnregisters) {
    Scene scene;
    ASSERT_NO_FATAL_FAILURE(scene.load());
    EXPECT_EQ(scene.host.events.size(), 1U) << "registration only, no native yet";
    for (int i = 0; i < 3; ++i) {
        scene.frame();
    }
    scene.unload();
    int registers = 0;
    int unregisters = 0;
    for (const HostEvent& event : scene.host.events) {
        registers += event.kind == HostEvent::Kind::Register ? 1 : 0;
        unregisters += event.kind == HostEvent::Kind::Unregister ? 1 : 0;
    }
    EXPECT_EQ(registers, 1);
    EXPECT_EQ(unregisters, 1);
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override { e2e::removeSettingsFile(); }
};

TEST_F(SettingsFile, FirstStartWritesTheDefaultFileTheSecondReadsIt) {
    const std::string expected = e2e::expectedDefaultSettings();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(supplyRangeOfOneStart(), kBuiltInRange);
    EXPECT_EQ(e2e::readSettingsFile(), expected);
    // A second start reads the file it wrote and leaves it as it is.
    EXPECT_EQ(supplyRangeOfOneStart(), kBuiltInRange);
    EXPECT_EQ(e2e::readSettingsFile(), expected);
}

TEST_F(SettingsFile, ValuesTakeEffect) {
    const std::string bytes =
        "[Settings]\r\nAmmoMin = -3\r\nAmmoMax = 0x7FFFFFFF\r\n[Keyboard]\r\nDropKey1 = 0x41\r\n"
        "DropKey2 = 66\r\n";
    e2e::writeSettingsFile(bytes);
    EXPECT_EQ(supplyRangeOfOneStart(), (std::vector<std::uint64_t>{0xFFFFFFFD, 0x7FFFFFFF}));
    EXPECT_EQ(e2e::readSettingsFile(), bytes);
}

// A game folder whose name the system's ANSI code page cannot spell
// ("Wild West" in Russian, on a Western system).
const std::wstring kFolderOutsideTheCodePage =
    L"\u0414\u0438\u043a\u0438\u0439 \u0417\u0430\u043f\u0430\u0434";

TEST_F(SettingsFile, WorkInAFolderNamedOutsideTheCodePage) {
    if (!testhost::runningInFolderNamed(kFolderOutsideTheCodePage)) {
        BOOL lossy = FALSE;
        char ansi[64];
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, kFolderOutsideTheCodePage.c_str(), -1,
                            ansi, sizeof ansi, nullptr, &lossy);
        ASSERT_TRUE(lossy) << "code page " << GetACP() << " can spell the folder's name";
        EXPECT_EQ(e2e::rerunInFolderNamed(kFolderOutsideTheCodePage), 0);
        return;
    }
    EXPECT_EQ(supplyRangeOfOneStart(), kBuiltInRange);
    EXPECT_EQ(e2e::readSettingsFile(), e2e::expectedDefaultSettings());
    EXPECT_EQ(supplyRangeOfOneStart(), kBuiltInRange);
    EXPECT_EQ(e2e::readSettingsFile(), e2e::expectedDefaultSettings());
    // The file found there is read: a changed value takes effect.
    e2e::writeSettingsFile("[Settings]\r\nAmmoMin = 3\r\n");
    EXPECT_EQ(supplyRangeOfOneStart(), (std::vector<std::uint64_t>{3, 30}));
}

// The plug-in against every kind of wrong settings file, as Windows reads
// it: no crash, no hang (the test's time limit), the file and the folder
// as they were but for the default file where there was none, and the
// values the readme says. Each row runs in a game folder of its own, made
// for it below this one.
struct WrongFile {
    const char* name;
    std::wstring folder = L"row";  // the game folder's name
    std::size_t folderLength = 0;  // or: its path, trailing '\' included, is this long
    std::function<void()> make = [] {};
    bool locked = false;  // another program holds the file open and shares nothing
    std::vector<std::uint64_t> range = kBuiltInRange;  // the bounds of a ped's supply
    bool writesDefaultFile = false;                    // and nothing else appears
};

const std::string kOtherRange = "[Settings]\r\nAmmoMin = 17\r\nAmmoMax = 37\r\n";
const std::vector<std::uint64_t> kOtherBounds = {17, 37};

// The settings file held open without sharing, as another program may hold
// it, when a row asks for that; let go by release() or at the end.
class HeldFile {
  public:
    explicit HeldFile(bool held)
        : handle_(held ? CreateFileW(e2e::settingsPath().c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                       : nullptr) {}
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool failed() const { return handle_ == INVALID_HANDLE_VALUE; }
    void release() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
        handle_ = nullptr;
    }

  private:
    HANDLE handle_;
};

const WrongFile kWrongFiles[] = {
    {.name = "locked", .make = [] { e2e::writeSettingsFile(kOtherRange); }, .locked = true},
    {.name = "folder_in_its_place",
     .make =
         [] {
             ASSERT_TRUE(CreateDirectoryW(e2e::settingsPath().c_str(), nullptr));
             ASSERT_TRUE(
                 testhost::writeFileBytes(e2e::settingsPath() + L"\\notes.txt", kOtherRange));
         }},
    {.name = "empty", .make = [] { e2e::writeSettingsFile(""); }},
    {.name = "utf16",
     .make = [] { e2e::writeSettingsFile(testhost::notepadUnicode(kOtherRange)); }},
    // The last line of 100 MiB counts: the whole file is read.
    {.name = "hundred_megabytes",
     .make =
         [] {
             e2e::writeSettingsFile(
                 testhost::paddedWithComments(e2e::expectedDefaultSettings(), 100 << 20) +
                 kOtherRange);
         },
     .range = kOtherBounds},
    {.name = "outside_the_code_page_missing",
     .folder = kFolderOutsideTheCodePage,
     .writesDefaultFile = true},
    {.name = "outside_the_code_page",
     .folder = kFolderOutsideTheCodePage,
     .make = [] { e2e::writeSettingsFile(kOtherRange); },
     .range = kOtherBounds},
    // 241 + 18 characters and the terminating zero fill MAX_PATH.
    {.name = "longest_path_missing", .folderLength = 241, .writesDefaultFile = true},
    {.name = "longest_path",
     .folderLength = 241,
     .make = [] { e2e::writeSettingsFile(kOtherRange); },
     .range = kOtherBounds},
    {.name = "path_too_long_missing", .folderLength = 242},
    {.name = "path_too_long",
     .folderLength = 242,
     .make = [] { e2e::writeSettingsFile(kOtherRange); }},
    // A temporary file of a first start cut short stays; the next name is used.
    {.name = "first_start_cut_short",
     .make =
         [] {
             ASSERT_TRUE(testhost::writeFileBytes(
                 testhost::executableFolder() + L"kvr.flintcache.~00", "[Settings]\r\nAm"));
         },
     .writesDefaultFile = true},
};

void playRow(const WrongFile& row) {
    ASSERT_NO_FATAL_FAILURE(row.make());
    const std::map<std::wstring, std::string> before = e2e::folderContents();
    HeldFile lock(row.locked);
    ASSERT_FALSE(lock.failed());
    EXPECT_EQ(supplyRangeOfOneStart(), row.range);
    lock.release();
    std::map<std::wstring, std::string> expected = before;
    if (row.writesDefaultFile) {
        expected[L"kvr.flintcache.ini"] = e2e::describeFile(e2e::expectedDefaultSettings());
    }
    EXPECT_EQ(e2e::folderContents(), expected);
}

// Plays the row this process was started for, or else starts each row in a
// game folder of its own: `folderOf` gives the folder's name and length.
template <typename Row, std::size_t N, typename Play, typename FolderOf>
void playEachRowInItsOwnFolder(const Row (&rows)[N], Play play, FolderOf folderOf) {
    for (const Row& row : rows) {
        if (e2e::row() == row.name) {
            play(row);
            return;
        }
    }
    ASSERT_EQ(e2e::row(), "") << "no such row";
    for (const Row& row : rows) {
        const auto [folder, length] = folderOf(row);
        EXPECT_EQ(e2e::runRowInNewFolder(row.name, folder, length), 0) << row.name;
    }
}

TEST_F(SettingsFile, EveryWrongFileAsWindowsReadsIt) {
    playEachRowInItsOwnFolder(kWrongFiles, playRow, [](const WrongFile& row) {
        return std::pair(row.folder, row.folderLength);
    });
}

// ScriptHookRDR2 may start the script again while the game runs: the entry
// the plug-in registered runs anew, in the plug-in as loaded, and reads the
// settings again. Which value each setting takes then follows from the
// settings table; the amounts show it, as the bounds of a ped's supply.
struct Restart {
    const char* name;
    std::function<void()> make;  // the game folder as the second start finds it
    Takes takes;
    bool locked = false;
    bool writesDefaultFile = false;  // with the values held
};

constexpr std::int32_t kFirstMin = 13;
constexpr std::int32_t kFirstMax = 33;
const std::string kSecondFile = "[Settings]\r\nAmmoMin = 15\r\nAmmoMax = 35\r\n";

// The values of each start's file; the keys it leaves out stay built in.
SettingValues withAmounts(std::int32_t min, std::int32_t max) {
    SettingValues values = builtInValues();
    values[static_cast<std::size_t>(SettingId::AmmoMin)] = min;
    values[static_cast<std::size_t>(SettingId::AmmoMax)] = max;
    return values;
}

// The bounds of a new ped's supply after the restart.
std::vector<std::uint64_t> boundsAfter(Takes takes) {
    const SettingValues values =
        testhost::afterRestart(takes, withAmounts(kFirstMin, kFirstMax), withAmounts(15, 35));
    return {static_cast<std::uint32_t>(values[static_cast<std::size_t>(SettingId::AmmoMin)]),
            static_cast<std::uint32_t>(values[static_cast<std::size_t>(SettingId::AmmoMax)])};
}

const Restart kRestarts[] = {
    {.name = "no_file",
     .make = [] { e2e::removeSettingsFile(); },
     .takes = Takes::Held,
     .writesDefaultFile = true},
    {.name = "every_value",
     .make = [] { e2e::writeSettingsFile(kSecondFile); },
     .takes = Takes::FileNumbers},
    {.name = "no_value",
     .make = [] { e2e::writeSettingsFile("[Settings]\r\n[Keyboard]\r\n"); },
     .takes = Takes::Fallbacks},
    {.name = "empty", .make = [] { e2e::writeSettingsFile(""); }, .takes = Takes::Fallbacks},
    {.name = "utf16",
     .make = [] { e2e::writeSettingsFile(testhost::notepadUnicode(kSecondFile)); },
     .takes = Takes::Fallbacks},
    {.name = "folder_in_its_place",
     .make =
         [] {
             e2e::removeSettingsFile();
             ASSERT_TRUE(CreateDirectoryW(e2e::settingsPath().c_str(), nullptr));
         },
     .takes = Takes::Held},
    {.name = "locked",
     .make = [] { e2e::writeSettingsFile(kSecondFile); },
     .takes = Takes::Held,
     .locked = true},
};

void playRestart(const Restart& row) {
    e2e::writeSettingsFile("[Settings]\r\nAmmoMin = " + std::to_string(kFirstMin) +
                           "\r\nAmmoMax = " + std::to_string(kFirstMax) + "\r\n");
    Scene scene;
    ASSERT_NO_FATAL_FAILURE(scene.load());
    scene.game.armPed(100, 0x12345678);
    scene.game.setItems(1, {100});
    scene.frame();
    ASSERT_EQ(scene.host.callsOf(GET_RANDOM_INT_IN_RANGE),
              (std::vector<Call>{{GET_RANDOM_INT_IN_RANGE, {kFirstMin, kFirstMax}}}));

    ASSERT_NO_FATAL_FAILURE(row.make());
    const std::map<std::wstring, std::string> before = e2e::folderContents();
    HeldFile lock(row.locked);
    ASSERT_FALSE(lock.failed());
    // A ped the first start did not meet, so that its supply is drawn.
    scene.game.armPed(101, 0x12345678);
    scene.game.setItems(1, {101});
    scene.host.clear();
    scene.session.restart();
    scene.frame();
    const std::vector<Call> draws = scene.host.callsOf(GET_RANDOM_INT_IN_RANGE);
    scene.unload();
    lock.release();
    EXPECT_EQ(draws, (std::vector<Call>{{GET_RANDOM_INT_IN_RANGE, boundsAfter(row.takes)}}));
    std::map<std::wstring, std::string> expected = before;
    if (row.writesDefaultFile) {
        std::string wrong;
        expected[L"kvr.flintcache.ini"] = e2e::describeFile(testhost::defaultFileWith(
            e2e::expectedDefaultSettings(), withAmounts(kFirstMin, kFirstMax), wrong));
        EXPECT_EQ(wrong, "");
    }
    EXPECT_EQ(e2e::folderContents(), expected);
}

TEST_F(SettingsFile, ScriptRestartTakesWhatTheReadmeSays) {
    playEachRowInItsOwnFolder(kRestarts, playRestart, [](const Restart&) {
        return std::pair(std::wstring(L"row"), std::size_t{0});
    });
}

// The file operations the settings file is written with, as Windows does
// them: neither a new file nor a move ever replaces an existing file.
TEST(Platform, NewFilesAndMovesNeverReplaceAnExistingFile) {
    const std::wstring folder = testhost::executableFolder();
    const std::wstring temporary = folder + L"kvr.flintcache.~00";
    const std::wstring target = folder + L"kvr.flintcache.ini";
    DeleteFileW(target.c_str());

    std::FILE* file = platform::createNewFile(temporary.c_str());
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    EXPECT_TRUE(platform::finishFile(file));
    EXPECT_EQ(platform::createNewFile(temporary.c_str()), nullptr);

    e2e::writeSettingsFile("existing");
    EXPECT_FALSE(platform::moveWithoutReplacing(temporary.c_str(), target.c_str()));
    EXPECT_EQ(e2e::readSettingsFile(), "existing");
    EXPECT_TRUE(platform::pathExists(temporary.c_str()));

    e2e::removeSettingsFile();
    EXPECT_TRUE(platform::moveWithoutReplacing(temporary.c_str(), target.c_str()));
    EXPECT_EQ(e2e::readSettingsFile(), "new");
    EXPECT_FALSE(platform::pathExists(temporary.c_str()));
}

// A pass with three peds: one listed weapon, one unlisted weapon in the hand
// of a badly wounded ped being dragged, one unarmed; then a pass in which
// the rider with the listed weapon runs dry and gets its one resupply.
TEST(Scene, SuppliesDropsAndResupplies) {
    Scene scene;
    ASSERT_NO_FATAL_FAILURE(scene.load());
    constexpr std::uint32_t kListed = 0xA6FE9435;  // WEAPON_REVOLVER_CATTLEMAN_HOSEA
    constexpr std::uint32_t kUnlisted = 0x12345678;
    testhost::ScriptedGame& game = scene.game;
    game.armPed(100, kListed);
    game.armPed(101, kUnlisted);
    game.armPed(102, 0);
    game.setItems(4, {100, 101, kPlayer, 102});
    game.setFor(IS_PED_ON_MOUNT, 100, 1);
    game.setFor(IS_PED_BEING_DRAGGED, 101, 1);
    game.set(GET_ENTITY_MAX_HEALTH, 1);  // and health 0
    game.set(GET_RANDOM_INT_IN_RANGE, 20);
    game.set(GET_PED_AMMO_BY_TYPE, 1);  // rounds left
    scene.frame();

    const std::vector<Call> calls = scene.host.calls();
    const std::vector<std::uint64_t> passStart = {PLAYER_PED_ID, GET_ENTITY_COORDS,
                                                  GET_CURRENT_PED_WEAPON, CREATE_ITEMSET,
                                                  GET_ENTITIES_NEAR_POINT};
    ASSERT_GE(calls.size(), passStart.size());
    for (std::size_t i = 0; i < passStart.size(); ++i) {
        EXPECT_EQ(calls[i].hash, passStart[i]) << i;
    }
    EXPECT_EQ(calls.back().hash, DESTROY_ITEMSET);
    const std::vector<Call> clips = {{SET_AMMO_IN_CLIP, {100, kListed, 120}},
                                     {SET_AMMO_IN_CLIP, {101, kUnlisted, 20}}};
    EXPECT_EQ(scene.host.callsOf(SET_AMMO_IN_CLIP), clips);
    const std::vector<Call> drops = scene.host.callsOf(MAKE_PED_DROP_WEAPON);
    EXPECT_EQ(drops.size(), 14U);
    for (const Call& drop : drops) {
        EXPECT_EQ(drop, (Call{MAKE_PED_DROP_WEAPON, {101, 1, 0, 1, 1}}));
    }
    EXPECT_EQ(scene.host.countOf(SET_PED_CONFIG_FLAG), 2U);

    scene.host.clear();
    game.setFor(GET_PED_AMMO_BY_TYPE, 100, 0);  // 100 runs dry
    game.set(GET_RANDOM_INT_IN_RANGE, 33);
    scene.frame();
    const std::vector<Call> resupply = {{SET_PED_AMMO_BY_TYPE, {100, 0, 33}}};
    EXPECT_EQ(scene.host.callsOf(SET_PED_AMMO_BY_TYPE), resupply);
    EXPECT_EQ(scene.host.countOf(SET_AMMO_IN_CLIP), 0U);
    scene.unload();
}

void sendKey(WORD key, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

struct KeysReleased {
    std::vector<WORD> keys;
    ~KeysReleased() {
        for (const WORD key : keys) {
            sendKey(key, false);
        }
    }
};

double secondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Real key presses through SendInput, with the keys set in the settings.
TEST(HotKey, DropsThePlayersWeaponAtMostOncePer200Ms) {
    e2e::writeSettingsFile("[Keyboard]\r\nDropKey1 = 0x41\r\nDropKey2 = 0x42\r\n");
    KeysReleased release{{0x41, 0x42, VK_LMENU, 0x58}};
    Scene scene;
    scene.game.setOut(GET_CURRENT_PED_WEAPON, kPlayer, 0xBEEF);
    LARGE_INTEGER loaded;
    QueryPerformanceCounter(&loaded);
    ASSERT_NO_FATAL_FAILURE(scene.load());
    sendKey(0x41, true);
    sendKey(0x42, true);
    scene.frame();
    // Within 200 ms of loading the keys do nothing; only assert it when the
    // frame really ran that soon.
    if (secondsSince(loaded) < 0.15) {
        EXPECT_EQ(scene.host.countOf(MAKE_PED_DROP_WEAPON), 0U);
    } else {
        std::printf("note: the first frame came %.3f s after loading\n", secondsSince(loaded));
    }
    Sleep(250);
    scene.host.clear();
    scene.frame();
    const std::vector<Call> drop = {{MAKE_PED_DROP_WEAPON, {kPlayer, 1, 0, 1, 1}}};
    EXPECT_EQ(scene.host.callsOf(MAKE_PED_DROP_WEAPON), drop);
    const std::vector<Call> knifeAsked = {{IS_WEAPON_KNIFE, {0xBEEF}}};
    EXPECT_EQ(scene.host.callsOf(IS_WEAPON_KNIFE), knifeAsked);

    // Held on: at most one drop per 200 ms.
    LARGE_INTEGER dropped;
    QueryPerformanceCounter(&dropped);
    scene.host.clear();
    scene.frame();
    if (secondsSince(dropped) < 0.15) {
        EXPECT_EQ(scene.host.countOf(MAKE_PED_DROP_WEAPON), 0U);
    }
    Sleep(250);
    scene.host.clear();
    scene.frame();
    EXPECT_EQ(scene.host.countOf(MAKE_PED_DROP_WEAPON), 1U);

    // A knife in hand is never dropped.
    scene.game.set(IS_WEAPON_KNIFE, 1);
    Sleep(250);
    scene.host.clear();
    scene.frame();
    EXPECT_EQ(scene.host.countOf(IS_WEAPON_KNIFE), 1U);
    EXPECT_EQ(scene.host.countOf(MAKE_PED_DROP_WEAPON), 0U);
    scene.game.set(IS_WEAPON_KNIFE, 0);

    // One key alone, or the default keys, do nothing.
    sendKey(0x42, false);
    Sleep(250);
    scene.host.clear();
    scene.frame();
    EXPECT_EQ(scene.host.countOf(MAKE_PED_DROP_WEAPON), 0U);
    sendKey(0x41, false);
    sendKey(VK_LMENU, true);
    sendKey(0x58, true);
    scene.host.clear();
    scene.frame();
    EXPECT_EQ(scene.host.countOf(MAKE_PED_DROP_WEAPON), 0U);
    scene.unload();
}

}  // namespace
