/*
 * Builds a PE image as a byte string from the inside out: nested version blocks first, then the
 * resource directory around them, then the headers, which need the finished size. Most positions
 * are taken from the string's current size, so the order of the appends is the layout. Lengths
 * that are known only later are written over a placeholder with put.
 */
#include "tests/pe_file.h"

#include <string_view>

namespace flintcache_test {
namespace {

// Little-endian in `width` bytes; those past the value's 4 are zero padding.
void put(std::string& out, std::size_t offset, std::uint32_t value, std::size_t width) {
    // Writing past the end grows the string, with zeros in any gap.
    if (out.size() < offset + width) {
        out.resize(offset + width, '\0');
    }
    for (std::size_t i = 0; i < width; ++i) {
        // Shifting a 32-bit value by 32 or more is undefined, so bytes from the fifth on are set
        // to 0 without a shift.
        out[offset + i] = static_cast<char>(i < sizeof value ? (value >> (8 * i)) & 0xFF : 0);
    }
}

void append(std::string& out, std::uint32_t value, std::size_t width) {
    put(out, out.size(), value, width);
}

void padTo4(std::string& out) {
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
}

// UTF-16LE with its terminating zero, from valid UTF-8.
std::string utf16(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
        const unsigned char lead = byte(i);
        // The lead byte tells the sequence's length, and its remaining low bits start the
        // character. C3 A9 has length 2 and gives (3 << 6) | 0x29 = 0xE9.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t c = length == 1   ? lead
                          : length == 2 ? lead & 0x1Fu
                          : length == 3 ? lead & 0x0Fu
                                        : lead & 0x07u;
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (byte(i + k) & 0x3Fu);
        }
        i += length;
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            append(out, 0xD800 + ((c - 0x10000) >> 10), 2);
            append(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2);
        } else {
            append(out, c, 2);
        }
    }
    append(out, 0, 2);
    return out;
}

// One block of a version resource: its length, its value's length (in
// characters for text), its type, its key, its value and its children,
// each part on a 32-bit boundary.
std::string block(std::string_view key, const std::string& value, bool text,
                  const std::string& children = "") {
    std::string out;
    // Holds the place of the length, which is written once the children are in. Padding that a
    // caller adds after the block is not counted.
    append(out, 0, 2);
    // The count for text includes the terminating zero: four letters take 10 bytes and count as 5.
    append(out, static_cast<std::uint32_t>(text ? value.size() / 2 : value.size()), 2);
    append(out, text ? 1 : 0, 2);
    out += utf16(key);
    // Padding is measured from this block's start. That stays right when blocks are nested,
    // because each one is placed at a multiple of 4.
    padTo4(out);
    out += value;
    padTo4(out);
    out += children;
    put(out, 0, static_cast<std::uint32_t>(out.size()), 2);
    return out;
}

// Keeps leading zeros, as the string table's key is eight digits: 0x0409 and 1200 join to
// 040904b0.
std::string hex4(std::uint16_t value) {
    std::string out;
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += "0123456789abcdef"[(value >> shift) & 0xF];
    }
    return out;
}

std::string versionInfo(const VersionResource& resource) {
    std::string fixed;
    append(fixed, 0xFEEF04BD, 4);
    append(fixed, 0x00010000, 4);              // the structure's version
    for (int twice = 0; twice < 2; ++twice) {  // the file's version, then the product's
        // Two 16-bit parts share a word, the first in the high half: 1, 2, 3, 4 becomes 0x00010002
        // and 0x00030004.
        append(fixed, std::uint32_t{resource.fileVersion[0]} << 16 | resource.fileVersion[1], 4);
        append(fixed, std::uint32_t{resource.fileVersion[2]} << 16 | resource.fileVersion[3], 4);
    }
    append(fixed, 0x3F, 4);        // flags mask
    append(fixed, 0, 4);           // flags
    append(fixed, 0x00040004, 4);  // VOS_NT_WINDOWS32
    append(fixed, 2, 4);           // VFT_DLL
    // 40 bytes are written so far; the structure has 52.
    fixed.resize(52, '\0');        // subtype and date

    std::string strings = block("FileVersion", utf16("stand-in"), true);
    // The next sibling must start on a 32-bit boundary.
    padTo4(strings);
    strings += block("OriginalFilename", utf16(resource.originalFilename), true);
    std::string children =
        block("StringFileInfo", "", true,
              block(hex4(resource.language) + hex4(resource.codePage), "", true, strings));
    if (resource.translation) {
        std::string translation;
        append(translation, resource.language, 2);
        append(translation, resource.codePage, 2);
        padTo4(children);
        children += block("VarFileInfo", "", true, block("Translation", translation, false));
    }
    return block("VS_VERSION_INFO", fixed, false, children);
}

}  // namespace

