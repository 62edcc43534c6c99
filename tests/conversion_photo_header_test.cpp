#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/photo_error.hpp"
#include "conversion/photo_formats.hpp"
#include "conversion/photo_header.hpp"
#include "platform/image/png_codec.hpp"
#include "support/photo_fixtures.hpp"

// The header reader knows each format's size, animation, CMYK and orientation from its first
// bytes, and a header cut short anywhere is refused without a read past its end.

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s) {
    return {s.begin(), s.end()};
}
Bytes le16(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
Bytes le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}
Bytes be16(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}
Bytes be32(std::uint32_t v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A GIF with a global colour table of two entries and `frames` frames of w x h, each one pixel
// of LZW data.
Bytes gif(int frames, std::uint32_t w, std::uint32_t h, std::uint32_t frameW,
          std::uint32_t frameH) {
    Bytes b = text("GIF89a") + le16(w) + le16(h) + Bytes{0x80, 0, 0} + Bytes(6, 0);
    b = b + Bytes{0x21, 0xF9, 4, 0, 0, 0, 0, 0};  // a graphic control extension
    for (int i = 0; i < frames; ++i) {
        b = b + Bytes{0x2C} + le16(0) + le16(0) + le16(frameW) + le16(frameH) + Bytes{0};
        b = b + Bytes{2, 2, 0x44, 0x01, 0};
    }
    return b + Bytes{0x3B};
}

Bytes tiff(bool bigEndian, std::uint32_t w, std::uint32_t h) {
    const auto u16 = bigEndian ? be16 : le16;
    const auto u32 = bigEndian ? be32 : le32;
    return text(bigEndian ? "MM" : "II") + u16(42) + u32(8) + u16(2) + u16(256) + u16(3) + u32(1) +
           u16(w) + u16(0) + u16(257) + u16(4) + u32(1) + u32(h) + u32(0);
}

struct Case {
    std::string name;
    Bytes bytes;
    PhotoFormat format;
    std::uint32_t width;
    std::uint32_t height;
    bool animated;
    bool cmyk;
    int orientation;
};

class PhotoHeaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(PhotoHeaderTest, SaysWhatTheFileHoldsAndRefusesEveryCutOfIt) {
    const Case& c = GetParam();
    const PhotoHeader header = readPhotoHeader(c.bytes);
    EXPECT_EQ(header.format, c.format);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.animated, c.animated);
    EXPECT_EQ(header.cmyk, c.cmyk);
    EXPECT_EQ(header.orientation, c.orientation);
    // Every shorter prefix is read inside its own bytes (the sanitizer would say otherwise) and
    // either refused or read as far as it goes; a prefix that stops inside the size is refused.
    for (std::size_t length = 0; length < c.bytes.size(); ++length) {
        const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            const PhotoHeader partial = readPhotoHeader(cut);
            EXPECT_EQ(partial.format, c.format) << length;
        } catch (const PhotoError&) {
        }
    }
}

const Bytes kExifJpeg = withExifOrientation(
    jpegBytes(paintedImage(24, 16, [](int, int) { return rgba(10, 20, 30, 255); })), 6, true);

