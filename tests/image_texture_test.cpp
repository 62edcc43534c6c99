/*
 * Checks how Texture keeps its pixels and how Sprite picks a rectangle out of one. Colours go in
 * as floats, are held as bytes with the bottom row first, and pass through PNG, where the top row
 * comes first, without turning upside down. Loading takes the size from the PNG but keeps the
 * texture's own format, and raises a version number. Input that is refused must leave the texture
 * as it was, which the tests confirm by looking at it again after the throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"

using platform::Color;
using platform::Texture;
using platform::TextureFormat;

namespace {

// A colour for every pixel that differs from its neighbours in every channel.
Color patternColour(int x, int y) {
    // Over the 4 x 3 pixels used here each channel stays between 0 and 1, so nothing is clamped:
    // red runs from 0.1 to 0.7 and blue falls from 0.9 to 0.4.
    return {0.1f + 0.2f * static_cast<float>(x), 0.05f + 0.3f * static_cast<float>(y),
            0.9f - 0.1f * static_cast<float>(x + y), 0.2f + 0.15f * static_cast<float>(x)};
}

Texture patterned(TextureFormat format) {
    Texture texture(4, 3, format);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            texture.setPixel(x, y, patternColour(x, y));
        }
    }
    return texture;
}

// One byte step is 1/255, about 0.004, and rounding is off by at most half of it. A tolerance of
// 0.01 allows that, yet is far below the pattern's smallest step of 0.1.
void expectNear(Color actual, Color expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 0.01f) << where;
    EXPECT_NEAR(actual.g, expected.g, 0.01f) << where;
    EXPECT_NEAR(actual.b, expected.b, 0.01f) << where;
    EXPECT_NEAR(actual.a, expected.a, 0.01f) << where;
}

}  // namespace

TEST(TextureTest, PngRoundTripKeepsColoursWithinOnePercent) {
    for (TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        const Texture source = patterned(format);
        // Starts at another size than the source, so the 4 x 3 below can come from the PNG alone.
        Texture copy(1, 1, format);
        copy.loadImage(source.encodeToPng());
        // Asserted, because with a wrong size the loops would read outside the copy and throw.
        ASSERT_EQ(copy.width(), 4);
        ASSERT_EQ(copy.height(), 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                Color expected = patternColour(x, y);
                // RGB24 has no room for alpha and reads back as fully opaque.
                if (format == TextureFormat::RGB24) {
                    expected.a = 1;
                }
                expectNear(copy.getPixel(x, y), expected,
                           format == TextureFormat::RGB24 ? "RGB24" : "RGBA32");
            }
        }
    }
}

TEST(TextureTest, PixelZeroZeroIsThePngsBottomLeft) {
    Texture texture(2, 2, TextureFormat::RGB24);
    texture.setPixel(0, 0, {1, 0, 0, 1});
    texture.setPixel(0, 1, {0, 1, 0, 1});
    const platform::PixelBuffer png = platform::decodePng(texture.encodeToPng(), 3);
    // PNG rows run top to bottom: the texture's top row (y = 1) comes first.
    EXPECT_EQ(png.bytes, (std::vector<std::uint8_t>{0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0}));
    // The texture's own bytes start with the bottom row, the reverse of the PNG above.
    EXPECT_EQ(texture.pixels(),
              (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0}));
}

TEST(TextureTest, LoadImageKeepsItsOwnFormatAndUploads) {
    Texture rgba(3, 3, TextureFormat::RGBA32);
    rgba.setPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.5f});
    // Size, format and mipmaps all differ from what the PNG's source has: the size must change,
    // the other two must stay.
    Texture rgb(5, 5, TextureFormat::RGB24, true);
    const std::uint64_t before = rgb.version();
    rgb.loadImage(rgba.encodeToPng());
    EXPECT_EQ(rgb.format(), TextureFormat::RGB24);
    EXPECT_TRUE(rgb.mipmaps());
    EXPECT_EQ(rgb.width(), 3);
    // Three bytes a pixel with no padding at the row ends: 27 in all.
    EXPECT_EQ(rgb.pixels().size(), 3u * 3u * 3u);
    expectNear(rgb.getPixel(0, 0), {0.2f, 0.4f, 0.6f, 1}, "alpha dropped");
    EXPECT_GT(rgb.version(), before);
}

TEST(TextureTest, PngThatDoesNotDecodeLeavesTheTextureAsItWas) {
    Texture texture = patterned(TextureFormat::RGBA32);
    const std::vector<std::uint8_t> pixelsBefore = texture.pixels();
    const std::uint64_t versionBefore = texture.version();
    std::vector<std::uint8_t> truncated = Texture(8, 8).encodeToPng();
    // The last 16 bytes are the 12-byte end chunk and the CRC of the chunk before it.
    truncated.resize(truncated.size() - 16);
    const std::vector<std::uint8_t> garbage(100, 0x42);

    // The same texture meets all three failures in turn, so a trace left by one would also show in
    // the next.
    for (const auto& png : {truncated, garbage, std::vector<std::uint8_t>{}}) {
        EXPECT_THROW(texture.loadImage(png), platform::PngError);
        EXPECT_EQ(texture.width(), 4);
        EXPECT_EQ(texture.height(), 3);
        EXPECT_EQ(texture.pixels(), pixelsBefore);
        EXPECT_EQ(texture.version(), versionBefore);
    }
}

TEST(TextureTest, RoundsAndClampsFloatsAndRgb24HasNoAlpha) {
    Texture rgba(1, 1, TextureFormat::RGBA32);
    rgba.setPixel(0, 0, {-0.5f, 2.0f, 0.5f, NAN});
    // Below 0 becomes 0, above 1 becomes 255, 0.5 * 255 = 127.5 rounds up to 128, and NaN, which
    // compares with nothing, ends as 0.
    EXPECT_EQ(rgba.pixels(), (std::vector<std::uint8_t>{0, 255, 128, 0}));

    Texture rgb(1, 1, TextureFormat::RGB24);
    // The alpha of 0.25 is lost on writing, so the pixel reads back with 1.
    rgb.setPixel(0, 0, {0, 0, 0, 0.25f});
    EXPECT_EQ(rgb.getPixel(0, 0), (Color{0, 0, 0, 1}));
    EXPECT_EQ(rgb.pixels().size(), 3u);
}

TEST(TextureTest, OutOfRangePixelsThrow) {
    Texture texture(3, 2);
    // Each side is crossed alone and then both together; 3 and 2 are the width and height, the
    // first indexes past the end.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}};
    for (const auto& [x, y] : outside) {
        EXPECT_THROW(texture.getPixel(x, y), platform::IndexOutOfRangeError) << x << "," << y;
        EXPECT_THROW(texture.setPixel(x, y, Color::white()), platform::IndexOutOfRangeError);
    }
    // The last valid corner, one less than the size on both axes.
    EXPECT_NO_THROW(texture.getPixel(2, 1));
}

TEST(TextureTest, RefusesSizesAndPixelCountsThatDoNotMatch) {
    EXPECT_THROW(Texture(0, 5), std::invalid_argument);
    EXPECT_THROW(Texture(5, -1), std::invalid_argument);
    Texture texture(2, 2, TextureFormat::RGB24);
    // 12 bytes would fit the present 2 x 2 but not the requested 3 x 1, which needs 9: the count
    // is held against the new size, and the old size stays after the throw.
    EXPECT_THROW(texture.setPixels(3, 1, std::vector<std::uint8_t>(12)), std::invalid_argument);
    EXPECT_EQ(texture.width(), 2);
    // The same number of bytes in a new shape is accepted, 4 * 1 * 3 = 12.
    texture.setPixels(4, 1, std::vector<std::uint8_t>(12, 9));
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 1);
}

TEST(SpriteTest, RefusesRectanglesOutsideItsTexture) {
    auto texture = std::make_shared<Texture>(4, 2);
    // In order: too wide, too tall, a negative corner, no width, NaN, and a corner inside whose
    // far edge is not, as 3 + 2 = 5 passes the width of 4. NaN needs its own case because every
    // ordered comparison with it is false.
    const platform::Rect bad[] = {
        {0, 0, 5, 2}, {0, 0, 4, 3}, {-1, 0, 2, 2}, {1, 0, 0, 1}, {0, 0, NAN, 1}, {3, 1, 2, 1},
    };
    for (const platform::Rect& rect : bad) {
        EXPECT_THROW(platform::Sprite::create(texture, rect, {0.5f, 0.5f}), std::invalid_argument)
            << rect.x << "," << rect.y << "," << rect.width << "," << rect.height;
    }
    EXPECT_THROW(platform::Sprite::create(nullptr, {0, 0, 1, 1}, {}), std::invalid_argument);
    EXPECT_THROW(platform::Sprite::create(texture, {0, 0, 1, 1}, {}, 0), std::invalid_argument);

    // A rectangle that ends exactly on the texture's edge is allowed: 1 + 3 = 4.
    const auto sprite = platform::Sprite::create(texture, {1, 0, 3, 2}, {0.5f, 0.25f});
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (platform::Rect{1, 0, 3, 2}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);
}

TEST(SpriteTest, WholeOfCoversItsWholeTextureAroundItsCentre) {
    auto texture = std::make_shared<Texture>(5, 3);
    const auto sprite = platform::Sprite::wholeOf(texture, 5);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (platform::Rect{0, 0, 5, 3}));
    // The pivot is a fraction of the rectangle, not a pixel position: 0.5, where the middle of 5
    // pixels would be 2.5.
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 5);
    EXPECT_EQ(platform::Sprite::wholeOf(texture)->pixelsPerUnit(), 100);
    EXPECT_THROW(platform::Sprite::wholeOf(nullptr), std::invalid_argument);
    EXPECT_THROW(platform::Sprite::wholeOf(texture, 0), std::invalid_argument);
}
