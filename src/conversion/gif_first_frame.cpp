/*
 * Decodes a GIF held in memory up to its first image and returns that image as RGBA pixels. The
 * record loop remembers the transparent index from extensions it passes, then the first image
 * descriptor sets up the canvas and its rows are written in the order rowOrder gives. Failures
 * leave as PhotoError, and the owning pointer closes the giflib handle on the way out.
 */
#include "conversion/gif_first_frame.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "conversion/gif_memory_source.hpp"
#include "conversion/photo_error.hpp"

namespace {

// Lets unique_ptr close the handle on return and on a throw alike; the error code of the close is
// dropped.
struct GifClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Needs the handle still open, since the reason is read from it.
[[noreturn]] void fail(const GifFileType* gif) {
    throw PhotoError(std::string("This image does not decode: ") + GifErrorString(gif->Error));
}

// The frame's rows in file order: an interlaced frame stores every 8th row from 0, then from 4,
// then every 4th from 2, then every 2nd from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    // For a height of 10 this gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (const auto& [start, step] :
         {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
        for (int y = start; y < height; y += step) {
            rows.push_back(y);
        }
    }
    return rows;
}

}  // namespace

platform::PixelBuffer decodeFirstGifFrame(std::span<const std::uint8_t> bytes) {
    // Declared before the handle so that it is destroyed after it: giflib keeps a pointer to it
    // for reading.
    GifMemorySource source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifClose> gif(openGifInMemory(source, error));
    if (!gif) {
        throw PhotoError(std::string("This image does not decode: ") + GifErrorString(error));
    }
    // Lives outside the loop because the graphics control extension arrives as a record of its
    // own, before the image it describes.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            fail(gif.get());
        }
        if (record == TERMINATE_RECORD_TYPE) {
            throw PhotoError("This GIF holds no image");
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
                fail(gif.get());
            }
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control{};
                // The first byte of an extension block is its length, and the data follows it.
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                    transparent = control.TransparentColor;
                }
            }
            // The remaining sub-blocks must be read through to the null that ends them, or the
            // next record would be looked for in the middle of this one.
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    fail(gif.get());
                }
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) {
            continue;
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            fail(gif.get());
        }
        const GifImageDesc& frame = gif->Image;
        // A frame's own colour map takes precedence over the one shared by the whole GIF.
        const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
        if (map == nullptr || frame.Width <= 0 || frame.Height <= 0) {
            throw PhotoError("This GIF's first image has no colours or no pixels");
        }
        platform::PixelBuffer image;
        // A screen 10 wide with a frame 8 wide at left 6 gives a canvas 14 wide, so the row writes
        // below stay inside the buffer.
        image.width = std::max(gif->SWidth, frame.Left + frame.Width);
        image.height = std::max(gif->SHeight, frame.Top + frame.Height);
        image.channels = 4;
        image.bytes.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        for (const int y : rowOrder(frame.Height, frame.Interlace)) {
            // Lines come from the stream one after another; y only decides where each one lands.
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
                fail(gif.get());
            }
            std::uint8_t* out =
                &image.bytes[(static_cast<std::size_t>(frame.Top + y) * image.width + frame.Left) *
                             4];
            for (int x = 0; x < frame.Width; ++x, out += 4) {
                const int index = line[x];
                // Skipped pixels keep the zeros the canvas was filled with, alpha included. An
                // index past the end of the map is skipped too, as it has no colour to read.
                if (index == transparent || index >= map->ColorCount) {
                    continue;
                }
                const GifColorType& colour = map->Colors[index];
                out[0] = colour.Red;
                out[1] = colour.Green;
                out[2] = colour.Blue;
                out[3] = 255;
            }
        }
        return image;
    }
}
