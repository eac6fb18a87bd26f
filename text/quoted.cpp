#include "text/quoted.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes
// there are not one, or encode a C1 control character (U+0080 to U+009F,
// which terminals obey as they do ESC), or the byte-order mark U+FEFF, which
// nothing shows.
std::size_t utf8Length(const std::string& bytes, std::size_t at) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the second byte's range, which rules out overlong forms
    unsigned char high = 0xBF;
    if (lead == 0xC2) {
        length = 2;
        low = 0xA0;
    } else if (lead >= 0xC3 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    if (bytes.compare(at, length, "\xEF\xBB\xBF") == 0) {
        return 0;
    }
    return length;
}

// The text with its escapes, and whether it was cut at `limit` characters.
std::pair<std::string, bool> escapedText(const std::string& bytes, std::size_t limit, bool quotes) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < bytes.size(); ++characters) {
        if (characters == limit) {
            return {out, true};
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\t' || c == '\n' || c == '\r') {
            out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        } else if (quotes && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = c >= 0x80 ? utf8Length(bytes, i) : 0; length > 0) {
            out += bytes.substr(i, length);
            i += length;
            continue;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
        ++i;
    }
    return {out, false};
}

}  // namespace

std::string enclosed(const std::string& bytes, const char* open, const char* close,
                     std::size_t limit) {
    const auto [text, cut] = escapedText(bytes, limit, true);
    return open + text + close + (cut ? " (cut at " + std::to_string(limit) + " characters)" : "");
}

std::string oneLine(const std::string& text) {
    return escapedText(text, text.size(), false).first;
}

std::string quoted(const std::string& bytes, std::size_t limit) {
    return enclosed(bytes, "\"", "\"", limit);
}
