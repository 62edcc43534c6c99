/*
 * Encodes a colouring replay as a looping GIF in memory, using giflib. encodeReplayGif makes the
 * start frame, gathers one palette, then reveals the order in even steps and passes each whole
 * frame to GifWriter. One palette is enough because every frame mixes pixels of just the start
 * frame and the finished picture. The writer depends on order: its constructor writes the header,
 * the frames follow, and finish completes the bytes. Failures that giflib reports are thrown as
 * ReplayGifError.
 */
#include "share/replay_gif.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "share/replay_frames.hpp"

namespace {

constexpr int kMaxSide = 512;
// The most a GIF colour table can hold, which is also what an 8-bit index can address.
constexpr int kMaxColours = 256;

using Rgb = std::array<std::uint8_t, 3>;

// Reads the raw bytes, so the image needs at least three channels; a fourth is ignored. At width
// 10 with 4 channels, pixel (2, 1) starts at byte (10 + 2) * 4 = 48.
Rgb rgbAt(const platform::Texture& image, int x, int y) {
    const std::vector<std::uint8_t>& bytes = image.pixels();
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) +
                            static_cast<std::size_t>(x)) *
                           static_cast<std::size_t>(image.channels());
    return {bytes[at], bytes[at + 1], bytes[at + 2]};
}

// Every colour of the two pictures, each with its palette index.
std::map<Rgb, std::uint8_t> paletteOf(const platform::Texture& a, const platform::Texture& b) {
    std::map<Rgb, std::uint8_t> palette;
    for (const platform::Texture* image : {&a, &b}) {
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                const Rgb colour = rgbAt(*image, x, y);
                if (palette.contains(colour)) {
                    continue;
                }
                // Tested before adding, so the last index given out is 255 and the cast below
                // loses nothing.
                if (palette.size() == kMaxColours) {
                    throw ReplayGifError("the picture holds more than 256 colours");
                }
                // The size is read before the insertion, so indices run from 0 without gaps.
                palette.emplace(colour, static_cast<std::uint8_t>(palette.size()));
            }
        }
    }
    return palette;
}

// The write callback for giflib: UserData is the vector given to EGifOpen, and returning the full
// length reports that all bytes were taken.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Closes the file when an exception ends the writer before finish(). The error is dropped because
// a destructor is no place to throw.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// Turns giflib's result codes into exceptions; `step` completes the sentence "giflib could not
// ...".
void check(int result, const GifFileType* gif, const char* step) {
    if (result == GIF_ERROR) {
        const char* reason = GifErrorString(gif->Error);
        throw ReplayGifError(std::string("giflib could not ") + step + ": " +
                             (reason != nullptr ? reason : "unknown error"));
    }
}

// Writes giflib's output into `out`, with the global palette and the loop for ever.
class GifWriter {
public:
    // giflib keeps a pointer to `out`, so the vector must outlive the writer; encodeReplayGif
    // declares it first for that reason to hold.
    GifWriter(std::vector<std::uint8_t>& out, int width, int height,
              const std::map<Rgb, std::uint8_t>& palette)
        : width_(width) {
        int error = 0;
        gif_.reset(EGifOpen(&out, appendBytes, &error));
        if (!gif_) {
            throw ReplayGifError(std::string("giflib could not start: ") + GifErrorString(error));
        }
        // A GIF colour table has a power of two entries, at least 2: 5 colours need 8, and 256 fit
        // exactly. Entries left over stay black and no pixel refers to them.
        int size = 2;
        while (size < static_cast<int>(palette.size())) {
            size *= 2;
        }
        std::vector<GifColorType> colours(static_cast<std::size_t>(size));
        for (const auto& [rgb, index] : palette) {
            colours[index] = {rgb[0], rgb[1], rgb[2]};
        }
        // giflib takes its own copy of the map with the screen description, so this one can be
        // freed when the constructor ends.
        const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
            GifMakeMapObject(size, colours.data()), GifFreeMapObject);
        // Has to come before the screen description, which writes the version at the head of the
        // file; the extensions below need the later GIF version.
        EGifSetGifVersion(gif_.get(), true);
        check(EGifPutScreenDesc(gif_.get(), width, height, GifBitSize(size), 0, map.get()),
              gif_.get(), "write the screen");
        // The loop request goes out once, ahead of the first frame, as leader, data blocks and
        // trailer. Viewers that know this application block then repeat the animation.
        static constexpr GifByteType kLoop[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                                'P', 'E', '2', '.', '0'};
        static constexpr GifByteType kForEver[] = {1, 0, 0};
        check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE), gif_.get(),
              "write the loop");
        check(EGifPutExtensionBlock(gif_.get(), sizeof kLoop, kLoop), gif_.get(), "write the loop");
        check(EGifPutExtensionBlock(gif_.get(), sizeof kForEver, kForEver), gif_.get(),
              "write the loop");
        check(EGifPutExtensionTrailer(gif_.get()), gif_.get(), "write the loop");
    }

    // One frame of the whole screen, rows top first.
    void frame(const std::vector<std::vector<GifPixelType>>& rows, int centiseconds) {
        GraphicsControlBlock control{};
        // Each frame covers the whole screen, so nothing needs clearing in between.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = centiseconds;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The timing block applies to the image that follows it, so it must be written before the
        // image description.
        check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension),
              gif_.get(), "write a frame's timing");
        // No colour map of its own means the frame uses the global palette. Each row must hold
        // width_ indices, and the number of rows must match the screen's height.
        check(EGifPutImageDesc(gif_.get(), 0, 0, width_, static_cast<int>(rows.size()), false,
                               nullptr),
              gif_.get(), "start a frame");
        for (const std::vector<GifPixelType>& row : rows) {
            // giflib reads the row without writing it.
            check(EGifPutLine(gif_.get(), const_cast<GifPixelType*>(row.data()), width_),
                  gif_.get(), "write a frame");
        }
    }

    void finish() {
        int error = 0;
        // release() gives up ownership first, so GifCloser cannot close the file a second time,
        // even if this close fails. No frame may be written afterwards.
        const int result = EGifCloseFile(gif_.release(), &error);
        if (result == GIF_ERROR) {
            throw ReplayGifError(std::string("giflib could not finish: ") + GifErrorString(error));
        }
    }