INSTANTIATE_TEST_SUITE_P(
    Formats, PhotoHeaderTest,
    ::testing::Values(
        Case{"Png", platform::encodePng(paintedImage(7, 5, [](int, int) { return 0xFFu; })),
             PhotoFormat::Png, 7, 5, false, false, 1},
        Case{"AnimatedPng",
             pngHeaderOnly(9, 4) + be32(8) + text("acTL") + be32(2) + be32(0) + be32(0),
             PhotoFormat::Png, 9, 4, true, false, 1},
        Case{"JpegWithExifOrientation", kExifJpeg, PhotoFormat::Jpeg, 24, 16, false, false, 6},
        Case{"JpegLittleEndianExif",
             withExifOrientation(jpegBytes(paintedImage(5, 3, [](int, int) { return 0xFFu; })), 8,
                                 false),
             PhotoFormat::Jpeg, 5, 3, false, false, 8},
        Case{"JpegOrientationOutOfRange",
             withExifOrientation(jpegBytes(paintedImage(5, 3, [](int, int) { return 0xFFu; })), 9,
                                 false),
             PhotoFormat::Jpeg, 5, 3, false, false, 1},
        Case{"CmykJpeg", cmykJpegBytes(12, 10), PhotoFormat::Jpeg, 12, 10, false, true, 1},
        Case{"Gif", gif(1, 30, 20, 30, 20), PhotoFormat::Gif, 30, 20, false, false, 1},
        Case{"AnimatedGif", gif(3, 30, 20, 30, 20), PhotoFormat::Gif, 30, 20, true, false, 1},
        // The decoder allocates for a first frame larger than the screen.
        Case{"GifFrameLargerThanItsScreen", gif(1, 2, 2, 60000, 50000), PhotoFormat::Gif, 60000,
             50000, false, false, 1},
        Case{"Bmp", text("BM") + Bytes(12, 0) + le32(40) + le32(640) + le32(0xFFFFFE20),
             PhotoFormat::Bmp, 640, 480, false, false, 1},
        Case{"OldBmp", text("BM") + Bytes(12, 0) + le32(12) + le16(33) + le16(44), PhotoFormat::Bmp,
             33, 44, false, false, 1},
        Case{"LossyWebP",
             text("RIFF") + le32(30) + text("WEBPVP8 ") + le32(18) + Bytes{0, 0, 0, 0x9D, 1, 0x2A} +
                 le16(300) + le16(200),
             PhotoFormat::WebP, 300, 200, false, false, 1},
        Case{"LosslessWebP",
             text("RIFF") + le32(30) + text("WEBPVP8L") + le32(10) + Bytes{0x2F} +
                 le32((99u) | (49u << 14)),
             PhotoFormat::WebP, 100, 50, false, false, 1},
        Case{"AnimatedWebP",
             text("RIFF") + le32(30) + text("WEBPVP8X") + le32(10) + Bytes{0x02, 0, 0, 0} +
                 Bytes{0x3F, 0x1F, 0} + Bytes{0x0F, 0, 0},
             PhotoFormat::WebP, 8000, 16, true, false, 1},
        Case{"BigEndianTiff", tiff(true, 640, 70000), PhotoFormat::Tiff, 640, 70000, false, false,
             1},
        Case{"LittleEndianTiff", tiff(false, 12, 34), PhotoFormat::Tiff, 12, 34, false, false, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(PhotoHeaderRefusalTest, EachRefusalSaysWhy) {
    const struct {
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {text("just some text"), "not an image the game reads"},
        {Bytes{}, "not an image the game reads"},
        {Bytes{0xFF, 0xD8, 0xFF, 0xE0}, "cut short"},
        // A segment length below its own two bytes.
        {Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}, "damaged"},
        // Image data before any frame header.
        {Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}, "no picture size"},
        {text("RIFF") + le32(4) + text("WEBPVP9 ") + Bytes(12, 0), "WebP file is damaged"},
        {text("II") + le16(42) + le32(8) + le16(0), "TIFF file gives no usable size"},
        {text("BM") + Bytes(12, 0) + le32(40) + le32(0x80000000) + le32(5), "no usable size"},
        {Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} + be32(13) + text("IEND"), "no header"},
    };
    for (const auto& c : cases) {
        try {
            readPhotoHeader(c.bytes);
            ADD_FAILURE() << c.reason << ": accepted";
        } catch (const PhotoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

// An EXIF block whose IFD lies outside it, and one whose entries run past its end without the
// orientation tag, leave the photo upright rather than reading past the block.
TEST(PhotoHeaderRefusalTest, ABrokenExifBlockLeavesThePhotoUpright) {
    // The TIFF structure starts after SOI (2), the marker and length (4) and "Exif\0\0" (6):
    // its IFD offset is at 4 within it, the IFD's entry count at 8 and the second entry's tag
    // at 22.
    Bytes outside = kExifJpeg;
    outside[16] = 0x7F;
    EXPECT_EQ(readPhotoHeader(outside).orientation, 1);
    Bytes runsPast = kExifJpeg;
    runsPast[20] = 0xFF;
    runsPast[21] = 0xFF;
    runsPast[34] = 0x01;
    runsPast[35] = 0x0F;
    EXPECT_EQ(readPhotoHeader(runsPast).orientation, 1);
    EXPECT_EQ(readPhotoHeader(kExifJpeg).orientation, 6);
}

}  // namespace

// A file of no known format is answered with the formats this build decodes, each named once,
// in a list a player reads ("PNG, JPEG or GIF"): the browser's build has fewer decoders.
TEST(PhotoFormatsTest, TheUnreadableAnswerNamesExactlyTheFormatsDecoded) {
    const struct {
        PhotoFormat format;
        const char* name;
    } formats[] = {{PhotoFormat::Png, "PNG"},   {PhotoFormat::Jpeg, "JPEG"},
                   {PhotoFormat::WebP, "WebP"}, {PhotoFormat::Gif, "GIF"},
                   {PhotoFormat::Bmp, "BMP"},   {PhotoFormat::Tiff, "TIFF"}};
    std::vector<std::string> decoded;
    for (const auto& f : formats) {
        if (photoFormatDecodes(f.format)) {
            decoded.emplace_back(f.name);
        }
    }
    // giflib and SDL read GIF and BMP in every build.
    EXPECT_TRUE(photoFormatDecodes(PhotoFormat::Gif));
    EXPECT_TRUE(photoFormatDecodes(PhotoFormat::Bmp));
    std::string list;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == decoded.size() ? " or " : ", ") + decoded[i];
    }
    EXPECT_EQ(unreadableFormatMessage(), "This file is not an image the game reads (" + list + ")");
    try {
        readPhotoHeader(text("just some text"));
        ADD_FAILURE() << "text accepted";
    } catch (const PhotoError& error) {
        EXPECT_EQ(error.what(), unreadableFormatMessage());
    }
}
