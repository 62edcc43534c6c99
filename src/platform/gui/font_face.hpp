#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace platform {

// The bundled fonts, by their job.
enum class FontFace : int {
    Regular,  // friendly rounded UI text
    Bold,     // rounded UI text, bold
    Numbers,  // bold figures for the tile numbers
    Icons,    // control icons
};
inline constexpr int kFontFaceCount = 4;

// File names under <assets>/fonts/.
const char* fontFileName(FontFace face);

// A font file that cannot draw what the game asks of it: empty, not a font, cut short, or
// without a glyph the game draws. The message names the file.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens the font file and draws every one of the code points with it, so that a font that
// would show blank text or blank buttons is found at start-up, not on the screen. Throws
// MissingResourceError when the file is missing or unreadable, FontError for anything else.
void checkFontDraws(const std::filesystem::path& file, std::u32string_view codePoints);

}  // namespace platform
