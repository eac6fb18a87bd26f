// Text for the checker's lines: paths in UTF-8, lists, file names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace checker {

// A path as UTF-8, whatever the script of its names.
std::string shown(const std::filesystem::path& path);

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items);

// A file name compared as Windows does: without regard to letter case.
bool sameFileName(const std::filesystem::path& a, const std::string& b);
std::string lowerAscii(std::string text);

}  // namespace checker
