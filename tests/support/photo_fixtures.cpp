/*
 * Builds image files as byte vectors for tests, either from a four-channel PixelBuffer or from a
 * size alone. SDL, libtiff and giflib write to a file in a TempFolder that readBytes then loads,
 * while libspng, libwebp and libjpeg encode straight to memory. The bare PNG and WebP headers and
 * the EXIF block are put together byte by byte with put16 and put32. The functions share no state,
 * so they can be called in any order.
 */
#include "support/photo_fixtures.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <spng.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/temp_folder.hpp"

namespace {

// Appends the low 16 bits of v; higher bits are dropped. 42 becomes 00 2A in big-endian order and
// 2A 00 in little-endian.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v, bool bigEndian) {
    if (bigEndian) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    } else {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
}

// Writes two halves through put16, the high half first only for big-endian: 8 becomes 00 00 00 08
// or 08 00 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v, bool bigEndian) {
    if (bigEndian) {
        put16(out, v >> 16, true);
        put16(out, v & 0xFFFF, true);
    } else {
        put16(out, v & 0xFFFF, false);
        put16(out, v >> 16, false);
    }
}

// Lets unique_ptr free the encoder context on every way out of encodeWithSpng, the throw included.
struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// The rows must already be in the layout the header describes, packed one after another without
// filter bytes, because SPNG_FMT_PNG does no conversion. Any refused step throws.
std::vector<std::uint8_t> encodeWithSpng(const spng_ihdr& header,
                                         const std::vector<std::uint8_t>& rows,
                                         spng_trns* transparent = nullptr) {
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr copy = header;
    // The order matters: libspng needs the header before it accepts a tRNS chunk, and both before
    // the image. The || chain stops at the first error.
    if (spng_set_ihdr(ctx.get(), &copy) != 0 ||
        (transparent != nullptr && spng_set_trns(ctx.get(), transparent) != 0) ||
        spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
        throw std::runtime_error("the test PNG does not encode");
    }
    std::size_t length = 0;
    int error = 0;
    // libspng hands over ownership of the finished buffer, which has to be released with free once
    // its bytes are copied.
    std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(ctx.get(), &length, &error), &std::free);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    return {bytes, bytes + length};
}

spng_ihdr pngHeader(int width, int height, int bitDepth, int colourType) {
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = static_cast<std::uint8_t>(bitDepth);
    header.color_type = static_cast<std::uint8_t>(colourType);
    return header;
}

}  // namespace

platform::PixelBuffer paintedImage(int width, int height,
                                   const std::function<std::uint32_t(int x, int y)>& colourAt) {
    platform::PixelBuffer image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    // Widening to size_t before multiplying keeps the byte count of a large image from overflowing
    // int.
    image.bytes.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colourAt(x, y);
            std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            // The highest byte is red, so 0xD21E1EFF is stored as 210, 30, 30, 255.
            p[0] = static_cast<std::uint8_t>(c >> 24);
            p[1] = static_cast<std::uint8_t>(c >> 16);
            p[2] = static_cast<std::uint8_t>(c >> 8);
            p[3] = static_cast<std::uint8_t>(c);
        }
    }
    return image;
}

// Each channel must be within 0 to 255, or its extra bits spill into its neighbours. The cast
// comes before the shift so that a red of 128 or more does not land in a sign bit.
std::uint32_t rgba(int r, int g, int b, int a) {
    return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
           static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(a);
}

// At 120 x 90 the sun is centred on (30, 30) with radius 15, and the ground starts at row 60. The
// sun reaches at most half the height, so it stays clear of the ground at two thirds.
platform::PixelBuffer photoLikeImage(int width, int height) {
    return paintedImage(width, height, [width, height](int x, int y) {
        const int dx = x - width / 4;
        const int dy = y - height / 3;
        const int radius = std::min(width, height) / 6;
        if (dx * dx + dy * dy < radius * radius) {
            return rgba(210, 30, 30, 255);
        }
        if (y < height * 2 / 3) {
            // Red grows to the right and blue downwards: at 120 x 90, pixel (60, 45) gets 40 + 30
            // = 70 red and 120 + 50 = 170 blue.
            return rgba(40 + 60 * x / width, 96, 120 + 100 * y / height, 255);
        }
        return rgba(32, 90 + 60 * x / width, 32, 255);
    });
}

std::vector<std::uint8_t> jpegBytes(const platform::PixelBuffer& image) {
    // The surface borrows the image's bytes without copying them, so the image must outlive it.
    // SDL asks for a non-const pointer, but the surface is only read here.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.bytes.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    const TempFolder folder("tilepaint-jpeg");
    const std::filesystem::path file = folder.path() / "image.jpg";
    const int result = IMG_SaveJPG(surface, file.c_str(), 90);
    // Freed before the result is checked, so the throw does not leak it.
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error(std::string("the test JPEG does not save: ") + IMG_GetError());
    }
    return readBytes(file);
}

