/*
 * Sorts the commands into horizontal bands with a counting sort, then draws band by band. One pass
 * places each command and counts the bands it reaches, a second lists command indices per band,
 * and the last draws each list on a target narrowed to that band's rows. The member vectors are
 * scratch, rebuilt by each call.
 */
#include "platform/render/internal/surface_bands.hpp"

#include <algorithm>

namespace platform {

void SurfaceBands::draw(const SurfaceTarget& into, const std::vector<DrawCommand>& commands) {
    const SDL_Rect& area = into.area;
    // Rounded up, so 70 rows make 3 bands, the last of 6 rows.
    const int bandCount = area.h > 0 ? (area.h + kRows - 1) / kRows : 0;
    bandStarts_.assign(static_cast<std::size_t>(bandCount) + 1, 0);
    placed_.resize(commands.size());
    // The bands each rectangle reaches, from the rows it would be placed on; a rectangle that
    // comes out empty reaches none.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        Placed& placed = placed_[i];
        // Commands of other kinds keep this empty range, reach no band, and so never have their
        // pixels read.
        int top = 0;
        int bottom = 0;
        if (command.kind == DrawCommand::Kind::Fill) {
            placed.pixels = placedFill(into, command.target);
            top = placed.pixels.y;
            bottom = placed.pixels.h > 0 ? top + placed.pixels.h : top;
        } else if (command.kind == DrawCommand::Kind::Copy && command.image.pixels != nullptr) {
            placed.pixels = wholeTexels(command.source, command.image.width, command.image.height);
            top = static_cast<int>(command.target.y) + into.corner.y;
            bottom = top + static_cast<int>(command.target.h);
        }
        const int first = std::max(top, area.y) - area.y;
        const int end = std::min(bottom, area.y + area.h) - area.y;
        placed.firstBand = first < end ? first / kRows : 0;
        // The end is exclusive: rows 30 up to 65 reach bands 0 to 2, so endBand is 64 / 32 + 1 =
        // 3.
        placed.endBand = first < end ? (end - 1) / kRows + 1 : 0;
        for (int band = placed.firstBand; band < placed.endBand; ++band) {
            // Counted one slot up, so the running sum gives starts: counts 2, 1, 3 become 0, 2, 3,
            // 6.
            ++bandStarts_[static_cast<std::size_t>(band) + 1];
        }
    }
    for (std::size_t band = 1; band < bandStarts_.size(); ++band) {
        bandStarts_[band] += bandStarts_[band - 1];
    }
    inBands_.resize(bandStarts_.back());
    // Going through the commands in order keeps each band's list in drawing order.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        for (int band = placed_[i].firstBand; band < placed_[i].endBand; ++band) {
            inBands_[bandStarts_[static_cast<std::size_t>(band)]++] = static_cast<std::uint32_t>(i);
        }
    }
    // Filling moved each band's start on to the next band's; shifting them back restores them.
    std::uint32_t start = 0;
    for (std::size_t band = 0; band + 1 < bandStarts_.size(); ++band) {
        std::swap(start, bandStarts_[band]);
    }
    // Only the rows narrow; the area stays whole because scaled copies take their sampling steps
    // from it.
    SurfaceTarget rows = into;
    const int firstBand = std::max(into.firstRow - area.y, 0) / kRows;
    for (int band = firstBand; band < bandCount && area.y + band * kRows < into.endRow; ++band) {
        rows.firstRow = std::max(area.y + band * kRows, into.firstRow);
        rows.endRow = std::min(area.y + (band + 1) * kRows, into.endRow);
        const auto begin = bandStarts_[static_cast<std::size_t>(band)];
        const auto end = bandStarts_[static_cast<std::size_t>(band) + 1];
        for (std::uint32_t at = begin; at < end; ++at) {
            const DrawCommand& command = commands[inBands_[at]];
            const SDL_Rect& pixels = placed_[inBands_[at]].pixels;
            if (command.kind == DrawCommand::Kind::Copy) {
                copyImage(rows, command.image, pixels, command.target, command.color,
                          command.blend);
            } else {
                fillPlaced(rows, pixels, command.color, command.blend);
            }
        }
    }
}

}  // namespace platform
