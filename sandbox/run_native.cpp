// The plug-in's code linked into this program, driven frame by frame.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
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

// The signal that asked the run to stop, 0 for none.
volatile std::sig_atomic_t stopSignal = 0;

void noteStopSignal(int signal) {
    stopSignal = signal;
}

// Ctrl+C (SIGINT) and SIGTERM end the run after the frame at hand, so that
// its game folder is removed before the program ends by the signal, as it
// would have without the handler. A signal the program was started ignoring
// (a script's background job ignores SIGINT) stays ignored.
class StopSignals {
  public:
    StopSignals() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            struct sigaction found {};
            sigaction(kSignals[i], nullptr, &found);
            if (found.sa_handler == SIG_IGN) {
                continue;
            }
            struct sigaction noted {};
            noted.sa_handler = noteStopSignal;
            noted.sa_flags = SA_RESTART;  // a write in progress goes on
            sigemptyset(&noted.sa_mask);
            sigaction(kSignals[i], &noted, &before_[i]);
            caught_[i] = true;
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Puts the signals back as they were and, when one came, ends the
    // program by it; else returns `code`.
    int end(int code) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (caught_[i]) {
                sigaction(kSignals[i], &before_[i], nullptr);
                caught_[i] = false;
            }
        }
        const int signal = stopSignal;
        if (signal != 0) {
            std::cout.flush();
            std::fflush(nullptr);
            std::signal(signal, SIG_DFL);
            std::raise(signal);
            return 128 + signal;
        }
        return code;
    }
    ~StopSignals() { end(0); }

  private:
    static constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
    std::array<struct sigaction, 2> before_{};
    std::array<bool, 2> caught_{};
};

// The game folder of one run, in the temporary folder that TMPDIR names (or
// /tmp), removed with everything in it however the run ends but by SIGKILL.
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

int runInFolder(const RunPlan& plan) {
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
                 [&progress](std::int32_t frame) {
                     progress.frameDone(frame);
                     return stopSignal == 0;
                 });
    const std::chrono::duration<double, std::micro> took =
        std::chrono::steady_clock::now() - started;
    if (!closeTrace(plan, trace)) {
        return 2;
    }
    if (stopSignal != 0) {
        return 128 + stopSignal;  // no report of a run cut short
    }

    const int code = finishRun(world, plan);
    if (code == 0 && plan.frames > 0) {
        std::printf(
            "\nnative run: %.1f us per frame, the plug-in and the simulated game together\n",
            took.count() / plan.frames);
    }
    return code;
}

}  // namespace

int runPlan(const RunPlan& plan) {
    StopSignals signals;
    // The folder is gone by the time a signal ends the program.
    return signals.end(runInFolder(plan));
}

}  // namespace sandbox