std::string peFileWith(const VersionResource& resource) {
    constexpr std::uint32_t kHeaders = 0x200;
    constexpr std::uint32_t kResourceAddress = 0x1000;
    const std::string data = versionInfo(resource);

    // The resource directory: type 16 (a version), name 1, one language,
    // then the data entry and the data.
    std::string resources;
    for (const std::uint32_t id : {16u, 1u}) {
        append(resources, 0, 12);
        append(resources, 0, 2);  // named entries
        append(resources, 1, 2);  // numbered entries
        append(resources, id, 4);
        // The high bit marks an offset to another directory. It points just past this entry: 20 +
        // 4 = 24 the first time, 44 + 4 = 48 the second.
        append(resources, 0x80000000u | static_cast<std::uint32_t>(resources.size() + 4), 4);
    }
    append(resources, 0, 12);
    append(resources, 0, 2);
    append(resources, 1, 2);
    append(resources, resource.language, 4);
    // Without the high bit the offset, 68 + 4 = 72, leads to the data entry.
    append(resources, static_cast<std::uint32_t>(resources.size() + 4), 4);
    // Unlike the offsets above, this is an address in the loaded image. The entry starts at 72 and
    // takes 16 bytes, so the data is at 0x1000 + 88 = 0x1058.
    append(resources, kResourceAddress + static_cast<std::uint32_t>(resources.size() + 16), 4);
    append(resources, static_cast<std::uint32_t>(data.size()), 4);
    append(resources, 0, 8);  // code page, reserved
    resources += data;
    const auto size = static_cast<std::uint32_t>(resources.size());

    std::string file = "MZ";
    // Grows the file to 0x40 bytes, so the signature appended next lands where this field points.
    put(file, 0x3C, 0x40, 4);
    file += std::string("PE\0\0", 4);
    // 96 or 112 bytes of fields, then 16 directories of 8 bytes each.
    const std::uint32_t optionalSize = resource.pe32 ? 224 : 240;
    append(file, resource.pe32 ? 0x14C : 0x8664, 2);  // the machine
    append(file, 1, 2);                               // one section
    append(file, 0, 12);
    append(file, optionalSize, 2);
    append(file, 0x2022, 2);  // an executable DLL

    const std::size_t optional = file.size();
    file.resize(optional + optionalSize, '\0');
    put(file, optional, resource.pe32 ? 0x10B : 0x20B, 2);
    // The 64-bit field is 8 bytes wide; its upper half stays zero from the resize.
    put(file, optional + (resource.pe32 ? 28 : 24), 0x10000000, 4);  // where it loads
    put(file, optional + 32, 0x1000, 4);                             // section alignment
    put(file, optional + 36, 0x200, 4);                              // file alignment
    put(file, optional + 40, 6, 2);                                  // the system's version
    put(file, optional + 48, 6, 2);                                  // the subsystem's
    // The image size is rounded up to whole 0x1000 pages: 0x300 bytes of resources give 0x2000.
    put(file, optional + 56, kResourceAddress + ((size + 0xFFF) & ~0xFFFu), 4);
    put(file, optional + 60, kHeaders, 4);
    put(file, optional + 68, 2, 2);  // a Windows program
    const std::size_t directories = optional + (resource.pe32 ? 96 : 112);
    put(file, directories - 4, 16, 4);
    // Entry 2 of the directory table is the resource directory.
    put(file, directories + 2 * 8, kResourceAddress, 4);
    put(file, directories + 2 * 8 + 4, size, 4);

    const std::size_t section = file.size();
    file += std::string(".rsrc\0\0\0", 8);
    append(file, size, 4);
    append(file, kResourceAddress, 4);
    append(file, size, 4);
    append(file, kHeaders, 4);
    append(file, 0, 12);
    append(file, 0x40000040, 4);  // initialised data, readable
    file.resize(section + 40, '\0');
    // The section header says its bytes start at kHeaders, so the headers are filled up to there.
    file.resize(kHeaders, '\0');
    return file + resources;
}

}  // namespace flintcache_test
