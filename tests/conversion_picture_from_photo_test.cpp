/*
 * Feeds small painted images to the photo conversion and checks the picture that comes back: its
 * size, averaged colours, background, palette and tile count. Painted pixels go through
 * makePictureFromPhoto, which returns a coloured and a grey image with the palette, and rgbAt
 * reads single tiles of those images for comparison. The images are built so that a tile covers a
 * whole number of source pixels wherever an exact colour is expected. One test feeds the result to
 * the game's own palette builder, and another compares the path through a working copy with the
 * direct one.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "colouring/palette.hpp"
#include "conversion/photo_error.hpp"
#include "conversion/picture_from_photo.hpp"
#include "support/photo_fixtures.hpp"

// A photo becomes a picture: scaled by averaging in linear light with alpha weights, near-white
// made background, and at most 24 colours that the game reads back as they are.

namespace {

// Pixels are packed three bytes each with no padding between rows: x = 10, y = 10 in a picture 32
// wide starts at byte (10 * 32 + 10) * 3 = 990. The coordinates are not checked, and the pointer
// is good only while the image's bytes stay unchanged.
const std::uint8_t* rgbAt(const platform::PixelBuffer& image, int x, int y) {
    return &image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 3];
}

TEST(PictureFromPhotoTest, TheLongSideGetsTheDetailAndTheShortOneItsShare) {
    // The short side is rounded to the nearest tile and never falls below one: 300 x 200 at 64
    // gives 42.67, so 43, and 1000 x 1 at 32 gives 0.032, so 1. Photos smaller than the detail are
    // enlarged, as 3 x 2 becomes 48 x 32.
    const struct {
        int width;
        int height;
        int detail;
        PictureSize size;
    } cases[] = {
        {320, 240, 64, {64, 48}}, {240, 320, 64, {48, 64}},     {4000, 3000, 96, {96, 72}},
        {3, 2, 48, {48, 32}},     {1000, 1, 32, {32, 1}},       {1, 1, 128, {128, 128}},
        {300, 200, 64, {64, 43}}, {4032, 3024, 128, {128, 96}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureSizeFor(c.width, c.height, c.detail), c.size)
            << c.width << " x " << c.height << " at " << c.detail;
    }
}

TEST(PictureFromPhotoTest, AveragesInLinearLight) {
    // Black and white pixels in equal parts average to the grey of half the light, sRGB 188;
    // averaging the stored values would give 128.
    const platform::PixelBuffer checks = paintedImage(64, 64, [](int x, int y) {
        // Halving 64 to 32 puts two black and two white pixels under every tile, so all tiles get
        // the same grey and the palette holds one colour.
        return (x + y) % 2 == 0 ? rgba(0, 0, 0, 255) : rgba(255, 255, 255, 255);
    });
    const PicturePair picture = makePictureFromPhoto(checks, 32);
    ASSERT_EQ(picture.palette.size(), 1u);
    const std::uint8_t* p = rgbAt(picture.coloured, 10, 10);
    EXPECT_NEAR(p[0], 188, 3);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    // The grey is far enough from white that no tile may be lost to the background.
    EXPECT_EQ(picture.tileCount, 32 * 32);
}

TEST(PictureFromPhotoTest, ATransparentPixelGivesNoColourToItsTile) {
    // Opaque blue beside fully transparent red: the tile is blue at half cover, on white; red
    // would leak in if colours were not weighted by their alpha.
    const platform::PixelBuffer half = paintedImage(
        64, 64, [](int x, int) { return x % 2 == 0 ? rgba(0, 0, 255, 255) : rgba(255, 0, 0, 0); });
    const PicturePair picture = makePictureFromPhoto(half, 32);
    // Each tile covers two blue and two clear pixels. Over white, red and green come to half the
    // light, about 188, while blue stays full.
    const std::uint8_t* p = rgbAt(picture.coloured, 5, 5);
    EXPECT_NEAR(p[0], p[1], 2) << "red leaked into the tile";
    EXPECT_GT(p[2], 240);
    EXPECT_LT(p[0], 200);
}

TEST(PictureFromPhotoTest, NearWhiteIsBackgroundAndNothingLeftIsRefused) {
    // At detail 64 a tile is one pixel, so the dark 16 x 16 square gives exactly 256 tiles to
    // colour and the paper around it gives none.
    const platform::PixelBuffer paper = paintedImage(64, 64, [](int x, int y) {
        return x >= 16 && x < 32 && y >= 16 && y < 32 ? rgba(20, 20, 20, 255)
                                                      : rgba(248, 250, 246, 255);
    });
    const PicturePair picture = makePictureFromPhoto(paper, 64);
    EXPECT_EQ(picture.tileCount, 16 * 16);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 63}, std::pair{40, 20}}) {
        const std::uint8_t* p = rgbAt(picture.coloured, x, y);
        // The bitwise and is 255 only when all three channels are, so the paper's 248, 250, 246
        // must have become pure white and not just stayed light.
        EXPECT_EQ(p[0] & p[1] & p[2], 255) << x << ", " << y;
        EXPECT_EQ(rgbAt(picture.grey, x, y)[0], 255) << x << ", " << y;
    }
    const platform::PixelBuffer blank =
        paintedImage(40, 30, [](int, int) { return rgba(250, 250, 250, 255); });
    // Caught by hand because the text is checked too; an exception of another type leaves the test
    // and fails it.
    try {
        makePictureFromPhoto(blank, 32);
        ADD_FAILURE() << "a blank page became a picture";
    } catch (const PhotoError& error) {
        EXPECT_STREQ(error.what(), "This image has nothing to colour");
    }
}

TEST(PictureFromPhotoTest, AColourfulPhotoKeepsAtMost24ColoursThatTheGameReadsBack) {
    const platform::PixelBuffer rainbow =
        paintedImage(256, 256, [](int x, int y) { return rgba(x, (x * 7 + y * 3) % 256, y, 255); });
    for (const int detail : kOfferedDetails) {
        SCOPED_TRACE(detail);
        const PicturePair picture = makePictureFromPhoto(rainbow, detail);
        EXPECT_LE(picture.palette.size(), kPhotoColours);
        // The lower bound keeps a conversion that collapses everything into a few colours from
        // passing.
        EXPECT_GT(picture.palette.size(), 8u);
        const int h = picture.coloured.height;
        const std::vector<platform::Color> read =
            buildPalette(picture.coloured.width, h, [&](int x, int y) {
                // The palette builder's row 0 is given the image's last row, so the picture is
                // read from the bottom up. The sizes agree only if reading back neither merges two
                // palette colours nor splits one.
                const std::uint8_t* p = rgbAt(picture.coloured, x, h - 1 - y);
                return platform::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
            });
        EXPECT_EQ(read.size(), picture.palette.size());
    }
}

// The detail picker scales a large photo once and makes every preview from that copy: each
// must be the picture the import stores from the photo itself.
TEST(PictureFromPhotoTest, AWorkingCopyGivesEveryDetailThePhotosOwnPicture) {
    const platform::PixelBuffer photo = photoLikeImage(1500, 1100);
    const platform::PixelBuffer working = workingCopy(photo);
    EXPECT_EQ(working.width, kWorkingSide);
    EXPECT_EQ(working.height, 375);
    for (const int detail : kOfferedDetails) {
        const PicturePair direct = makePictureFromPhoto(photo, detail);
        const PicturePair fromCopy = makePictureFromPhoto(working, detail);
        // Compared byte for byte with no tolerance, so a change to the scaling on one of the two
        // paths alone shows up here.
        EXPECT_EQ(direct.coloured.bytes, fromCopy.coloured.bytes) << detail;
        EXPECT_EQ(direct.grey.bytes, fromCopy.grey.bytes) << detail;
    }
    // A photo already small enough must come back untouched, neither enlarged nor resampled.
    const platform::PixelBuffer small = photoLikeImage(300, 200);
    EXPECT_EQ(workingCopy(small).bytes, small.bytes);
}

TEST(PictureFromPhotoTest, OnlyOfferedDetailsAndWholeRgbaImagesAreTaken) {
    const platform::PixelBuffer photo = photoLikeImage(40, 30);
    EXPECT_THROW(makePictureFromPhoto(photo, 50), std::invalid_argument);
    EXPECT_THROW(makePictureFromPhoto(photo, 0), std::invalid_argument);
    platform::PixelBuffer rgb = photo;
    // Only the channel count changes; the bytes still hold four per pixel.
    rgb.channels = 3;
    EXPECT_THROW(makePictureFromPhoto(rgb, 32), std::invalid_argument);
    platform::PixelBuffer cut = photo;
    // One byte short of width * height * 4, which both entry points must notice before they read
    // the pixels.
    cut.bytes.pop_back();
    EXPECT_THROW(makePictureFromPhoto(cut, 32), std::invalid_argument);
    EXPECT_THROW(workingCopy(cut), std::invalid_argument);
    EXPECT_NE(detailRefusal(50).find("32, 48, 64, 96 or 128"), std::string::npos)
        << detailRefusal(50);
}

}  // namespace
