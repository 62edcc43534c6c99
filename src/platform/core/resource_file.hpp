#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Every file the game ships is far smaller; a larger one is refused unread.
inline constexpr std::size_t kMaxAssetBytes = std::size_t{16} << 20;

// The whole of a bundled file (a font, a UI image, a built-in image), read by the one file
// reader: a regular file of at most kMaxAssetBytes. Throws MissingResourceError naming it as
// `what` when it is not there or cannot be read, with the reason.
std::vector<std::uint8_t> readResourceFile(const std::filesystem::path& file,
                                           const std::string& what);

}  // namespace platform
