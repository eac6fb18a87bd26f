// Small program files that carry a version resource, laid out as a
// resource compiler and a linker lay them out: what the checker's tests put
// in game folders where the real programs cannot go.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace flintcache_test {

struct VersionResource {
    std::array<std::uint16_t, 4> fileVersion = {1, 0, 0, 0};
    std::string originalFilename;  // UTF-8
    std::uint16_t language = 0x0409;
    std::uint16_t codePage = 1200;
    // The strings are filed under this language and code page; without a
    // translation that lists them, Windows finds none.
    bool translation = true;
    bool pe32 = false;  // a 32-bit image rather than a 64-bit one
};

// A PE file whose one section holds the resource, which ends the file.
std::string peFileWith(const VersionResource& resource);

}  // namespace flintcache_test
