// Linux only: runs one of the project's programs as a player or a script
// would, for the tables of wrong input: nothing on standard input, what it
// writes kept apart, a TMPDIR of the test's own, and killed if it has not
// ended within the time given, so that a hang fails its row instead of
// stalling the suite.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testhost {

struct WatchedRun {
    std::optional<int> exitCode;  // none: it did not end by itself; 128 + n: signal n
    std::string out;
    std::string err;
};

// What a row may change of a run beyond its arguments.
struct RunSetting {
    std::string path = "/usr/bin:/bin";  // the PATH the program gets
    // Called every 10 ms while the program runs, with its process id: to
    // signal it, say.
    std::function<void(int pid)> whileRunning{};
};

// `program` with `args` and an environment of TMPDIR and PATH only, as the
// user nobody when `asNobody` (root reads and writes anything). Its output
// goes through files in `scratch`. SIGINT and SIGTERM reach it as they reach
// a program started from a terminal, whatever this process was started with
// (a script's background job ignores SIGINT).
WatchedRun runWatched(const std::string& program, const std::vector<std::string>& args,
                      const std::string& tmpdir, bool asNobody,
                      const std::filesystem::path& scratch, int seconds = 60,
                      const RunSetting& setting = {});

// A row's argument: {w} stands for the row's work folder, and {long} for a
// path longer than the system allows, in names no longer than it allows.
std::string rowArgument(const std::string& arg, const std::filesystem::path& work);

// "Wild West" in Russian: a name outside any Western code page.
inline const std::string kNonAscii =
    "\xD0\x94\xD0\xB8\xD0\xBA\xD0\xB8\xD0\xB9 \xD0\x97\xD0\xB0\xD0\xBF"
    "\xD0\xB0\xD0\xB4";

// A row's work folder under the system's temporary folder, with an empty
// tmp/ in it for the program's TMPDIR, both open to nobody; removed whole,
// folders made read-only included, when it goes.
class RowFolder {
  public:
    explicit RowFolder(const std::string& prefix);
    ~RowFolder();
    RowFolder(const RowFolder&) = delete;
    RowFolder& operator=(const RowFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string expand(const std::string& arg) const { return rowArgument(arg, path_); }
    // Writes `bytes` to `relative`, making the folders on the way.
    void write(const std::filesystem::path& relative, const std::string& bytes) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testhost
