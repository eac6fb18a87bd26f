/*
 * Opens, reads, writes and compares the files named on the command line, with separate POSIX and
 * Windows code chosen by the preprocessor. Both sort the system's error numbers into one Problem
 * list, and message() turns a Problem into the line left in the caller's `error`, so the wording
 * is shared. An input is looked at by name, opened, looked at again through the open handle, and
 * then read by readToTheCap. An output starts at openOutput and must end in writeOutput or
 * closeOutput, both of which close the stream whatever they return.
 */
#include "sandbox/files.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "text/quoted.h"

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cwctype>

#include "testhost/windows_files.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sandbox {
namespace {

#ifdef _WIN32
using SystemError = DWORD;
#else
using SystemError = int;
#endif

// What can be wrong with a named file, whichever system said so.
enum class Problem {
    Missing,        // reading: no such file
    MissingFolder,  // writing: a folder on the way is missing
    NotAFolderOnTheWay,
    NoPermission,
    TooLong,
    NoValidPath,
    Folder,
    Device,
    NotAFile,  // a pipe or a socket
    TooLarge,
    Locked,
    PipeWithoutReader,
    ReadOnly,
    DiskFull,
    Other,
};

// Chooses between wordings in message(), and in problemOf sometimes the Problem itself.
enum class Use { Reading, Writing };

// Joins option, path, fault and remedy: a missing scenario gives "--scenario PATH: there is no
// such file: check the path, or name a scenario file (.json)". `other` carries the system's own
// words and shows only for Problem::Other.
std::string message(const FileOption& option, const std::string& path, Problem problem, Use use,
                    const std::string& other = {}) {
    const std::string wanted = std::string("name ") + option.wanted;
    std::string what;
    // There is no default: a Problem added to the enum needs a case here, or the line ends after
    // the path with nothing said.
    switch (problem) {
        case Problem::Missing:
            what = "there is no such file: check the path, or " + wanted;
            break;
        case Problem::MissingFolder:
            what =
                "cannot be written, as its folder does not exist: create the folder first, "
                "or " +
                wanted + " in a folder that exists";
            break;
        case Problem::NotAFolderOnTheWay:
            what = "a part of the path is a file, not a folder: check the path";
            break;
        case Problem::NoPermission:
            what = use == Use::Reading
                       ? "may not be read (no permission): give yourself read access, or copy "
                         "it somewhere you may read it"
                       : "may not be written (no permission): " + wanted +
                             " in a folder you may write to";
            break;
        case Problem::TooLong:
            what = "the path is longer than the system allows: " + wanted + " with a shorter path";
            break;
        case Problem::NoValidPath:
            what = "is no valid path: check it, or " + wanted;
            break;
        case Problem::Folder:
            what = "is a folder, not a file: " + wanted;
            break;
        case Problem::Device:
            what = "is a device, not a file: " + wanted;
            break;
        case Problem::NotAFile:
            what = "is not a file (a pipe or a socket): " + wanted;
            break;
        case Problem::TooLarge:
            // The shift turns bytes into MiB: 4 << 20 is 4194304, which gives 4 here. A cap that
            // is no whole number of MiB would be shown rounded down.
            what = "is larger than the " + std::to_string(kMostInputBytes >> 20) +
                   " MiB the sandbox reads: check that it is the file you mean, or " + wanted;
            break;
        case Problem::Locked:
            what = "is locked by another program: close that program, or " + wanted;
            break;
        case Problem::PipeWithoutReader:
            what = "is a pipe that nothing reads: start its reader first, or " + wanted;
            break;
        case Problem::ReadOnly:
            what = "cannot be written, as its file system is read-only: " + wanted + " elsewhere";
            break;
        case Problem::DiskFull:
            what = "could not be written whole, as the disk is full: make room, or " + wanted +
                   " elsewhere";
            break;
        case Problem::Other:
            what = std::string(use == Use::Reading ? "cannot be read" : "cannot be written") +
                   " (" + other + "): " + wanted;
            break;
    }
    return std::string(option.option) + " " + shownPath(path) + ": " + what;
}

// A write that met a full disk, or a full quota.
bool isDiskFull(int error) {
#ifdef EDQUOT
    return error == ENOSPC || error == EDQUOT;
#else
    return error == ENOSPC;
#endif
}

// The line for a system's error, in that system's words.
std::string failed(const FileOption& option, const std::string& path, SystemError error, Use use);

// Reads an open file to its end, but never past the cap, whose size may
// have grown since it was looked at. readChunk(buffer, room, got) gives the
// system's error, or 0.
template <typename ReadChunk>
std::optional<std::string> readToTheCap(const FileOption& option, const std::string& path,
                                        std::optional<Problem> problem, ReadChunk readChunk,
                                        std::string& error) {
    // A problem the caller has already found keeps the loop from running at all, so nothing is
    // read and only the message is made. That way both systems share one way out for refusals,
    // read errors and success.
    std::string bytes;
    SystemError readError = 0;
    char buffer[65536];
    while (!problem && readError == 0) {
        std::size_t got = 0;
        readError = readChunk(buffer, sizeof buffer, got);
        // An error and a plain end both stop the loop and are told apart below. A short read is
        // not the end; only one of no bytes is.
        if (readError != 0 || got == 0) {
            break;
        }
        bytes.append(buffer, got);
        // Checked after each append, so at most one buffer beyond the cap is ever held: 4194304 +
        // 65536 = 4259840 bytes. A file of exactly the cap passes. Setting `problem` ends the
        // loop.
        if (bytes.size() > kMostInputBytes) {
            problem = Problem::TooLarge;
        }
    }
    if (problem) {
        error = message(option, path, *problem, Use::Reading);
        return std::nullopt;
    }
    // What was read before the error is dropped; half a file is never handed back.
    if (readError != 0) {
        error = failed(option, path, readError, Use::Reading);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::string shownPath(const std::string& path) {
    constexpr std::size_t kEnds = 60;
    // Up to 180 bytes the path is shown whole. A plain ASCII path of 200 bytes becomes its first
    // 60, "...", its last 60 and " (200 bytes)".
    if (path.size() <= 3 * kEnds) {
        return oneLine(path);
    }
    // Cut on character boundaries, so that the ends stay readable.
    const auto continuation = [&path](std::size_t at) {
        // UTF-8 continuation bytes have the bits 10xxxxxx. For the two bytes C3 A9 of one
        // character, C3 & C0 is C0, a start, and A9 & C0 is 80, a continuation.
        return (static_cast<unsigned char>(path[at]) & 0xC0U) == 0x80U;
    };
    // path[head] is the first byte left out. If it continues a character, the cut moves back to
    // that character's start and leaves it out whole. The bound stops the walk at 0 when the bytes
    // are not valid UTF-8.
    std::size_t head = kEnds;
    while (head > 0 && continuation(head)) {
        --head;
    }
    // path[tail] is the first byte kept, so this cut moves forward, past the rest of a character
    // that began before it. Both ends can only get shorter, so they never overlap.
    std::size_t tail = path.size() - kEnds;
    while (tail < path.size() && continuation(tail)) {
        ++tail;
    }
    // Each end is escaped after the cut, so that no escape is split in two. The count is that of
    // the path's own bytes, before escaping.
    return oneLine(path.substr(0, head)) + "..." + oneLine(path.substr(tail)) + " (" +
           std::to_string(path.size()) + " bytes)";
}

// Takes over the stream: it is closed on failure too, and the caller must not touch it again. A
// failed write is reported ahead of a failed close, as it came first.
bool writeOutput(const FileOption& option, const std::string& path, std::FILE* file,
                 const std::string& bytes, std::string& error) {
    // Cleared so that a number left by an earlier call is not taken for this write's reason. Where
    // fwrite fails without setting errno, EIO stands in, so `problem` is never 0 after a failure.
    errno = 0;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int problem = written ? 0 : (errno != 0 ? errno : EIO);
    std::string closing;
    // Closing may change errno, which is why the write's error was saved above. Its message goes
    // to a string of its own, used only if the write itself went well.
    const bool closed = closeOutput(option, path, file, closing);
    if (problem != 0) {
        error = message(option, path, problem == ENOSPC ? Problem::DiskFull : Problem::Other,
                        Use::Writing, std::strerror(problem));
        return false;
    }
    if (!closed) {
        error = closing;
        return false;
    }
    return true;
}

#ifndef _WIN32

namespace {

Problem problemOf(int error, Use use) {
    switch (error) {
        case ENOENT:
            // Opening for writing creates a missing file, so ENOENT there points to a folder on
            // the way.
            return use == Use::Reading ? Problem::Missing : Problem::MissingFolder;
        case ENOTDIR:
            return Problem::NotAFolderOnTheWay;
        case EACCES:
        case EPERM:
            return Problem::NoPermission;
        case ENAMETOOLONG:
            return Problem::TooLong;
        case EISDIR:
            return Problem::Folder;
        case ENXIO:
            // A pipe opened for writing without blocking gives ENXIO while nobody has it open for
            // reading. When reading, the same number is put down to a device.
            return use == Use::Writing ? Problem::PipeWithoutReader : Problem::Device;
        case EROFS:
            return Problem::ReadOnly;
        case ENOSPC:
        case EDQUOT:
            return Problem::DiskFull;
        default:
            return Problem::Other;
    }
}

std::string failed(const FileOption& option, const std::string& path, int error, Use use) {
    return message(option, path, problemOf(error, use), use, std::strerror(error));
}

// The kind of an existing file, or nothing when it is a regular file.
std::optional<Problem> wrongKind(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return Problem::Folder;
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return Problem::Device;
    }
    // Folders and devices are dealt with above, so what is left here is a pipe or a socket.
    if (!S_ISREG(status.st_mode)) {
        return Problem::NotAFile;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readInput(const FileOption& option, const std::string& path,
                                     std::string& error) {
    struct stat status {};
    // This first look comes before opening, since merely opening a device can have effects of its
    // own. stat follows links, so a link is judged by what it leads to.
    if (::stat(path.c_str(), &status) != 0) {
        error = failed(option, path, errno, Use::Reading);
        return std::nullopt;
    }
    if (const std::optional<Problem> kind = wrongKind(status)) {
        error = message(option, path, *kind, Use::Reading);
        return std::nullopt;
    }
    // The cap itself is allowed: 4194304 bytes are read, 4194305 refused. The cast avoids
    // comparing a signed size with an unsigned cap.
    if (static_cast<std::uintmax_t>(status.st_size) > kMostInputBytes) {
        error = message(option, path, Problem::TooLarge, Use::Reading);
        return std::nullopt;
    }
    // Not blocking: a pipe put in the file's place meanwhile cannot hold the
    // sandbox up, and is refused below.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        error = failed(option, path, errno, Use::Reading);
        return std::nullopt;
    }
    // The name may lead to something else by now, so the kind is asked again of the open file, and
    // it is this answer that counts.
    if (::fstat(file, &status) != 0) {
        // The message is made before the close, which could overwrite errno.
        error = failed(option, path, errno, Use::Reading);
        ::close(file);
        return std::nullopt;
    }
    // Only the kind is passed on; the size need not be checked again, as readToTheCap counts the
    // bytes itself. Anything but a regular file is refused before the first read.
    std::optional<std::string> bytes = readToTheCap(
        option, path, wrongKind(status),
        [file](char* buffer, std::size_t room, std::size_t& got) {
            ssize_t read = 0;
            // A signal can interrupt a read before it has taken any bytes; asking again loses
            // nothing.
            do {
                read = ::read(file, buffer, room);
            } while (read < 0 && errno == EINTR);
            // The -1 of a failed read must not reach the cast, which would make it a huge count.
            got = read < 0 ? 0 : static_cast<std::size_t>(read);
            return read < 0 ? errno : 0;
        },
        error);
    ::close(file);
    return bytes;
}

// O_TRUNC empties an existing file as it opens, so comparing the path with an input through
// sameFile helps only before this call.
std::FILE* openOutput(const FileOption& option, const std::string& path, std::string& error) {
    struct stat status {};
    // A failed stat is no error here: the file may simply not exist yet, and if something is wrong
    // the open below gives the reason. Devices and pipes are let through, unlike in readInput.
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = message(option, path, Problem::Folder, Use::Writing);
        return nullptr;
    }
    // Not blocking: a pipe that nothing reads is refused rather than waited on.
    const int file =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (file < 0) {
        error = failed(option, path, errno, Use::Writing);
        return nullptr;
    }
    // Not blocking was wanted for the open alone. Left on, a write to a full pipe would fail with
    // EAGAIN instead of waiting for the reader.
    const int flags = ::fcntl(file, F_GETFL);
    std::FILE* stream = nullptr;
    if (flags >= 0 && ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK) == 0) {
        stream = ::fdopen(file, "wb");
    }
    // Reached when either fcntl or fdopen failed. No stream owns the descriptor then, so it is
    // closed here; otherwise closing the stream closes it.
    if (stream == nullptr) {
        error = failed(option, path, errno, Use::Writing);
        ::close(file);
    }
    return stream;
}

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    // An inode number is unique only within its file system, so the device must match too. Links
    // to one file count as the same; a path that cannot be looked up matches nothing, not even
    // itself.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#else  // _WIN32

namespace {

Problem problemOf(DWORD error, Use use) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return Problem::Missing;
        // Windows gives this for a folder missing on the way, and the file-not-found error for the
        // last name alone.
        case ERROR_PATH_NOT_FOUND:
            return use == Use::Reading ? Problem::Missing : Problem::MissingFolder;
        case ERROR_ACCESS_DENIED:
            return Problem::NoPermission;
        case ERROR_FILENAME_EXCED_RANGE:
            return Problem::TooLong;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
            return Problem::NoValidPath;
        case ERROR_DIRECTORY:
            return Problem::NotAFolderOnTheWay;
        // A sharing violation comes when opening a file that another program keeps to itself, a
        // lock violation when reading a range it has locked.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return Problem::Locked;
        case ERROR_WRITE_PROTECT:
            return Problem::ReadOnly;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Problem::DiskFull;
        default:
            return Problem::Other;
    }
}

std::string failed(const FileOption& option, const std::string& path, DWORD error, Use use) {
    return message(option, path, problemOf(error, use), use,
                   "Windows error " + std::to_string(error));
}

// CON, NUL, COM1 and the rest name devices in any folder and with any
// ending, as do paths into the device namespace (\\.\).
bool namesADevice(const std::string& path) {
    // rfind with position 0 tests only the start of the path, so this asks whether it begins with
    // the prefix.
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) {
        return true;
    }
    // The colon counts as a separator, so that "C:NUL" is found. For "C:\out\nul .txt" the name is
    // "nul .txt", cut at the first dot to "nul ", trimmed to "nul" and raised to "NUL": a device.
    const std::size_t slash = path.find_last_of("\\/:");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    for (char& c : name) {
        // Raised by hand, ASCII letters only, so that the locale has no say in it.
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::any_of(std::begin(kDevices), std::end(kDevices),
                    [&name](const char* device) { return name == device; })) {
        return true;
    }
    // COM1 to COM9 and LPT1 to LPT9; "COM10" is too long and "COM0" out of range. The length test
    // comes first and keeps name[3] within the string.
    return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) &&
           name[3] >= '1' && name[3] <= '9';
}

}  // namespace

