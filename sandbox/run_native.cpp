// The plug-in's code linked into this program, driven frame by frame.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/posix_overrides.h"
#include "sandbox/files.h"
#include "sandbox/play_native.h"
#include "sandbox/run.h"
#include "settings/settings.h"

namespace sandbox {

namespace {

namespace fs = std::filesystem;

std::string gameFolder;

std::uint32_t gameExecutable(char* buffer, std::uint32_t size) {
    const std::string path = gameFolder + "/RDR2.exe";
    if (path.size() >= size) {
        return 0;
    }
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = '\0';
    return static_cast<std::uint32_t>(path.size());
}

// The game folder of one run, in the temporary folder that TMPDIR names (or
// /tmp), removed with everything in it however the run ends.
class TemporaryGameFolder {
  public:
    bool make(std::string& error) {
        const char* tmpdir = std::getenv("TMPDIR");
        const std::string root = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
        std::string pattern = root + "/flintcache-sandbox-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary folder in " + shownPath(root) +
                    (tmpdir != nullptr && *tmpdir != '\0' ? " (TMPDIR)" : "") + " (" +
                    std::strerror(errno) + "): set TMPDIR to a folder you may write to";
            return false;
        }
        path_ = pattern;
        // The plug-in reads its settings only through a path it can hold.
        const std::string settings = path_ + "/kvr.flintcache.ini";
        if (settings.size() > kMostSettingsPathCharacters) {
            error = "the temporary folder " + shownPath(path_) +
                    " is too deep for the plug-in, which reads its settings file only through a "
                    "path of at most " +
                    std::to_string(kMostSettingsPathCharacters) +
                    " characters: set TMPDIR to a shorter path";
            return false;
        }
        return true;
    }
    ~TemporaryGameFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    const std::string& path() const { return path_; }

  private:
    // What fits the plug-in's buffer of 260, less the ending zero.
    static constexpr std::size_t kMostSettingsPathCharacters = 259;
    std::string path_;
};

}  // namespace

int runPlan(const RunPlan& plan) {
    TemporaryGameFolder folder;
    std::string error;
    if (!folder.make(error)) {
        return refuse(error);
    }
    gameFolder = folder.path();
    if (!plan.settingsFile.empty() || !plan.scenario.settings.empty()) {
        const std::string text =
            !plan.settingsFile.empty() ? plan.settingsText : settingsFileText(plan.scenario);
        std::ofstream settings(gameFolder + "/kvr.flintcache.ini", std::ios::binary);
        settings << text;
        settings.close();
        if (!settings) {
            return refuse("cannot write the settings file into the temporary folder " +
                          shownPath(gameFolder) + ": set TMPDIR to a folder with room");
        }
    }
    std::FILE* trace = nullptr;
    if (!openTrace(plan, trace)) {
        return 2;
    }

    World world(plan.scenario, plan.seed);
    if (!plan.plotFile.empty()) {
        world.keepHistory();
    }
    WorldHost host(world);
    host.setTrace(trace);

    platform::Overrides gameExecutablePath;
    gameExecutablePath.executablePath = gameExecutable;
    Progress progress(plan.frames);
    const auto started = std::chrono::steady_clock::now();
    // The settings come from the game's folder, as in the game.
    playNatively(world, host, plan.frames, gameExecutablePath, loadSettings,
                 [&progress](std::int32_t frame) { progress.frameDone(frame); });
    const std::chrono::duration<double, std::micro> took =
        std::chrono::steady_clock::now() - started;
    if (!closeTrace(plan, trace)) {
        return 2;
    }

    const int code = finishRun(world, plan);
    if (code == 0 && plan.frames > 0) {
        std::printf(
            "\nnative run: %.1f us per frame, the plug-in and the simulated game together\n",
            took.count() / plan.frames);
    }
    return code;
}

}  // namespace sandbox
