// Reading files and text as the tests compare them.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace flintcache_test {

// A file's bytes; none when it cannot be read. One copy of the whole
// buffer: a debug build reads 100 MiB in well under a second.
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// Text with every run of blanks and line breaks as one space, as a reader
// sees it.
inline std::string singleSpaced(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r';
        if (!blank) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    return out;
}

}  // namespace flintcache_test
