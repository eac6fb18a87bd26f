// Text taken from a file, made safe to print in a one-line message.
#pragma once

#include <cstddef>
#include <string>

// The bytes in double quotes, with control characters and bytes that are
// not UTF-8 written as escapes (\t, \n, \x1B) and quotes and backslashes
// escaped: the result is one line that cannot drive a terminal. Text longer
// than `limit` characters is cut there, and " (cut at 60 characters)"
// follows the closing quote, where no text of the file can stand.
std::string quoted(const std::string& bytes, std::size_t limit = 60);

// The same between other marks, for text that is set off otherwise
// ("[" and "]" for a section's name).
std::string enclosed(const std::string& bytes, const char* open, const char* close,
                     std::size_t limit = 60);

// The text as it stands, but with control characters and bytes that are not
// UTF-8 written as escapes: for a whole message that may hold text from a
// file somewhere in it.
std::string oneLine(const std::string& text);
