// The plug-in's only contact with the operating system besides the host:
// the keyboard, a monotonic clock and the executable's path. Windows builds
// call the real API; other builds answer from overridable functions, so the
// rest of the plug-in builds, runs and is tested on Linux.
#pragma once

#include <cstdint>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// GetAsyncKeyState: the most significant bit of the result is set while the
// key is down.
std::int16_t asyncKeyState(std::int32_t virtualKey);

// A monotonic clock in nanoseconds.
std::int64_t monotonicNanos();

// GetModuleFileNameA for the process's executable: writes at most `size`
// characters and returns how many it wrote without the terminating zero;
// 0 on failure, `size` when the path was truncated.
std::uint32_t executablePath(char* buffer, std::uint32_t size);

// Whether anything exists at the path, whether or not it can be opened.
bool pathExists(const char* path);

}  // namespace platform
