// The end-to-end driver: a GoogleTest program that plays the game.
//
//   e2e_driver [--gtest_filter=...] --default-settings=PATH
//       copies itself, the substitute host and the plug-in into a fresh
//       folder and runs the checks there (the settings file lives beside the
//       executable); exit code 0 when they passed.
//   e2e_driver --in-place ...
//       runs the checks in this program's own folder.
//   e2e_driver --in-place --gtest_filter=CHECK --row=NAME ...
//       runs one row of a table check in this program's own folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "e2e/game_folder.h"
#include "testhost/plugin_session.h"

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bool inPlace = false;
    std::wstring forwarded;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string settingsOption = "--default-settings=";
        if (arg == "--in-place") {
            inPlace = true;
            continue;
        }
        if (arg.rfind(settingsOption, 0) == 0) {
            e2e::setExpectedDefaultSettingsPath(testhost::widen(arg.substr(settingsOption.size())));
        }
        const std::string rowOption = "--row=";
        if (arg.rfind(rowOption, 0) == 0) {
            e2e::setRow(arg.substr(rowOption.size()));
        }
        forwarded += L" \"" + testhost::widen(arg) + L"\"";
    }
    if (!inPlace) {
        return testhost::runInFreshFolder(L"--in-place" + forwarded);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
