#include <windows.h>

#include "platform/platform.h"

namespace platform {

std::int16_t asyncKeyState(std::int32_t virtualKey) {
    return GetAsyncKeyState(virtualKey);
}

std::int64_t monotonicNanos() {
    // The counter frequency is fixed at boot; ask once.
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const std::int64_t ticks = now.QuadPart;
    // Split the conversion so that ticks * 1e9 cannot overflow.
    const std::int64_t seconds = ticks / frequency;
    const std::int64_t rest = ticks % frequency;
    return seconds * 1000000000 + rest * 1000000000 / frequency;
}

std::uint32_t executablePath(char* buffer, std::uint32_t size) {
    return GetModuleFileNameA(nullptr, buffer, size);
}

bool pathExists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
