#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

struct Options {
    std::string scenarioFile;  // empty: the built-in street
    std::optional<std::int32_t> frames;
    std::optional<std::uint64_t> seed;
    std::string settingsFile;  // empty: start without a settings file
    std::string traceFile;
    std::string plotFile;
    bool native = false;
    bool inPlace = false;      // Windows only: already running in a fresh folder
    std::string windowsBuild;  // Linux only: where sandbox.exe and the DLLs are
    bool help = false;
};

// Parses the command line; on a mistake returns nothing and sets `error` to
// one line that names the option. The hidden options are known only where
// they mean something: --windows-build on Linux, --in-place on Windows.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The command line that gives the same options back.
std::vector<std::string> optionArguments(const Options& options);

extern const char* const kUsage;

}  // namespace sandbox
