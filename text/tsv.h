// Reading the project's tables (tab-separated text, compiled in as strings by
// cmake/EmbedTables.cmake) at compile time: lines beginning with # are
// comments, the first other line is the header, every further line a row.
// A row that does not read calls badTable, which is not constexpr, so it
// stops the build with its reason in the compiler's message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace tsv {

// Not constexpr on purpose; reached only when a table is read at run time.
[[noreturn]] inline void badTable(const char* /*why*/) {
    std::abort();
}

template <typename Visit>
constexpr void forEachRow(std::string_view table, Visit visit) {
    bool headerSeen = false;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        visit(line);
    }
}

constexpr std::size_t rowCount(std::string_view table) {
    std::size_t count = 0;
    forEachRow(table, [&count](std::string_view) { ++count; });
    return count;
}

// The rows, each read by `read` from its line.
template <typename Row, std::size_t N, typename Read>
constexpr std::array<Row, N> readRows(std::string_view table, Read read) {
    std::array<Row, N> rows{};
    std::size_t i = 0;
    forEachRow(table, [&](std::string_view line) { rows[i++] = read(line); });
    return rows;
}

// A row's column, counted from 0; a row with fewer columns stops the build.
constexpr std::string_view column(std::string_view line, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            badTable("a row has too few columns");
        }
        line.remove_prefix(tab + 1);
    }
    return line.substr(0, line.find('\t'));
}

// The row has exactly this many columns.
constexpr void requireColumns(std::string_view line, std::size_t count) {
    std::size_t tabs = 0;
    for (const char c : line) {
        tabs += c == '\t' ? 1 : 0;
    }
    if (tabs + 1 != count) {
        badTable("a row has another number of columns than the table");
    }
}

// "-" in a column: nothing there.
constexpr std::string_view orEmpty(std::string_view text) {
    return text == "-" ? std::string_view{} : text;
}

// "0x" and 1 to 16 hexadecimal digits.
constexpr std::uint64_t hexNumber(std::string_view text) {
    if (text.size() < 3 || text.size() > 18 || text[0] != '0' || text[1] != 'x') {
        badTable("a hash is not 0x and 1 to 16 hexadecimal digits");
    }
    std::uint64_t value = 0;
    for (const char c : text.substr(2)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) {
            badTable("a hash has a character that is no hexadecimal digit");
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

constexpr std::uint32_t hexNumber32(std::string_view text) {
    const std::uint64_t value = hexNumber(text);
    if (value > 0xFFFFFFFFU) {
        badTable("a 32-bit hash has more than 8 digits");
    }
    return static_cast<std::uint32_t>(value);
}

// A whole number of at most 9 digits, optionally negative.
constexpr std::int32_t integer(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9) {
        badTable("a number is no whole number");
    }
    std::int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            badTable("a number is no whole number");
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace tsv
