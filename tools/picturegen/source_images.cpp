/*
 * Loads one motif's picture from the chosen set and gives the same pixel size whichever set it is:
 * SVG sources are drawn at kSourceSize, PNG sources are decoded and rejected if they have another
 * size.
 */
#include "source_images.hpp"

#include <stdexcept>
#include <string>

#include "file_bytes.hpp"
#include "svg_raster.hpp"

platform::PixelBuffer loadSourceImage(const SourceFolders& folders, const Motif& motif,
                                      SourceSet set) {
    const std::filesystem::path file = folders.imageOf(motif, set);
    if (set == SourceSet::openmoji) {
        if (!std::filesystem::is_regular_file(file)) {
            throw std::runtime_error("missing source image " + file.string());
        }
        return renderSvg(file, kSourceSize);
    }
    platform::PixelBuffer pixels;
    try {
        pixels = platform::decodePng(readFileBytes(file), 4);
    } catch (const platform::PngError& e) {
        throw std::runtime_error("cannot decode " + file.string() + ": " + e.what());
    }
    if (pixels.width != kSourceSize || pixels.height != kSourceSize) {
        throw std::runtime_error(file.string() + " is " + std::to_string(pixels.width) + " x " +
                                 std::to_string(pixels.height) + ", not " +
                                 std::to_string(kSourceSize) + " x " + std::to_string(kSourceSize));
    }
    return pixels;
}
