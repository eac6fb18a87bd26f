// Text for the checker's lines (paths in UTF-8, lists) and the file names
// it looks at.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checker {

// A path as UTF-8, whatever the script of its names, with control
// characters written as escapes.
std::string shown(const std::filesystem::path& path);

// "a", "a and b", "a, b and c" (or another word for "and").
std::string listed(const std::vector<std::string>& items, const char* conjunction = "and");

// A file name compared as Windows does: without regard to letter case.
bool sameFileName(const std::filesystem::path& a, const std::string& b);
std::string lowerAscii(std::string text);

// What a folder holds, sorted; nothing when it cannot be listed.
std::vector<std::filesystem::path> entriesOf(const std::filesystem::path& folder);
// The same, or nothing at all when the folder cannot be listed.
std::optional<std::vector<std::filesystem::path>> listing(const std::filesystem::path& folder);
// Whether the folder can be listed.
bool canList(const std::filesystem::path& folder);
// Whether the checker can tell if the file is there: asking for it fails
// only for its absence, not because its folder may not be looked in.
bool canLookFor(const std::filesystem::path& file);
bool isFile(const std::filesystem::path& path);
bool isFolder(const std::filesystem::path& path);

}  // namespace checker