std::optional<std::string> readInput(const FileOption& option, const std::string& path,
                                     std::string& error) {
    // Decided from the text alone, before any call can reach the device.
    if (namesADevice(path)) {
        error = message(option, path, Problem::Device, Use::Reading);
        return std::nullopt;
    }
    const std::wstring wide = testhost::fromUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = failed(option, path, GetLastError(), Use::Reading);
        return std::nullopt;
    }
    // CreateFileW as called below refuses a folder with an access error, which would read as a
    // missing permission; hence the check beforehand.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = message(option, path, Problem::Folder, Use::Reading);
        return std::nullopt;
    }
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = failed(option, path, GetLastError(), Use::Reading);
        return std::nullopt;
    }
    std::optional<Problem> problem;
    // Pipes and handles of unknown type both end up as NotAFile. If the size cannot be had,
    // `problem` stays empty and readToTheCap still enforces the cap while reading.
    const DWORD type = GetFileType(file);
    LARGE_INTEGER size{};
    if (type == FILE_TYPE_CHAR) {
        problem = Problem::Device;
    } else if (type != FILE_TYPE_DISK) {
        problem = Problem::NotAFile;
    } else if (GetFileSizeEx(file, &size) &&
               static_cast<unsigned long long>(size.QuadPart) > kMostInputBytes) {
        problem = Problem::TooLarge;
    }
    std::optional<std::string> bytes = readToTheCap(
        option, path, problem,
        [file](char* buffer, std::size_t room, std::size_t& got) -> DWORD {
            DWORD read = 0;
            // `room` is the 65536 bytes of the buffer, so it fits a DWORD. At the end of the file
            // ReadFile succeeds with 0 bytes, which ends the loop.
            const bool ok = ReadFile(file, buffer, static_cast<DWORD>(room), &read, nullptr) != 0;
            got = ok ? read : 0;
            return ok ? 0 : GetLastError();
        },
        error);
    CloseHandle(file);
    return bytes;
}

