/*
 * Runs a program in a forked child with a time limit, and prepares the arguments and folders for
 * such runs. runWatched sends output to files, polls until the child ends or the deadline passes,
 * and then reads the files back. RowFolder owns a temporary tree from construction to destruction,
 * and rowArgument puts its path into arguments.
 */
#include "testhost/watched_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testhost {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

WatchedRun runWatched(const std::string& program, const std::vector<std::string>& args,
                      const std::string& tmpdir, bool asNobody,
                      const std::filesystem::path& scratch, int seconds,
                      const RunSetting& setting) {
    const std::filesystem::path outFile = scratch / "stdout.txt";
    const std::filesystem::path errFile = scratch / "stderr.txt";
    // Files, unlike pipes, cannot fill up and block a child that writes much while the parent only
    // polls. O_CLOEXEC closes these descriptors at execve, while the dup2 copies stay open.
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // Taken only once argv is complete, since growing the vector would move the strings and leave
    // these pointers dangling.
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    std::string tmpdirVariable = "TMPDIR=" + tmpdir;
    std::string pathVariable = "PATH=" + setting.path;
    char* environment[] = {tmpdirVariable.data(), pathVariable.data(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Ignored signals and the blocked mask survive execve, so both are reset before it.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        ::sigaction(SIGINT, &standard, nullptr);
        ::sigaction(SIGTERM, &standard, nullptr);
        ::sigprocmask(SIG_SETMASK, &standard.sa_mask, nullptr);
        // Comes after the output files were opened, so nobody can write to them despite mode 0600.
        // All three ids change, which leaves no way back to root. Exit code 120 means this step
        // failed, 121 that execve did.
        if (asNobody && ::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(120);
        }
        ::execve(pointers[0], pointers.data(), environment);
        ::_exit(121);
    }
    ::close(out);
    ::close(err);
    WatchedRun ran;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (true) {
        // Checked before the hook and the deadline: a child that has ended is not reported as
        // timed out, and the hook gets the id of a child not yet reaped.
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status)) {
                ran.exitCode = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                // A child ended by SIGINT, signal 2, gives 130.
                ran.exitCode = 128 + WTERMSIG(status);
            }
            break;
        }
        if (setting.whileRunning) {
            setting.whileRunning(child);
        }
        // The child is killed and reaped, but its status is not used: exitCode stays empty to mark
        // the timeout.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ran.out = readAll(outFile);
    ran.err = readAll(errFile);
    return ran;
}

std::string rowArgument(const std::string& arg, const std::filesystem::path& work) {
    std::string text = arg;
    for (std::size_t at = text.find("{w}"); at != std::string::npos; at = text.find("{w}")) {
        text.replace(at, 3, work.string());
    }
    // Only an argument that is {long} as a whole is replaced, whereas {w} may stand anywhere in
    // it.
    if (text == "{long}") {
        // Longer than PATH_MAX, in names no longer than NAME_MAX.
        text = work.string();
        // Each turn adds 201 characters: a work path of 6 characters takes 25 turns to reach 5031.
        while (text.size() < 5000) {
            text += "/" + std::string(200, 'd');
        }
        text += "/x";
    }
    return text;
}

RowFolder::RowFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no work folder in " + fs::temp_directory_path().string());
    }
    path_ = pattern;
    // mkdtemp makes the folder for its owner only, and the umask limits tmp, so both are opened
    // explicitly.
    fs::permissions(path_, fs::perms::all);
    fs::create_directories(path_ / "tmp");
    fs::permissions(path_ / "tmp", fs::perms::all);
}

RowFolder::~RowFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Access is added before the iterator steps into the folder. Links are skipped, because
        // permissions would follow them and change a folder outside the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    // Errors go to the error code, as a destructor must not throw.
    fs::remove_all(path_, ignored);
}

void RowFolder::write(const std::filesystem::path& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given; an existing file is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace testhost
