// The plug-in in a game folder that the game may not write to (under
// Program Files, or read-only). Only e2e/CheckFolderWithoutWriteAccess.sh
// makes such a folder and runs this check there; anywhere else it is skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include "e2e/game_folder.h"
#include "e2e/scene.h"
#include "testhost/plugin_session.h"

namespace {

TEST(GameFolderWithoutWriteAccess, NoFileAppearsTheBuiltInsAreUsedAndTheGameRunsOn) {
    const std::wstring probe = testhost::executableFolder() + L"write-access-probe";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileW(probe.c_str());
        GTEST_SKIP() << "this folder takes new files; CheckFolderWithoutWriteAccess.sh runs this "
                        "check where it does not";
    }
    const std::string before = e2e::folderListing();
    // Two starts: each uses the built-in values and plays its frame.
    EXPECT_EQ(e2e::supplyRangeOfOneStart(), e2e::kBuiltInRange);
    EXPECT_EQ(e2e::supplyRangeOfOneStart(), e2e::kBuiltInRange);
    EXPECT_EQ(e2e::folderListing(), before);
}

}  // namespace
