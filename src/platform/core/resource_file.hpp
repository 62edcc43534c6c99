#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The whole of a bundled file (a font, a UI image) the engine cannot run without. Throws
// MissingResourceError naming it as `what` when it is not there or cannot be read.
std::vector<std::uint8_t> readResourceFile(const std::filesystem::path& file,
                                           const std::string& what);

}  // namespace platform
