// Any bytes as a program file, for the checker's own reader of version
// resources (the one its Linux build uses): it must stay within the bytes
// and give text that is UTF-8. That it reads a file on disk as it reads its
// bytes in memory is the unit test
// FuzzInputs.VersionResourcesReadTheSameFromDiskAsInMemory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checker/version_resource.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "version resource fuzzer: %s\n", what);
        std::abort();
    }
}

bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto resource =
        checker::versionResourceIn(std::string_view(reinterpret_cast<const char*>(data), size));
    if (resource) {
        require(isUtf8(resource->originalFilename), "the name is not UTF-8");
    }
    return 0;
}
