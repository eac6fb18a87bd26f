// The plug-in's only contact with the operating system besides the host:
// the keyboard, a monotonic clock, the executable's path and the few file
// operations the settings file needs. Windows builds call the real API, with
// wide-character paths so that a folder named in any script works; other
// builds answer from overridable functions, so the rest of the plug-in
// builds, runs and is tested on Linux.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

#ifdef _WIN32
using PathChar = wchar_t;  // UTF-16
inline constexpr PathChar kPathSeparator = L'\\';
#else
using PathChar = char;
inline constexpr PathChar kPathSeparator = '/';
#endif

// ASCII text as a path string, at compile time.
template <std::size_t N>
constexpr std::array<PathChar, N> pathText(const char (&text)[N]) {
    std::array<PathChar, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = static_cast<PathChar>(text[i]);
    }
    return out;
}

// GetAsyncKeyState: the most significant bit of the result is set while the
// key is down.
std::int16_t asyncKeyState(std::int32_t virtualKey);

// A monotonic clock in nanoseconds.
std::int64_t monotonicNanos();

// GetModuleFileNameW for the process's executable: writes at most `size`
// characters (UTF-16 units on Windows) and returns how many it wrote without
// the terminating zero; 0 on failure, `size` when the path was truncated.
std::uint32_t executablePath(PathChar* buffer, std::uint32_t size);

// Opens an existing file for reading bytes; null when it cannot.
std::FILE* openForReading(const PathChar* path);

// Whether anything exists at the path, whether or not it can be opened.
bool pathExists(const PathChar* path);

// Creates a file for writing bytes, only if nothing exists at the path yet;
// null when it cannot.
std::FILE* createNewFile(const PathChar* path);

// Flushes a file created by createNewFile to the disk and closes it; false
// when anything of it may not have been written.
bool finishFile(std::FILE* file);

// Renames a file, but never over an existing one; false when nothing moved.
bool moveWithoutReplacing(const PathChar* from, const PathChar* to);

void removeFile(const PathChar* path);

}  // namespace platform