std::vector<std::uint8_t> bmpBytes(const platform::PixelBuffer& image) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.bytes.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    // RGB24 has no alpha, so the conversion drops it; SDL could otherwise keep it in a 32-bit BMP.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    const TempFolder folder("tilepaint-bmp");
    const std::filesystem::path file = folder.path() / "image.bmp";
    const int result = SDL_SaveBMP(rgb, file.c_str());
    SDL_FreeSurface(rgb);
    if (result != 0) {
        throw std::runtime_error(std::string("the test BMP does not save: ") + SDL_GetError());
    }
    return readBytes(file);
}

// libwebp reports failure as size 0. Visible pixels come back exactly, but this simple call may
// change the colours under fully transparent ones.
std::vector<std::uint8_t> webpBytes(const platform::PixelBuffer& image) {
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(image.bytes.data(), image.width, image.height,
                                                    image.width * 4, &output);
    if (size == 0) {
        throw std::runtime_error("the test WebP does not encode");
    }
    std::vector<std::uint8_t> bytes(output, output + size);
    // The buffer belongs to libwebp's allocator, so it is copied into the vector first and then
    // released with WebPFree.
    WebPFree(output);
    return bytes;
}

std::vector<std::uint8_t> tiffBytes(const platform::PixelBuffer& image) {
    const TempFolder folder("tilepaint-tiff");
    const std::filesystem::path file = folder.path() / "image.tif";
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    if (tiff == nullptr) {
        throw std::runtime_error("the test TIFF does not open");
    }
    // These tags describe the row layout and must be set before the first scanline is written.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // RGB accounts for three of the four samples, so the fourth has to be declared: alpha, with
    // colours not multiplied by it.
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    for (int y = 0; y < image.height; ++y) {
        // TIFFWriteScanline takes a non-const buffer, so each row goes through its own copy.
        std::vector<std::uint8_t> row(
            image.bytes.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 4,
            image.bytes.begin() + static_cast<std::ptrdiff_t>(y + 1) * image.width * 4);
        TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    // Closing writes the image directory; reading the file before this would give an incomplete
    // TIFF.
    TIFFClose(tiff);
    return readBytes(file);
}

// The input must hold at least its two-byte start marker. The TIFF block is built first because
// the segment's length depends on its size.
std::vector<std::uint8_t> withExifOrientation(std::vector<std::uint8_t> jpeg, int orientation,
                                              bool bigEndian) {
    std::vector<std::uint8_t> tiff;
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    put16(tiff, 42, bigEndian);
    // The first IFD starts at offset 8, right after this header: 2 bytes of order mark, 2 for the
    // 42 and 4 for the offset.
    put32(tiff, 8, bigEndian);
    // IFD0: one entry before the orientation (the picture's description, an ASCII offset that
    // leads nowhere the reader looks), the orientation, and no next IFD.
    put16(tiff, 2, bigEndian);
    put16(tiff, 0x010E, bigEndian);
    put16(tiff, 2, bigEndian);
    put32(tiff, 4, bigEndian);
    put32(tiff, 0, bigEndian);
    put16(tiff, 0x0112, bigEndian);
    put16(tiff, 3, bigEndian);
    put32(tiff, 1, bigEndian);
    // A 16-bit value sits at the start of the four-byte value field, with padding after it.
    // Big-endian 6 must be 00 06 00 00; written with put32 it would be 00 00 00 06 and read as 0.
    put16(tiff, static_cast<std::uint32_t>(orientation), bigEndian);
    put16(tiff, 0, bigEndian);
    put32(tiff, 0, bigEndian);
    std::vector<std::uint8_t> segment{0xFF, 0xE1};
    // JPEG lengths are big-endian whatever the TIFF order, and count their own two bytes but not
    // the marker: 2 + 6 + 38 = 46.
    put16(segment, static_cast<std::uint32_t>(2 + 6 + tiff.size()), true);
    for (const char c : {'E', 'x', 'i', 'f', '\0', '\0'}) {
        segment.push_back(static_cast<std::uint8_t>(c));
    }
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// Every row is the same: the first channel rises from left to right, and the other three are
// constant. At width 16 it runs from 0 to 15 * 255 / 16 = 239.
std::vector<std::uint8_t> cmykJpegBytes(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before the compressor is created, since creation can
    // already report errors. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults are chosen from in_color_space, so that has to be set first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        row[x * 4] = static_cast<JSAMPLE>(x * 255 / width);
        row[x * 4 + 1] = 40;
        row[x * 4 + 2] = 200;
        row[x * 4 + 3] = 10;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last data and settles buffer and size, so both are read only
    // afterwards.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    // jpeg_mem_dest allocated this with malloc, and jpeg_destroy_compress leaves it to the caller.
    std::free(buffer);
    return bytes;
}

std::vector<std::uint8_t> keyedRgbPng(const platform::PixelBuffer& image, std::uint32_t key) {
    const spng_ihdr header = pngHeader(image.width, image.height, 8, SPNG_COLOR_TYPE_TRUECOLOR);
    std::vector<std::uint8_t> rows;
    for (std::size_t i = 0; i < image.bytes.size(); i += 4) {
        // Takes the first three bytes of each four-byte pixel, leaving the alpha out.
        rows.insert(rows.end(), &image.bytes[i], &image.bytes[i] + 3);
    }
    spng_trns transparent{};
    // tRNS fields are 16 bits wide even for an 8-bit image, and hold the plain 8-bit value: key
    // 0xD21E1E gives 210, 30, 30.
    transparent.red = static_cast<std::uint16_t>(key >> 16 & 0xFF);
    transparent.green = static_cast<std::uint16_t>(key >> 8 & 0xFF);
    transparent.blue = static_cast<std::uint16_t>(key & 0xFF);
    return encodeWithSpng(header, rows, &transparent);
}

std::vector<std::uint8_t> png16Bytes(const platform::PixelBuffer& image) {
    const spng_ihdr header =
        pngHeader(image.width, image.height, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    std::vector<std::uint8_t> rows;
    rows.reserve(image.bytes.size() * 2);
    for (const std::uint8_t v : image.bytes) {
        // Repeating the byte maps 255 to 65535, and as both halves are equal, byte order does not
        // affect the value.
        rows.push_back(v);  // big-endian 16 bits: v * 257
        rows.push_back(v);
    }
    return encodeWithSpng(header, rows);
}

std::vector<std::uint8_t> blackBitmapPng(int width, int height) {
    const spng_ihdr header = pngHeader(width, height, 1, SPNG_COLOR_TYPE_GRAYSCALE);
    // Each row is padded to whole bytes, so 10 pixels take (10 + 7) / 8 = 2 bytes. A zero bit is
    // black in greyscale.
    const std::vector<std::uint8_t> rows(static_cast<std::size_t>((width + 7) / 8) * height, 0);
    return encodeWithSpng(header, rows);
}

std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The IHDR data is 13 bytes: two four-byte sides and the five single bytes below. The chunk's
    // name and CRC are not counted.
    put32(bytes, 13, true);
    for (const char c : {'I', 'H', 'D', 'R'}) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    put32(bytes, width, true);
    put32(bytes, height, true);
    for (const std::uint8_t b : {8, 6, 0, 0, 0}) {  // RGBA, 8 bits
        bytes.push_back(b);
    }
    put32(bytes, 0, true);  // a CRC no reader gets to check
    return bytes;
}

std::vector<std::uint8_t> animatedWebPHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes;
    const auto text = [&bytes](const char* s) {
        for (; *s != '\0'; ++s) {
            bytes.push_back(static_cast<std::uint8_t>(*s));
        }
    };
    text("RIFF");
    // The RIFF size counts what follows it: 4 for WEBP, 4 for VP8X, 4 for the chunk size and 10 of
    // data, 22 in all.
    put32(bytes, 22, false);
    text("WEBPVP8X");
    put32(bytes, 10, false);
    put32(bytes, 0x02, false);  // the animation flag
    // VP8X stores each side less one in 24 little-endian bits, so sides must be 1 to 16777216. 300
    // is stored as 299, bytes 2B 01 00.
    for (const std::uint32_t side : {width - 1, height - 1}) {
        bytes.push_back(static_cast<std::uint8_t>(side));
        bytes.push_back(static_cast<std::uint8_t>(side >> 8));
        bytes.push_back(static_cast<std::uint8_t>(side >> 16));
    }
    return bytes;
}

std::vector<std::uint8_t> twoFrameGif(int width, int height) {
    const TempFolder folder("tilepaint-gif");
    const std::filesystem::path file = folder.path() / "two.gif";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
    GifColorType colours[4] = {{255, 255, 255}, {200, 30, 30}, {30, 30, 200}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Selects GIF89a, and must come before the screen description, which writes the version into
    // the file.
    EGifSetGifVersion(gif, true);
    // Two bits of colour resolution match the four-entry map; index 0, white, is the background.
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (const GifPixelType ink : {GifPixelType{1}, GifPixelType{2}}) {
        // Both frames cover the full screen, and giflib expects exactly width * height pixels for
        // each before the next begins.
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The ink fills a vertical band with both limits excluded: at width 40, x from 11
                // to 29.
                line[x] = x > width / 4 && x < width * 3 / 4 ? ink : 0;
            }
            EGifPutLine(gif, line.data(), width);
        }
    }
    // Closing writes the GIF's end marker, so it has to precede readBytes.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return readBytes(file);
}

// Replaces what the file held; the stream is flushed and closed when the function returns.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Reads raw bytes, whitespace included. A file that cannot be opened gives an empty vector, just
// like an empty file.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
