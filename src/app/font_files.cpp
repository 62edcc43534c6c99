/*
 * Chooses the file each font face is read from and gives the platform a lookup that does so.
 * programFontFile passes on the choice fixed when the program was built, while fontFileFor takes
 * it as an argument, so both outcomes can be had from one build.
 */
#include "app/font_files.hpp"

#include <array>

#include "platform/gui/font_lookup.hpp"

using platform::FontFace;

namespace {

#ifdef TILEPAINT_PACKAGED_FONTS
constexpr bool kPackagedFonts = true;
#else
constexpr bool kPackagedFonts = false;
#endif

struct PackagedFont {
    FontFace face;
    const char* file;
};

// A new face needs its own row: with fewer rows than kFontFaceCount the rest are zero-filled and
// their file is null.
constexpr std::array<PackagedFont, platform::kFontFaceCount> kPackagedFontFiles{{
    {FontFace::Regular, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"},
    {FontFace::Bold, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
    {FontFace::Numbers, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {FontFace::Icons,
     "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"},
}};

std::filesystem::path programFontFile(const std::filesystem::path& fontsFolder, FontFace face) {
    return fontFileFor(fontsFolder, face, kPackagedFonts);
}

// Before main() runs, so every font the program opens goes through it.
const bool kLookupInstalled = (platform::setFontFileLookup(&programFontFile), true);

}  // namespace

std::optional<std::filesystem::path> packagedFontFile(FontFace face) {
    for (const PackagedFont& font : kPackagedFontFiles) {
        if (font.face == face) {
            return font.file;
        }
    }
    return std::nullopt;
}

std::filesystem::path fontFileFor(const std::filesystem::path& fontsFolder, FontFace face,
                                  bool packagedFonts) {
    if (packagedFonts) {
        // A face without a row falls through to the bundled file.
        if (auto packaged = packagedFontFile(face)) {
            return *packaged;
        }
    }
    return fontsFolder / platform::fontFileName(face);
}
