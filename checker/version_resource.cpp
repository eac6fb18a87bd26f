/*
 * Finds the version resource in a PE file and takes the file version and OriginalFilename out of
 * it. Bytes come through a ReadBytes callback, so one parser serves both a buffer in memory and an
 * open file, and reads just the parts it needs. resourceData goes from the headers through the
 * section table and three levels of resource directory to the data; versionOf then walks the
 * nested blocks in that data. Offsets come from the file itself, so the reads can fail, and a
 * failed one on the way to the data ends the search with nullopt.
 */
#include "checker/version_resource.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "text/ascii.h"

namespace checker {
namespace {

constexpr std::uint32_t kVersionType = 16;  // RT_VERSION
constexpr std::uint32_t kVersionName = 1;   // VS_VERSION_INFO, the one Windows looks for
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::uint32_t kSubdirectory = 0x80000000;
// Far more than any version resource needs; a larger one is no such thing.
constexpr std::size_t kLongestResource = std::size_t{1} << 20;

// Little-endian numbers in a block of bytes; nothing past its end.
std::optional<std::uint32_t> number(std::string_view bytes, std::size_t offset, std::size_t width) {
    // The offset is taken from the size, not added to the width, so a huge offset cannot wrap
    // around and pass.
    if (offset > bytes.size() || bytes.size() - offset < width) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = width; i > 0; --i) {
        // Goes from the highest byte down: the bytes BD 04 EF FE give 0xFEEF04BD.
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i - 1]);
    }
    return value;
}
std::optional<std::uint32_t> u16At(std::string_view bytes, std::size_t offset) {
    return number(bytes, offset, 2);
}
std::optional<std::uint32_t> u32At(std::string_view bytes, std::size_t offset) {
    return number(bytes, offset, 4);
}

std::optional<std::string> bytesAt(const ReadBytes& read, std::uint64_t offset, std::size_t size) {
    std::string out;
    // The size is checked as well as the result, because callers dereference u16At and u32At
    // within the size they asked for without testing them again.
    if (!read(offset, size, out) || out.size() != size) {
        return std::nullopt;
    }
    return out;
}

struct Section {
    std::uint64_t address = 0;
    std::uint64_t rawSize = 0;
    std::uint64_t rawOffset = 0;
};

// Where the bytes at an address of the loaded image lie in the file.
std::optional<std::uint64_t> fileOffset(const std::vector<Section>& sections, std::uint64_t address,
                                        std::uint64_t size) {
    for (const Section& section : sections) {
        // The piece must lie wholly in one section's raw data. With address 0x1000, raw size 0x200
        // and raw offset 0x400, 16 bytes at 0x1010 are found at 0x410 in the file.
        if (address >= section.address && address - section.address < section.rawSize &&
            size <= section.rawSize - (address - section.address)) {
            return section.rawOffset + (address - section.address);
        }
    }
    return std::nullopt;
}

std::optional<std::string> imageBytes(const ReadBytes& read, const std::vector<Section>& sections,
                                      std::uint64_t address, std::size_t size) {
    const auto offset = fileOffset(sections, address, size);
    return offset ? bytesAt(read, *offset, size) : std::nullopt;
}

// The entry of a resource directory filed under `id` (the first entry, for
// no id) that is a subdirectory or a piece of data, as wanted: its offset
// from the start of the resources.
std::optional<std::uint32_t> entryOf(const ReadBytes& read, const std::vector<Section>& sections,
                                     std::uint64_t resources, std::uint32_t directory,
                                     std::optional<std::uint32_t> id, bool subdirectory) {
    const auto header = imageBytes(read, sections, resources + directory, 16);
    if (!header) {
        return std::nullopt;
    }
    // The named entries and the numbered ones form one array, so their two counts are added. As
    // each is 16 bits wide, the array stays under 1 MiB.
    const std::size_t count = std::size_t{*u16At(*header, 12)} + *u16At(*header, 14);
    const auto entries = imageBytes(read, sections, resources + directory + 16, count * 8);
    if (!entries) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t name = *u32At(*entries, i * 8);
        const std::uint32_t offset = *u32At(*entries, i * 8 + 4);
        if (id && name != *id) {  // a named entry has the high bit set, so never matches
            continue;
        }
        // The high bit tells a subdirectory from data. An entry of the other kind is passed over
        // and the search goes on.
        if (((offset & kSubdirectory) != 0) == subdirectory) {
            return offset & ~kSubdirectory;
        }
    }
    return std::nullopt;
}

