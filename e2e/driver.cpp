// End-to-end checks of the shipped flintcache.asi in a real Windows loader.
//
//   driver.exe CHECK DATA_DIR   copies itself, the substitute host and the
//                               plug-in into a fresh folder and runs CHECK
//                               there (the settings file lives beside the
//                               executable); exit code 0 when it passed.
//   driver.exe --in-place CHECK DATA_DIR   runs CHECK in the current folder.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "testhost/natives.h"
#include "testhost/plugin_session.h"
#include "testhost/recording_host.h"
#include "testhost/scripted_game.h"

namespace {

using namespace natives;

using testhost::HostEvent;

int passed = 0;
int failed = 0;

void check(bool ok, const char* what, int line) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("  line %d: check failed: %s\n", line, what);
    }
}
#define CHECK(condition) check((condition), #condition, __LINE__)

std::string dataDir;
std::string folder;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string settingsPath() {
    return folder + "kvr.flintcache.ini";
}

constexpr std::int32_t kPlayer = 7;

// A host whose game is scripted by tables, with the plug-in loaded into it.
struct Scene {
    testhost::RecordingHost host;
    testhost::ScriptedGame game;
    testhost::PluginSession session{host};
    ModuleHandle registeredModule = nullptr;
    ScriptEntry registeredEntry = nullptr;

    Scene() {
        host.responder = game.responder();
        host.onWaitHook = [this] { session.yieldToDriver(); };
        game.set(0x096275889B8E0EE0, kPlayer);
        game.setVector(0xA86D5F069399F44D, 1.0F, 2.0F, 3.0F);
        game.set(0xA1AF16083320065A, 0x55);
        game.setItems(0, {});
    }

    bool load() {
        std::string error;
        if (!session.load(error)) {
            std::printf("  %s\n", error.c_str());
            return false;
        }
        for (const HostEvent& event : host.events) {
            if (event.kind == HostEvent::Kind::Register) {
                registeredModule = event.module;
                registeredEntry = event.entry;
            }
        }
        CHECK(registeredEntry != nullptr);
        CHECK(registeredModule == reinterpret_cast<ModuleHandle>(session.pluginModule()));
        session.setEntry(registeredEntry);
        return registeredEntry != nullptr;
    }

    // One frame; true when it ended in exactly one scriptWait(0).
    bool frame() {
        const std::size_t before = host.events.size();
        session.frame();
        int waits = 0;
        for (std::size_t i = before; i < host.events.size(); ++i) {
            if (host.events[i].kind == HostEvent::Kind::Wait) {
                ++waits;
                CHECK(host.events[i].waitMs == 0);
            }
        }
        return waits == 1 && host.events.back().kind == HostEvent::Kind::Wait;
    }

    void unload() {
        const ModuleHandle module = reinterpret_cast<ModuleHandle>(session.pluginModule());
        session.unload();
        CHECK(host.events.back().kind == HostEvent::Kind::Unregister);
        CHECK(host.events.back().module == module);
    }

    std::vector<HostEvent> callsOf(std::uint64_t hash) const {
        std::vector<HostEvent> out;
        for (const HostEvent& event : host.natives()) {
            if (event.hash == hash) {
                out.push_back(event);
            }
        }
        return out;
    }

    // Arms a ped with a weapon in the scripted game.
    void armPed(std::int32_t ped, std::uint32_t weapon) {
        const auto word = static_cast<std::uint32_t>(ped);
        for (const std::uint64_t valid :
             {0xD42BD6EB2E0F1677, 0xCF8176912DDA4EA5, 0xB980061DA992779D}) {
            game.setFor(valid, word, 1);
        }
        game.setFor(natives::kWeaponQuery, word, 1);
        game.setOut(natives::kWeaponQuery, word, weapon);
    }
};

void checkLoadRegisterUnload() {
    Scene scene;
    if (!scene.load()) {
        return CHECK(false);
    }
    CHECK(scene.host.events.size() == 1);  // registration only, no native yet
    for (int i = 0; i < 3; ++i) {
        CHECK(scene.frame());
    }
    scene.unload();
    int registers = 0;
    int unregisters = 0;
    for (const HostEvent& event : scene.host.events) {
        registers += event.kind == HostEvent::Kind::Register ? 1 : 0;
        unregisters += event.kind == HostEvent::Kind::Unregister ? 1 : 0;
    }
    CHECK(registers == 1);
    CHECK(unregisters == 1);
}

