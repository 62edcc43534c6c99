/*
 * Starts the real program on a copy of its assets in which one font file has been replaced, and
 * checks how it stops. A table of damages is crossed with every font face, and each pair becomes a
 * parameterised test with its own temporary folder. A separate test puts a sound font in the icon
 * font's place, so the file can be read but lacks the glyphs needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/font_face.hpp"
#include "support/assets_copy.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"

// The real program with one bundled font broken: empty, not a font, or cut in half. Every such
// start ends at once with exit code 2 and one line naming the file, before a window or a frame,
// instead of a crash, a bare library message or blank text and buttons.

namespace {

namespace fs = std::filesystem;

// `apply` takes the font by value and may change it freely. None of the lambdas captures anything,
// so a plain function pointer is enough.
struct Damage {
    const char* name;
    std::vector<std::uint8_t> (*apply)(std::vector<std::uint8_t> font);
    // An empty string matches any error, so the cut font is held only to the exit code, the file
    // name and the single line.
    const char* says;  // part of the error line
};

const Damage kDamages[] = {
    {"Empty", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; }, "is empty"},
    {"Garbage",
     [](std::vector<std::uint8_t> font) {
         for (std::size_t i = 0; i < font.size(); ++i) {
             // A fixed pattern that is the same on every run: 7, 138, 13 and so on, taking each of
             // the 256 byte values once before it repeats.
             font[i] = static_cast<std::uint8_t>(i * 131 + 7);
         }
         return font;
     },
     "is not a font that can be read"},
    {"CutInHalf",
     [](std::vector<std::uint8_t> font) {
         font.resize(font.size() / 2);
         return font;
     },
     ""},
};

struct FontCase {
    platform::FontFace face;
    // Points into kDamages, which lives as long as the program, so the cases can be copied freely.
    const Damage* damage;
};

class FontCheckTest : public ::testing::TestWithParam<FontCase> {
protected:
    FontCheckTest() : folder_(makeTempFolder("tilepaint-fonts")), assets_(folder_ / "assets") {}
    ~FontCheckTest() override { fs::remove_all(folder_); }

    // Must stay ahead of assets_, whose path is built from it.
    fs::path folder_;
    AssetsCopy assets_;
};

TEST_P(FontCheckTest, ABrokenFontEndsTheStartNamingItsFile) {
    const fs::path font = fs::path("fonts") / platform::fontFileName(GetParam().face);
    assets_.replace(font, GetParam().damage->apply(AssetsCopy::original(font)));
    std::string errors;
    EXPECT_EQ(runToEnd({"--headless", "--data-dir", (folder_ / "data").string(), "--assets",
                        assets_.folder().string(), "--script", "-"},
                       "frames 2\n", &errors),
              2)
        << errors;
    // rfind with position 0 can only match at the very start, so this asks whether the error
    // begins with the text.
    EXPECT_EQ(errors.rfind("tilepaint: font " + (assets_.folder() / font).string(), 0), 0u)
        << errors;
    EXPECT_NE(errors.find(GetParam().damage->says), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // Two frames of a working start leave this file behind, so its absence shows that no menu ran.
    EXPECT_FALSE(fs::exists(folder_ / "data" / "settings.json")) << "the game started";
}

std::vector<FontCase> everyFaceAndDamage() {
    std::vector<FontCase> cases;
    for (int face = 0; face < platform::kFontFaceCount; ++face) {
        for (const Damage& damage : kDamages) {
            cases.push_back({static_cast<platform::FontFace>(face), &damage});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faces, FontCheckTest, ::testing::ValuesIn(everyFaceAndDamage()),
                         [](const auto& info) {
                             // Test names must be unique and free of dots and dashes.
                             // Comfortaa-Regular.ttf with the first damage gives ComfortaaEmpty;
                             // adding "Bold" keeps faces of one family apart.
                             const std::string file = platform::fontFileName(info.param.face);
                             return file.substr(0, file.find_first_of("-.")) +
                                    (file.find("Bold") != std::string::npos ? "Bold" : "") +
                                    info.param.damage->name;
                         });

TEST(IconFontCheckTest, AFontWithoutTheGameIconsEndsTheStartNamingTheGlyph) {
    const fs::path folder = makeTempFolder("tilepaint-fonts");
    AssetsCopy assets(folder / "assets");
    // Comfortaa is a readable font, so the start gets past the reading and fails on the missing
    // glyph.
    assets.replace("fonts/MaterialIcons-Regular.ttf",
                   AssetsCopy::original("fonts/Comfortaa-Regular.ttf"));
    std::string errors;
    EXPECT_EQ(runToEnd({"--headless", "--data-dir", (folder / "data").string(), "--assets",
                        assets.folder().string(), "--script", "-"},
                       "frames 2\n", &errors),
              2);
    EXPECT_NE(errors.find("font " + (assets.folder() / "fonts/MaterialIcons-Regular.ttf").string() +
                          " has no glyph for U+E3F4, which the game draws"),
              std::string::npos)
        << errors;
    fs::remove_all(folder);
}

}  // namespace
