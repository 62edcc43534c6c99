#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/image/indexed_image.hpp"
#include "platform/image/texture.hpp"

using platform::IndexedImage;
using platform::Texture;
using platform::TextureFormat;

namespace {

// A width x height texture whose pixels take `colours` distinct values in turn (there must be
// at least as many pixels).
Texture withColours(TextureFormat format, int colours, int width, int height,
                    bool mipmaps = false) {
    Texture texture(width, height, format, mipmaps);
    std::vector<std::uint8_t> pixels(texture.pixels().size());
    const auto channels = static_cast<std::size_t>(texture.channels());
    for (std::size_t i = 0; i < pixels.size() / channels; ++i) {
        const auto colour = static_cast<std::uint32_t>(i % static_cast<std::size_t>(colours));
        pixels[i * channels] = static_cast<std::uint8_t>(colour & 0xFF);
        pixels[i * channels + 1] = static_cast<std::uint8_t>(colour >> 8);
        pixels[i * channels + 2] = static_cast<std::uint8_t>(255 - (colour & 0xFF));
        if (channels == 4) {
            pixels[i * channels + 3] = static_cast<std::uint8_t>(colour % 3 == 0 ? 255 : 40);
        }
    }
    texture.setPixels(width, height, std::move(pixels));
    return texture;
}

}  // namespace

// Every palette size packs as tightly as it allows and gives back the very same texture.
TEST(IndexedImageTest, GivesBackTheSamePixelsAtEveryPaletteSize) {
    struct Case {
        int colours;
        int bits;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}};
    for (const TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        for (const Case& c : cases) {
            // 37 x 9: the last packed byte is part full.
            const Texture source = withColours(format, c.colours, 37, 9, true);
            const IndexedImage indexed(source);
            SCOPED_TRACE(c.colours);
            EXPECT_EQ(indexed.bitsPerPixel(), c.bits);
            EXPECT_EQ(indexed.paletteSize(), static_cast<std::size_t>(c.colours));
            const std::size_t indexBytes = (37u * 9u * static_cast<std::size_t>(c.bits) + 7) / 8;
            EXPECT_EQ(indexed.bytesHeld(), indexBytes + 4 * static_cast<std::size_t>(c.colours));
            const auto back = indexed.toTexture();
            EXPECT_EQ(back->width(), 37);
            EXPECT_EQ(back->height(), 9);
            EXPECT_EQ(back->format(), format);
            EXPECT_TRUE(back->mipmaps());
            EXPECT_EQ(back->pixels(), source.pixels());
        }
    }
}

// More colours than one byte can number: the pixels are kept as they are.
TEST(IndexedImageTest, KeepsAnImageOfManyColoursAsItIs) {
    const Texture source = withColours(TextureFormat::RGBA32, 300, 30, 20);
    const IndexedImage indexed(source);
    EXPECT_EQ(indexed.bitsPerPixel(), 0);
    EXPECT_EQ(indexed.bytesHeld(), source.pixels().size());
    EXPECT_EQ(indexed.toTexture()->pixels(), source.pixels());
}

// A picture of a few dozen colours takes a quarter of its RGBA size or less.
TEST(IndexedImageTest, APictureOfAFewColoursTakesAQuarterOfItsRgbaSize) {
    const Texture source = withColours(TextureFormat::RGBA32, 40, 64, 64);
    EXPECT_LE(IndexedImage(source).bytesHeld(), source.pixels().size() / 4 + 40 * 4);
}