// Loads the plug-in, runs one frame with one armed ped and unloads it again:
// the bounds it pushed to the amount native, which come from the settings.
std::vector<std::uint64_t> amountBoundsOfOneStart() {
    Scene scene;
    if (!scene.load()) {
        return {};
    }
    scene.armPed(100, 0x12345678);
    scene.game.setItems(1, {100});
    CHECK(scene.frame());
    const auto amount = scene.callsOf(kAmount);
    scene.unload();
    CHECK(amount.size() == 1);
    return amount.empty() ? std::vector<std::uint64_t>{} : amount[0].words;
}

const std::vector<std::uint64_t> kBuiltInBounds = {10, 30};

void checkSettingsFirstAndSecondStart() {
    const std::string expected = readFile(dataDir + "\\default_settings.ini");
    CHECK(expected.size() == 1152);
    CHECK(!fileExists(settingsPath()));
    CHECK(amountBoundsOfOneStart() == kBuiltInBounds);
    CHECK(readFile(settingsPath()) == expected);
    // A second start reads the file it wrote and leaves it as it is.
    CHECK(amountBoundsOfOneStart() == kBuiltInBounds);
    CHECK(readFile(settingsPath()) == expected);
}

void checkSettingsTakeEffect() {
    const std::string bytes =
        "[Settings]\r\nAmmoMin = -3\r\nAmmoMax = 0x7FFFFFFF\r\n[Keyboard]\r\nDropKey1 = 0x41\r\n"
        "DropKey2 = 66\r\n";
    writeFile(settingsPath(), bytes);
    CHECK(amountBoundsOfOneStart() == (std::vector<std::uint64_t>{0xFFFFFFFD, 0x7FFFFFFF}));
    CHECK(readFile(settingsPath()) == bytes);
}