// The resource's data, as GetFileVersionInfo finds it.
std::optional<std::string> resourceData(const ReadBytes& read) {
    const auto dos = bytesAt(read, 0, 64);
    if (!dos || dos->compare(0, 2, "MZ") != 0) {
        return std::nullopt;
    }
    const std::uint64_t pe = *u32At(*dos, 0x3C);
    // The 24 bytes are the four of the signature and the 20 of the COFF header, which holds the
    // number of sections and the size of the optional header.
    const auto headers = bytesAt(read, pe, 24);
    if (!headers || headers->compare(0, 4, std::string_view("PE\0\0", 4)) != 0) {
        return std::nullopt;
    }
    const std::uint32_t sectionCount = *u16At(*headers, 6);
    const std::uint32_t optionalSize = *u16At(*headers, 20);
    const auto optional = bytesAt(read, pe + 24, optionalSize);
    if (!optional) {
        return std::nullopt;
    }
    // PE32 and PE32+ differ in where the data directories begin.
    const auto magic = u16At(*optional, 0);
    // Any other magic gives 0. Then directories - 4 wraps to a huge offset, for which u32At
    // returns nothing, and the test for 0 below turns the file away.
    const std::size_t directories = magic == 0x10B ? 96 : magic == 0x20B ? 112 : 0;
    const auto directoryCount = u32At(*optional, directories - 4);
    // The resources are the third data directory, at index 2 with 8 bytes for each, so the
    // directory count must be above 2.
    const auto resources = u32At(*optional, directories + 2 * 8);
    if (directories == 0 || !directoryCount || *directoryCount <= 2 || !resources ||
        *resources == 0) {
        return std::nullopt;
    }
    const auto table = bytesAt(read, pe + 24 + optionalSize, std::size_t{sectionCount} * 40);
    if (!table) {
        return std::nullopt;
    }
    std::vector<Section> sections;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        sections.push_back({*u32At(*table, i * 40 + 12), *u32At(*table, i * 40 + 16),
                            *u32At(*table, i * 40 + 20)});
    }

    // The levels are type, name and language, and each search starts at the offset that the one
    // before returned. For the language no id is given, so the first data entry is taken.
    const auto type = entryOf(read, sections, *resources, 0, kVersionType, true);
    const auto name =
        type ? entryOf(read, sections, *resources, *type, kVersionName, true) : std::nullopt;
    const auto language =
        name ? entryOf(read, sections, *resources, *name, std::nullopt, false) : std::nullopt;
    const auto entry = language
                           ? imageBytes(read, sections, std::uint64_t{*resources} + *language, 16)
                           : std::nullopt;
    // The limit is tested before the read, because a reader may set aside a buffer of the size
    // asked for, as the one for files does.
    if (!entry || *u32At(*entry, 4) > kLongestResource) {
        return std::nullopt;
    }
    // Unlike the offsets in the directories, the entry's first number is an address in the loaded
    // image, so the start of the resources is not added.
    return imageBytes(read, sections, *u32At(*entry, 0), *u32At(*entry, 4));
}

// One block of the resource: a key, a value and the blocks within it. Each
// part begins on a 32-bit boundary of the resource.
struct Block {
    std::size_t end = 0;
    std::string key;  // ASCII; any other character as '?'
    std::size_t value = 0;
    std::size_t valueSize = 0;  // in bytes
    std::size_t children = 0;
};

std::size_t aligned(std::size_t offset) {
    // Rounds up to a multiple of 4: 6 gives 8, and 8 stays 8.
    return (offset + 3) & ~std::size_t{3};
}

// Reads a block's header and key, then works out where its value and children lie, held within the
// block's end. The caller must keep start at or below limit, since their difference is unsigned.
std::optional<Block> blockAt(std::string_view data, std::size_t start, std::size_t limit) {
    const auto length = u16At(data, start);
    const auto valueLength = u16At(data, start + 2);
    const auto type = u16At(data, start + 4);
    // If the type can be read, so could the two numbers before it, and testing it covers all
    // three. A length under 6 would not even hold this header.
    if (!type || *length < 6 || *length > limit - start) {
        return std::nullopt;
    }
    Block block;
    block.end = start + *length;
    std::size_t at = start + 6;
    for (;;) {
        // The key has to end in a zero within the block; if the block ends first, it is rejected.
        const auto c = at + 2 <= block.end ? u16At(data, at) : std::nullopt;
        if (!c) {
            return std::nullopt;
        }
        at += 2;
        if (*c == 0) {
            break;
        }
        block.key += *c < 0x80 ? static_cast<char>(*c) : '?';
    }
    // Padding can reach past the end of a block that has no value. Holding it to the end keeps the
    // subtraction below from going under zero.
    block.value = std::min(aligned(at), block.end);
    // Text values count their length in characters.
    block.valueSize =
        std::min(std::size_t{*valueLength} * (*type == 1 ? 2 : 1), block.end - block.value);
    block.children = std::min(aligned(block.value + block.valueSize), block.end);
    return block;
}

