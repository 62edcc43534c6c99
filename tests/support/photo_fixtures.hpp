#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/image/png_codec.hpp"

// Image files made here for the import tests, so that no image comes from elsewhere.

// 0xRRGGBBAA.
std::uint32_t rgba(int r, int g, int b, int a);

// An RGBA image whose pixel (x, y) (rows from the top) is colourAt(x, y) as {r, g, b, a}.
platform::PixelBuffer paintedImage(int width, int height,
                                   const std::function<std::uint32_t(int x, int y)>& colourAt);

// A photo-like image: a gradient sky over a darker ground, with a red sun in the left half, so
// that it has many colours and a clear left, right, top and bottom.
platform::PixelBuffer photoLikeImage(int width, int height);

// JPEG bytes of the image (alpha dropped) through SDL2_image, at quality 90.
std::vector<std::uint8_t> jpegBytes(const platform::PixelBuffer& image);
// The JPEG with an EXIF block holding the orientation tag put right after its start marker, in
// big- or little-endian TIFF order.
std::vector<std::uint8_t> withExifOrientation(std::vector<std::uint8_t> jpeg, int orientation,
                                              bool bigEndian);
// BMP bytes of the image (alpha dropped) through SDL.
std::vector<std::uint8_t> bmpBytes(const platform::PixelBuffer& image);
// Lossless WebP bytes of the image through libwebp.
std::vector<std::uint8_t> webpBytes(const platform::PixelBuffer& image);
// TIFF bytes of the image (RGBA, rows top to bottom) through libtiff.
std::vector<std::uint8_t> tiffBytes(const platform::PixelBuffer& image);
// A CMYK JPEG of the size, through libjpeg.
std::vector<std::uint8_t> cmykJpegBytes(int width, int height);
// An RGB PNG of the image's colours (alpha dropped) whose colour `key` (0xRRGGBB) its tRNS
// chunk makes transparent.
std::vector<std::uint8_t> keyedRgbPng(const platform::PixelBuffer& image, std::uint32_t key);
// A PNG of 16 bits a channel (RGBA) of the image's colours.
std::vector<std::uint8_t> png16Bytes(const platform::PixelBuffer& image);
// A valid PNG of one bit a pixel, all black, of the size: a few kilobytes that decode to
// width x height pixels.
std::vector<std::uint8_t> blackBitmapPng(int width, int height);
// A PNG header (signature and IHDR) claiming the size, with nothing after it.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height);
// The start of an animated WebP of the size: its RIFF header and VP8X chunk, no frames.
std::vector<std::uint8_t> animatedWebPHeader(std::uint32_t width, std::uint32_t height);
// An animated GIF of two frames of the size: the first red on white, the second blue.
std::vector<std::uint8_t> twoFrameGif(int width, int height);

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