std::FILE* openOutput(const FileOption& option, const std::string& path, std::string& error) {
    const std::wstring wide = testhost::fromUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // Device names skip the folder check, so output may go to NUL. Attributes that cannot be had
    // are no error yet, as the file may still have to be created.
    if (!namesADevice(path) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = message(option, path, Problem::Folder, Use::Writing);
        return nullptr;
    }
    // CREATE_ALWAYS empties an existing file at once. Other programs may read the file while it is
    // being written, but not write to it.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = failed(option, path, GetLastError(), Use::Writing);
        return nullptr;
    }
    // Ownership moves along: the descriptor takes over the handle, then the stream takes over the
    // descriptor. Binary mode keeps line ends as they are, without a carriage return added.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    std::FILE* stream = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
    if (stream == nullptr) {
        error = message(option, path, Problem::Other, Use::Writing, "no stream for it");
        // Only the last owner is closed: _close also closes the handle beneath it, so calling
        // CloseHandle as well would close it twice.
        if (descriptor >= 0) {
            _close(descriptor);
        } else {
            CloseHandle(file);
        }
    }
    return stream;
}

bool sameFile(const std::string& first, const std::string& second) {
    const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        // Access 0 asks for no right to read or write, only for information about the file; the
        // backup flag lets folders be opened too.
        HANDLE file = CreateFileW(testhost::fromUtf8(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool known = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    // `info` is filled only when identity() returns true. Without these tests two missing files
    // would compare as equal, all zeros.
    return identity(first, a) && identity(second, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

#endif

// Bytes still in the stream's buffer may meet the disk only here, so output is not known to be
// whole until this returns true. The stream is gone either way.
bool closeOutput(const FileOption& option, const std::string& path, std::FILE* file,
                 std::string& error) {
    // A write that failed earlier leaves the stream's error set; its reason
    // is the one the flush meets again, if any.
    const bool failedBefore = std::ferror(file) != 0;
    errno = 0;
    int problem = std::fflush(file) != 0 ? errno : 0;
    errno = 0;
    // fclose stands first in the condition so that it always runs. Its error counts only if the
    // flush had none: the first reason is kept.
    if (std::fclose(file) != 0 && problem == 0) {
        problem = errno;
    }
    // An earlier failed write means lost bytes even if flush and close go well, so it still counts
    // as a failure, with "a write failed" for want of a number.
    if (problem == 0 && !failedBefore) {
        return true;
    }
    error = message(option, path, isDiskFull(problem) ? Problem::DiskFull : Problem::Other,
                    Use::Writing, problem != 0 ? std::strerror(problem) : "a write failed");
    return false;
}

}  // namespace sandbox