private:
    std::unique_ptr<GifFileType, GifCloser> gif_;
    int width_;
};

// The image's palette indices, each pixel a scale x scale square, top row first.
std::vector<std::vector<GifPixelType>> scaledRows(const platform::Texture& image,
                                                  const std::map<Rgb, std::uint8_t>& palette,
                                                  int scale) {
    std::vector<std::vector<GifPixelType>> rows;
    rows.reserve(static_cast<std::size_t>(image.height() * scale));
    // Texture rows run from the bottom up and GIF rows from the top down, hence the backward loop.
    // A 2 x 2 image at scale 3 gives 6 rows of 6 indices.
    for (int y = image.height() - 1; y >= 0; --y) {
        std::vector<GifPixelType> row;
        row.reserve(static_cast<std::size_t>(image.width() * scale));
        for (int x = 0; x < image.width(); ++x) {
            // at() throws for a colour outside the palette, so the palette must cover every frame
            // passed in.
            row.insert(row.end(), static_cast<std::size_t>(scale), palette.at(rgbAt(image, x, y)));
        }
        for (int copy = 0; copy < scale; ++copy) {
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

int replayGifScale(int width, int height) {
    // Whole steps keep the tiles square and even: 100 x 60 gives 512 / 100 = 5, a GIF of 500 x
    // 300. A side above 512 would give 0 and is raised to 1, so large pictures keep their size.
    // The 1 in the list prevents a division by zero.
    return std::max(1, kMaxSide / std::max({width, height, 1}));
}

std::vector<std::uint8_t> encodeReplayGif(const platform::Texture& start,
                                          const platform::Texture& finished,
                                          std::span<const TileAt> order, int scale) {
    // Tiles are looked up at the same coordinates in both images, so their sizes must agree.
    if (start.width() != finished.width() || start.height() != finished.height()) {
        throw ReplayGifError("the start image and the finished picture differ in size");
    }
    platform::Texture frame = replayStartImage(finished, start, order);
    // Uses the composed first frame and not the raw start image, so start colours that never show
    // take no place among the 256.
    const std::map<Rgb, std::uint8_t> palette = paletteOf(frame, finished);
    std::vector<std::uint8_t> out;
    GifWriter writer(out, finished.width() * scale, finished.height() * scale, palette);
    // Never more steps than tiles, so each step reveals at least one. An empty order gives no
    // steps and a single held frame.
    const std::size_t steps = std::min(order.size(), static_cast<std::size_t>(kReplayGifSteps));
    // A frame lasts at least 2 hundredths of a second, however many steps there are; the test for
    // 0 guards the division.
    const int stepCentiseconds =
        steps > 0 ? std::max(2, kReplayGifCentiseconds / static_cast<int>(steps)) : 0;
    writer.frame(scaledRows(frame, palette, scale),
                 steps > 0 ? stepCentiseconds : kReplayGifHoldCentiseconds);
    std::size_t shown = 0;
    for (std::size_t step = 1; step <= steps; ++step) {
        // Rounds up, so the last step always reaches the whole order: 10 tiles in 4 steps show 3,
        // 5, 8 and 10.
        const std::size_t next = (order.size() * step + steps - 1) / steps;
        revealTiles(frame, finished, order, shown, next);
        shown = next;
        writer.frame(scaledRows(frame, palette, scale),
                     step == steps ? kReplayGifHoldCentiseconds : stepCentiseconds);
    }
    // Closing writes the end of the file, so it must happen before the bytes are returned.
    writer.finish();
    return out;
}
