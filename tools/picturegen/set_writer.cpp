/*
 * Turns the chosen candidates of each category into pairs of coloured and grey PNGs plus a
 * manifest, then swaps the finished folder in for the old set. writePictureSet encodes a picture,
 * has verify decode those same bytes and compare them with the generator's figures, and only then
 * writes them to the staging folder. replaceFolder runs last, once the manifest is closed and
 * known to be good. An exception at any step removes the staging folder and is passed on to the
 * caller.
 */
#include "set_writer.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include "colouring/palette.hpp"
#include "file_bytes.hpp"
#include "platform/image/indexed_png.hpp"

namespace fs = std::filesystem;

namespace {

// Rows are stored top first while y counts from the bottom, so in a 64-pixel-high image y = 0
// reads row 63. An image without an alpha channel reads as fully opaque.
platform::Color pixelColour(const platform::PixelBuffer& image, int x, int yFromBottom) {
    const std::size_t index =
        (static_cast<std::size_t>(image.height - 1 - yFromBottom) * image.width + x) *
        image.channels;
    const std::uint8_t* p = &image.bytes[index];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, image.channels == 4 ? p[3] / 255.0f : 1};
}

// Reads the written bytes back the way the game does and checks that it sees the picture the
// generator made: the same palette, every tile on its own entry, no tile starting coloured.
void verify(const ConvertedPicture& picture, const std::vector<std::uint8_t>& colouredPng,
            const std::vector<std::uint8_t>& greyPng, const std::string& name) {
    const platform::PixelBuffer coloured = platform::decodePng(colouredPng, 4);
    const platform::PixelBuffer grey = platform::decodePng(greyPng, 3);
    const auto fail = [&name](const std::string& why) {
        throw std::runtime_error(name + ": " + why);
    };
    // The tile loop reads the grey image at the coloured image's coordinates, so differing sizes
    // would index outside its bytes.
    if (coloured.width != grey.width || coloured.height != grey.height) {
        fail("coloured and grey images differ in size");
    }
    const std::vector<platform::Color> palette =
        buildPalette(coloured.width, coloured.height,
                     [&coloured](int x, int y) { return pixelColour(coloured, x, y); });
    if (palette.size() != picture.palette.size()) {
        fail("the game finds " + std::to_string(palette.size()) + " colours, not " +
             std::to_string(picture.palette.size()));
    }
    int tiles = 0;
    for (int x = 0; x < coloured.width; ++x) {
        for (int y = 0; y < coloured.height; ++y) {
            const platform::Color c = pixelColour(coloured, x, y);
            if (!isTilePixel(c)) {
                continue;
            }
            ++tiles;
            // A negative entry means no match and must be ruled out before indexing. The exact
            // comparison catches a tile that was matched to an entry other than its own colour.
            const int entry = matchPaletteEntry(palette, c);
            if (entry < 0 || palette[entry] != c) {
                fail("a tile does not keep its own colour");
            }
            // The grey pixel is held against the entry its tile needs: if it already lay within
            // tolerance, the tile would count as coloured before the player touched it.
            if (matchesWithinTolerance(pixelColour(grey, x, y), palette[entry])) {
                fail("a tile starts coloured");
            }
        }
    }
    if (tiles != picture.tileCount) {
        fail("the game finds " + std::to_string(tiles) + " tiles, not " +
             std::to_string(picture.tileCount));
    }
}

// Swaps folders by renaming, so `target` must not end in a separator: "assets/Resources" is set
// aside as "assets/Resources.previous", next to it. If the second rename fails, the old folder is
// moved back before the exception goes on.
void replaceFolder(const fs::path& staging, const fs::path& target) {
    const fs::path previous = target.string() + ".previous";
    // A leftover backup with files in it would make the rename below fail.
    fs::remove_all(previous);
    const bool hadTarget = fs::exists(target);
    if (hadTarget) {
        fs::rename(target, previous);
    }
    try {
        fs::rename(staging, target);
    } catch (...) {
        if (hadTarget) {
            fs::rename(previous, target);
        }
        throw;
    }
    fs::remove_all(previous);
}

}  // namespace

void writePictureSet(
    const fs::path& folder,
    const std::array<std::vector<Candidate>, kCategoryLayouts.size()>& categories) {
    // The staging folder goes beside the target, so "assets/Resources/" must name the folder
    // itself, not a place inside it.
    fs::path resources = fs::absolute(folder).lexically_normal();
    // A trailing separator survives normalising and leaves the filename empty. Taking the parent
    // then drops just the separator, so "assets/Resources/" gives "assets/Resources.staging" and
    // not "assets/Resources/.staging".
    if (!resources.has_filename()) {
        resources = resources.parent_path();
    }
    const fs::path staging = resources.string() + ".staging";
    try {
        // Files left by an interrupted run would otherwise be swapped in with the new set.
        fs::remove_all(staging);
        fs::create_directories(staging);
        std::ofstream manifest(staging / "manifest.csv", std::ios::binary);
        manifest << "category,picture,file,source_set,emoji_name,palette_size,tile_count\n";
        for (std::size_t c = 0; c < kCategoryLayouts.size(); ++c) {
            const CategoryLayout& layout = kCategoryLayouts[c];
            fs::create_directories(staging / layout.colouredFolder);
            fs::create_directories(staging / layout.greyFolder);
            const std::vector<Candidate>& pictures = categories[c];
            // Checked before the loop below, which indexes `pictures` up to the layout's count.
            if (pictures.size() != static_cast<std::size_t>(layout.pictureCount)) {
                throw std::runtime_error("category " + std::to_string(layout.number) + " has " +
                                         std::to_string(pictures.size()) + " pictures, not " +
                                         std::to_string(layout.pictureCount));
            }
            for (int n = 0; n < layout.pictureCount; ++n) {
                const Candidate& candidate = pictures[static_cast<std::size_t>(n)];
                // `n` is the zero-based picture number and `file` the number used in the file
                // names; with an offset of 1, picture 0 would be file 1. The manifest records
                // both.
                const int file = n + layout.fileOffset;
                const std::string colouredName = colouredImageFile(layout, file);
                const std::vector<std::uint8_t> colouredPng =
                    platform::encodeIndexedPng(candidate.picture.coloured);
                const std::vector<std::uint8_t> greyPng =
                    platform::encodeIndexedPng(candidate.picture.grey);
                verify(candidate.picture, colouredPng, greyPng, colouredName);
                writeFileBytes(staging / colouredName, colouredPng);
                writeFileBytes(staging / greyImageFile(layout, file), greyPng);
                // Fields are written without quoting, so the columns hold only while names contain
                // no comma. `motif` must be set here, although a default Candidate has it null.
                manifest << layout.number << ',' << n << ',' << file << ','
                         << sourceSetName(candidate.set) << ',' << candidate.motif->name << ','
                         << candidate.picture.palette.size() << ',' << candidate.picture.tileCount
                         << '\n';
            }
        }
        // Closing flushes the last rows, and stream errors stick, so the single test after it
        // covers every earlier write too.
        manifest.close();
        if (!manifest) {
            throw std::runtime_error("cannot write " + (staging / "manifest.csv").string());
        }
        replaceFolder(staging, resources);
    } catch (...) {
        // The error_code overload keeps a failed clean-up from throwing and hiding the exception
        // being handled.
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    }
}
