#pragma once

#include <spng.h>

#include <cstdint>
#include <vector>

// PNG kinds the game's encoder never makes (palette, grey, 16-bit, interlaced), written
// straight through libspng. `raw` is in the PNG's own layout.
std::vector<std::uint8_t> encodeRaw(spng_ihdr header, const std::vector<std::uint8_t>& raw,
                                    const spng_plte* palette = nullptr,
                                    const spng_trns* transparency = nullptr);

spng_ihdr pngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                    std::uint8_t colourType, bool interlaced = false);
