/*
 * Turns paths and lists into text and answers questions about files and folders. The file system
 * queries take a std::error_code, so a missing or barred path ends as an empty list, nullopt or
 * false rather than an exception. Both listing functions share one sorted walk and differ in
 * whether the caller learns of an error.
 */
#include "checker/text.h"

#include <algorithm>
#include <system_error>

#include "text/quoted.h"

namespace checker {
std::string shown(const std::filesystem::path& path) {
    // A name on Linux may hold a line break or an escape sequence.
    const std::u8string text = path.u8string();
    return oneLine({text.begin(), text.end()});
}

std::string listed(const std::vector<std::string>& items, const char* conjunction) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The test for the last item comes before the comma, so two items get only the conjunction
        // between them.
        out += i == 0 ? "" : i + 1 == items.size() ? std::string(" ") + conjunction + " " : ", ";
        out += items[i];
    }
    return out;
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        // Bytes outside A to Z stay as they are, which keeps UTF-8 sequences whole.
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return text;
}

bool sameFileName(const std::filesystem::path& a, const std::string& b) {
    return lowerAscii(shown(a.filename())) == lowerAscii(b);
}

namespace fs = std::filesystem;

namespace {

// What the folder holds, sorted, and whether it could be listed to the end.
std::vector<fs::path> sortedEntries(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> entries;
    // increment(error) replaces ++, which would throw; after an error, the entries gathered so far
    // remain.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::error_code error;
    return sortedEntries(folder, error);
}

std::optional<std::vector<fs::path>> listing(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> entries = sortedEntries(folder, error);
    if (error) {
        return std::nullopt;
    }
    return entries;
}

bool canList(const fs::path& folder) {
    std::error_code error;
    const fs::directory_iterator it(folder, error);
    return !error;
}

bool canLookFor(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A missing file may set error too, so not_found counts as an answer.
    return !error || status.type() == fs::file_type::not_found;
}

bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace checker
