#pragma once

#include <cstdint>

namespace platform {

// Where a line of text sits against its anchor, for UI texts and world labels alike. One byte:
// every tile's number has one.
enum class TextAlignment : std::uint8_t { Left, Center, Right };

}  // namespace platform
