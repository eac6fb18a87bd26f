// Text taken from a file, made safe to print in a one-line message.
#pragma once

#include <cstddef>
#include <string>

// The bytes in double quotes, shortened to `limit` characters, with control
// characters and bytes that are not UTF-8 written as escapes (\t, \n, \x1B)
// and quotes and backslashes escaped: the result is one line that cannot
// drive a terminal.
std::string quoted(const std::string& bytes, std::size_t limit = 60);

// The same without the quotes, for text that is set off otherwise
// ("[Settings]").
std::string escaped(const std::string& bytes, std::size_t limit = 60);

// The text as it stands, but with control characters and bytes that are not
// UTF-8 written as escapes: for a whole message that may hold text from a
// file somewhere in it.
std::string oneLine(const std::string& text);
