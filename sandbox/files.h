// The files named on the sandbox's command line, each checked before a run:
// a wrong one stops it with one line that names the option and the path,
// says what is wrong and what to do. Paths are UTF-8 text; the Windows build
// turns them into wide characters for every call, so a name in any script
// works whatever the system's code page.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace sandbox {

// The most the sandbox reads of a scenario or settings file: a larger one is
// refused unread, as is a device, so that no input can fill the memory or
// keep the sandbox reading forever.
inline constexpr std::size_t kMostInputBytes = 4U << 20;

// An option that names a file, and what it wants there, for the messages.
struct FileOption {
    const char* option;  // "--scenario"
    const char* wanted;  // "a scenario file (.json)"
};

inline constexpr FileOption kScenarioOption{"--scenario", "a scenario file (.json)"};
inline constexpr FileOption kSettingsOption{"--settings", "a settings file (kvr.flintcache.ini)"};
inline constexpr FileOption kTraceOption{"--trace", "a file to write the trace to (.jsonl)"};
inline constexpr FileOption kPlotOption{"--plot", "a file to write the plot to (.svg)"};

// The whole of a file that `option` names: a regular file of at most
// kMostInputBytes bytes. Anything else gives nothing and sets `error` to
// "--scenario PATH: what is wrong: what to do".
std::optional<std::string> readInput(const FileOption& option, const std::string& path,
                                     std::string& error);

// `path` opened for writing, created or emptied: a file, or a device such
// as /dev/null. A folder, a missing folder on the way or no permission gives
// nothing and sets `error`.
std::FILE* openOutput(const FileOption& option, const std::string& path, std::string& error);

// Closes what openOutput opened; false, with `error`, when what was written
// did not all reach it (a full disk, say).
bool closeOutput(const FileOption& option, const std::string& path, std::FILE* file,
                 std::string& error);

// Writes `bytes` to what openOutput opened and closes it; false, with
// `error`, when they did not all reach it.
bool writeOutput(const FileOption& option, const std::string& path, std::FILE* file,
                 const std::string& bytes, std::string& error);

// Whether two paths name one existing file.
bool sameFile(const std::string& first, const std::string& second);

// A path as a one-line message shows it: control characters and bytes that
// are not UTF-8 as escapes, and a very long one shortened in its middle.
std::string shownPath(const std::string& path);

}  // namespace sandbox
