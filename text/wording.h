// Sentences made from a table's texts: named blanks filled in, and counts
// written as words.
#pragma once

#include <string>
#include <utility>
#include <vector>

// `text` with every "{key}" of `values` replaced by its value; any other
// brace is left as it is.
std::string filledIn(const std::string& text,
                     const std::vector<std::pair<std::string, std::string>>& values);

// "one" to "twelve", and digits beyond.
std::string countWord(std::size_t count);
