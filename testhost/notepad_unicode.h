// A settings file as Notepad saves it as "Unicode": UTF-16 with its
// byte-order mark, which flintcache reads as giving nothing.
#pragma once

#include <string>
#include <string_view>

namespace testhost {

inline std::string notepadUnicode(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

}  // namespace testhost
