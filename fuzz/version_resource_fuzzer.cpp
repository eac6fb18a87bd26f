// Any bytes as a program file, for the checker's own reader of version
// resources (the one its Linux build uses): it must stay within the bytes,
// read the file on disk as it reads the bytes in memory, and give text that
// is UTF-8.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "checker/version_resource.h"

namespace {

std::string file;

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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file = "/tmp/flintcache-version-resource-fuzz-" + std::to_string(getpid()) + ".dll";
    std::atexit([] { std::remove(file.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto inMemory = checker::versionResourceIn(bytes);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        require(static_cast<bool>(out), "cannot write the file");
    }
    const auto onDisk = checker::versionResourceOf(file);
    require(inMemory.has_value() == onDisk.has_value(), "the file reads otherwise than its bytes");
    if (inMemory) {
        require(inMemory->fileVersion == onDisk->fileVersion &&
                    inMemory->originalFilename == onDisk->originalFilename,
                "the file reads otherwise than its bytes");
        require(isUtf8(inMemory->originalFilename), "the name is not UTF-8");
    }
    return 0;
}