// Calls `visit` for each block within `parent`.
template <typename Visit>
void forEachChild(std::string_view data, const Block& parent, Visit visit) {
    std::size_t at = parent.children;
    // A block is at least 6 bytes long, so the position moves forward and the loop ends. A
    // malformed child stops the walk, but those before it have been visited.
    while (at < parent.end) {
        const auto child = blockAt(data, at, parent.end);
        if (!child) {
            return;
        }
        visit(*child);
        at = aligned(child->end);
    }
}

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+0414 becomes D0 94: its upper bits, 0x10, go into the first byte and its lower six,
        // 0x14, into the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 text up to its terminating zero, as UTF-8; a lone surrogate as U+FFFD.
std::string textOf(std::string_view data, const Block& block) {
    std::string out;
    const std::size_t end = block.value + block.valueSize;
    for (std::size_t at = block.value; at + 2 <= end; at += 2) {
        const std::uint32_t c = *u16At(data, at);
        if (c == 0) {
            break;
        }
        if (c >= 0xD800 && c < 0xDC00 && at + 4 <= end) {
            const std::uint32_t low = *u16At(data, at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The extra
                // step of 2 skips the low half.
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        appendUtf8(out, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
    }
    return out;
}

std::string hex4(std::uint32_t value) {
    std::string out;
    // Leading zeros are kept, so 0x409 becomes "0409", as the keys of the string tables need.
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += "0123456789abcdef"[(value >> shift) & 0xF];
    }
    return out;
}

std::optional<VersionInfo> versionOf(std::string_view data) {
    const auto root = blockAt(data, 0, data.size());
    // A value of at least 52 bytes, the size of the fixed part, means the reads at 8 and 12 below
    // cannot fail.
    if (!root || root->valueSize < 52 || *u32At(data, root->value) != kFixedSignature) {
        return std::nullopt;
    }
    VersionInfo info;
    const std::uint32_t high = *u32At(data, root->value + 8);
    const std::uint32_t low = *u32At(data, root->value + 12);
    // Each number holds two parts of the version: 0x00010000 and 0x05D30032 give 1.0.1491.50.
    info.fileVersion = std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." +
                       std::to_string(low >> 16) + "." + std::to_string(low & 0xFFFF);

    // The strings are filed under a language and code page that the
    // resource lists first.
    std::optional<std::string> translation;
    forEachChild(data, *root, [&](const Block& child) {
        if (!ascii::sameLetters(child.key, "VarFileInfo")) {
            return;
        }
        forEachChild(data, child, [&](const Block& var) {
            if (!translation && ascii::sameLetters(var.key, "Translation") && var.valueSize >= 4) {
                // The language comes first, then the code page: 0x0409 and 1200 give "040904b0".
                // Later pairs are ignored once one is set.
                translation = hex4(*u16At(data, var.value)) + hex4(*u16At(data, var.value + 2));
            }
        });
    });
    // Without a language and code page the file version is still returned, and the name is left
    // unset by this function.
    if (!translation) {
        return info;
    }
    bool found = false;
    forEachChild(data, *root, [&](const Block& child) {
        if (!ascii::sameLetters(child.key, "StringFileInfo")) {
            return;
        }
        forEachChild(data, child, [&](const Block& table) {
            if (!ascii::sameLetters(table.key, *translation)) {
                return;
            }
            forEachChild(data, table, [&](const Block& string) {
                if (!found && ascii::sameLetters(string.key, "OriginalFilename")) {
                    info.originalFilename = textOf(data, string);
                    // A flag, not a test for an empty name, so that a first match with empty text
                    // still counts.
                    found = true;
                }
            });
        });
    });
    return info;
}

}  // namespace

std::optional<VersionInfo> readVersionResource(const ReadBytes& read) {
    const auto data = resourceData(read);
    return data ? versionOf(*data) : std::nullopt;
}

std::optional<VersionInfo> versionResourceIn(std::string_view bytes) {
    return readVersionResource([bytes](std::uint64_t offset, std::size_t size, std::string& out) {
        if (offset > bytes.size() || bytes.size() - offset < size) {
            return false;
        }
        out.assign(bytes.substr(static_cast<std::size_t>(offset), size));
        return true;
    });
}

std::optional<VersionInfo> versionResourceOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return readVersionResource([&in](std::uint64_t offset, std::size_t size, std::string& out) {
        // A failed read leaves the stream in a state in which seekg does nothing, so each call
        // starts by clearing it.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        out.assign(size, '\0');
        in.read(out.data(), static_cast<std::streamsize>(size));
        // read sets the fail state when fewer bytes are left than asked for, so a short read
        // returns false.
        return static_cast<bool>(in);
    });
}

}  // namespace checker
