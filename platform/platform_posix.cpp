#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"
#include "platform/posix_overrides.h"

namespace platform {
namespace {
Overrides active;
}

void setOverrides(const Overrides& overrides) {
    active = overrides;
}

std::int16_t asyncKeyState(std::int32_t virtualKey) {
    // Without a hook no key is ever down: there is no keyboard to ask.
    return active.asyncKeyState != nullptr ? active.asyncKeyState(virtualKey) : 0;
}

std::int64_t monotonicNanos() {
    if (active.monotonicNanos != nullptr) {
        return active.monotonicNanos();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::uint32_t executablePath(char* buffer, std::uint32_t size) {
    if (active.executablePath != nullptr) {
        return active.executablePath(buffer, size);
    }
    if (size == 0) {
        return 0;
    }
    const ssize_t length = readlink("/proc/self/exe", buffer, size);
    if (length <= 0) {
        return 0;
    }
    // Mirror GetModuleFileNameW: a truncated path fills the buffer and
    // reports its size.
    if (static_cast<std::uint32_t>(length) >= size) {
        buffer[size - 1] = '\0';
        return size;
    }
    buffer[length] = '\0';
    return static_cast<std::uint32_t>(length);
}

std::FILE* openForReading(const char* path) {
    // As on Windows, a folder does not open; nor does a pipe, whose opening
    // would wait for a writer. Both then count as there but unreadable.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) ||
        S_ISSOCK(info.st_mode) || fcntl(descriptor, F_SETFL, O_RDONLY) != 0) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        close(descriptor);
    }
    return file;
}

bool pathExists(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0;
}

std::FILE* createNewFile(const char* path) {
    if (active.createNewFile != nullptr) {
        return active.createNewFile(path);
    }
    return std::fopen(path, "wbx");
}

bool finishFile(std::FILE* file) {
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    return std::fclose(file) == 0 && flushed;
}

bool moveWithoutReplacing(const char* from, const char* to) {
    if (active.moveWithoutReplacing != nullptr) {
        return active.moveWithoutReplacing(from, to);
    }
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the no-replace rename: a hard link never
    // replaces either.
    if (link(from, to) != 0) {
        return false;
    }
    unlink(from);
    return true;
}

void removeFile(const char* path) {
    unlink(path);
}

}  // namespace platform
