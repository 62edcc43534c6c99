#pragma once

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

}  // namespace platform