void checkLockedSettingsFileIsLeftAlone() {
    const std::string bytes = "[Settings]\r\nAmmoMin = 1\r\nAmmoMax = 2\r\n";
    writeFile(settingsPath(), bytes);
    HANDLE lock = CreateFileA(settingsPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(lock != INVALID_HANDLE_VALUE);
    CHECK(amountBoundsOfOneStart() == kBuiltInBounds);
    CloseHandle(lock);
    CHECK(readFile(settingsPath()) == bytes);
}

// A pass with three peds: one listed weapon, one unlisted with a ratio-gated
// burst, one unarmed; then a pass in which the listed one runs dry and is
// refilled.
void checkScene() {
    Scene scene;
    if (!scene.load()) {
        return CHECK(false);
    }
    constexpr std::uint32_t kListed = 0xA6FE9435;
    constexpr std::uint32_t kUnlisted = 0x12345678;
    scene.armPed(100, kListed);
    scene.armPed(101, kUnlisted);
    scene.armPed(102, 0);
    scene.game.setFor(natives::kWeaponQuery, 102, 0);
    scene.game.setItems(4, {100, 101, kPlayer, 102});
    scene.game.setFor(0x460BC76A0E10655E, 100, 1);  // pedFlag of the listed ped
    scene.game.setFor(0xEF3A8772F085B4AA, 101, 1);  // ratio-gated drop for 101
    scene.game.set(0x15D757606D170C3C, 1);          // ratio 0 / 1
    scene.game.set(kAmount, 20);
    scene.game.set(0x39D22031557946C1, 1);  // ammunition left
    CHECK(scene.frame());

    std::vector<std::uint64_t> hashes;
    for (const HostEvent& event : scene.host.natives()) {
        hashes.push_back(event.hash);
    }
    const std::vector<std::uint64_t> passStart = {0x096275889B8E0EE0, 0xA86D5F069399F44D,
                                                  0x3A87E44BB9A01D54, 0xA1AF16083320065A,
                                                  0x59B57C4B06531E1E};
    CHECK(std::vector<std::uint64_t>(hashes.begin(), hashes.begin() + 5) == passStart);
    CHECK(hashes.back() == 0x712BC69F10549B92);
    const auto grants = scene.callsOf(0xDCD2A934D65CB497);
    CHECK(grants.size() == 2);
    CHECK(grants.size() == 2 && grants[0].words == (std::vector<std::uint64_t>{100, kListed, 120}));
    CHECK(grants.size() == 2 &&
          grants[1].words == (std::vector<std::uint64_t>{101, kUnlisted, 20}));
    const auto drops = scene.callsOf(kDropCall);
    CHECK(drops.size() == 14);
    for (const HostEvent& drop : drops) {
        CHECK(drop.words == (std::vector<std::uint64_t>{101, 1, 0, 1, 1}));
    }
    CHECK(scene.callsOf(0x1913FE4CBF41C463).size() == 2);  // the identifier call

    scene.host.events.clear();
    scene.game.setFor(0x39D22031557946C1, 100, 0);  // 100 runs dry
    scene.game.set(kAmount, 33);
    CHECK(scene.frame());
    const auto refills = scene.callsOf(0x5FD1E1F011E76D7E);
    CHECK(refills.size() == 1 && refills[0].words == (std::vector<std::uint64_t>{100, 0, 33}));
    CHECK(scene.callsOf(0xDCD2A934D65CB497).empty());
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

void checkHotKey() {
    writeFile(settingsPath(), "[Keyboard]\r\nDropKey1 = 0x41\r\nDropKey2 = 0x42\r\n");
    KeysReleased release{{0x41, 0x42, VK_LMENU, 0x58}};
    Scene scene;
    scene.game.setOut(natives::kWeaponQuery, kPlayer, 0xBEEF);
    LARGE_INTEGER loaded;
    QueryPerformanceCounter(&loaded);
    if (!scene.load()) {
        return CHECK(false);
    }
    sendKey(0x41, true);
    sendKey(0x42, true);
    CHECK(scene.frame());
    // Within 200 ms of loading the keys do nothing; only assert it when the
    // frame really ran that soon.
    if (secondsSince(loaded) < 0.15) {
        CHECK(scene.callsOf(kDropCall).empty());
    } else {
        std::printf("  note: first frame came %.3f s after loading\n", secondsSince(loaded));
    }
    Sleep(250);
    scene.host.events.clear();
    CHECK(scene.frame());
    auto drops = scene.callsOf(kDropCall);
    CHECK(drops.size() == 1 && drops[0].words == (std::vector<std::uint64_t>{kPlayer, 1, 0, 1, 1}));
    const auto asked = scene.callsOf(kDropForbidden);
    CHECK(asked.size() == 1 && asked[0].words == (std::vector<std::uint64_t>{0xBEEF}));

    // Held on: at most one drop per 200 ms.
    LARGE_INTEGER dropped;
    QueryPerformanceCounter(&dropped);
    scene.host.events.clear();
    CHECK(scene.frame());
    if (secondsSince(dropped) < 0.15) {
        CHECK(scene.callsOf(kDropCall).empty());
    }
    Sleep(250);
    scene.host.events.clear();
    CHECK(scene.frame());
    CHECK(scene.callsOf(kDropCall).size() == 1);

    // The predicate forbids the drop.
    scene.game.set(kDropForbidden, 1);
    Sleep(250);
    scene.host.events.clear();
    CHECK(scene.frame());
    CHECK(scene.callsOf(kDropForbidden).size() == 1);
    CHECK(scene.callsOf(kDropCall).empty());
    scene.game.set(kDropForbidden, 0);

    // One key alone, or the default keys, do nothing.
    sendKey(0x42, false);
    Sleep(250);
    scene.host.events.clear();
    CHECK(scene.frame());
    CHECK(scene.callsOf(kDropCall).empty());
    sendKey(0x41, false);
    sendKey(VK_LMENU, true);
    sendKey(0x58, true);
    scene.host.events.clear();
    CHECK(scene.frame());
    CHECK(scene.callsOf(kDropCall).empty());
    scene.unload();
}

const std::map<std::string, void (*)()> kChecks = {
    {"load_register_unload", checkLoadRegisterUnload},
    {"settings_first_and_second_start", checkSettingsFirstAndSecondStart},
    {"settings_take_effect", checkSettingsTakeEffect},
    {"settings_locked_file", checkLockedSettingsFileIsLeftAlone},
    {"scene", checkScene},
    {"hotkey", checkHotKey},
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool inPlace = argc == 4 && std::strcmp(argv[1], "--in-place") == 0;
    if (!(argc == 3 || inPlace)) {
        std::printf("usage: e2e_driver [--in-place] CHECK DATA_DIR\n");
        return 2;
    }
    const std::string name = argv[inPlace ? 2 : 1];
    dataDir = argv[inPlace ? 3 : 2];
    const auto found = kChecks.find(name);
    if (found == kChecks.end()) {
        std::printf("no check named %s\n", name.c_str());
        return 2;
    }
    if (!inPlace) {
        return testhost::runInFreshFolder("--in-place " + name + " \"" + dataDir + "\"");
    }
    folder = testhost::executableFolder();
    found->second();
    std::printf("%s: %d passed, %d failed\n", name.c_str(), passed, failed);
    return failed == 0 ? 0 : 1;
}
