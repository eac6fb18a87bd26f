// A program's or library's version resource, read from the file's bytes on
// any system: the Linux build of the checker asks this, the Windows build
// asks Windows. Any bytes are safe to give it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "checker/system.h"

namespace checker {

// `size` bytes of a file from `offset` on, into `out`; false when the file
// ends before them.
using ReadBytes = std::function<bool(std::uint64_t offset, std::size_t size, std::string& out)>;

// The file version from the resource's fixed part, and the OriginalFilename
// filed under the first language and code page that the resource lists, as
// Windows' own functions give them; nothing when the file is no PE file or
// carries no version resource.
std::optional<VersionInfo> readVersionResource(const ReadBytes& read);
std::optional<VersionInfo> versionResourceIn(std::string_view bytes);
std::optional<VersionInfo> versionResourceOf(const std::filesystem::path& file);

}  // namespace checker
