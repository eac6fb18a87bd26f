// Hooks through which tests and the native sandbox drive the platform seam
// on non-Windows builds. A null hook restores the default behaviour.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

struct Overrides {
    std::int16_t (*asyncKeyState)(std::int32_t virtualKey) = nullptr;
    std::int64_t (*monotonicNanos)() = nullptr;
    std::uint32_t (*executablePath)(char* buffer, std::uint32_t size) = nullptr;
    std::FILE* (*createNewFile)(const char* path) = nullptr;
    bool (*moveWithoutReplacing)(const char* from, const char* to) = nullptr;
};

void setOverrides(const Overrides& overrides);

}  // namespace platform
