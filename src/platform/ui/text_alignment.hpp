#pragma once

namespace platform {

// Where a line of text sits against its anchor, for UI texts and world labels alike.
enum class TextAlignment { Left, Center, Right };

}  // namespace platform
