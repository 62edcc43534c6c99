/*
 * Sorts the queued draws into horizontal bands by counting, then writes the surface band by band.
 * One pass finds the bands each draw reaches and counts them, running sums turn the counts into
 * starts in one shared list, and a second pass fills that list with draw indices in the order they
 * were added. The queue is empty afterwards.
 */
#include "platform/render/surface_bands.hpp"

#include <algorithm>

namespace platform {

void SurfaceBands::draw(const SurfaceTarget& into) {
    const SDL_Rect& area = into.area;
    // Rounded up: 100 rows make (100 + 31) / 32 = 4 bands, the last one short.
    const int bandCount = area.h > 0 ? (area.h + kRows - 1) / kRows : 0;
    bandStarts_.assign(static_cast<std::size_t>(bandCount) + 1, 0);
    firstBand_.resize(draws_.size());
    endBand_.resize(draws_.size());
    // The bands each rectangle reaches, from the rows it would be placed on; a rectangle that
    // comes out empty reaches none.
    for (std::size_t i = 0; i < draws_.size(); ++i) {
        Draw& draw = draws_[i];
        int top = 0;
        int bottom = 0;
        if (draw.image.pixels == nullptr) {
            draw.placed = placedFill(into, draw.target);
            top = draw.placed.y;
            bottom = draw.placed.h > 0 ? top + draw.placed.h : top;
        } else {
            top = static_cast<int>(draw.target.y) + into.corner.y;
            bottom = top + static_cast<int>(draw.target.h);
        }
        const int first = std::max(top, area.y) - area.y;
        const int end = std::min(bottom, area.y + area.h) - area.y;
        // Rows 30 up to 70 give first 0 and end 69 / 32 + 1 = 3, so bands 0, 1 and 2.
        firstBand_[i] = first < end ? first / kRows : 0;
        endBand_[i] = first < end ? (end - 1) / kRows + 1 : 0;
        for (int band = firstBand_[i]; band < endBand_[i]; ++band) {
            ++bandStarts_[static_cast<std::size_t>(band) + 1];
        }
    }
    // Counts sit one slot late, so the sums come out as starts: 2, 0 and 3 draws, held as 0, 2, 0,
    // 3, become 0, 2, 2, 5.
    for (std::size_t band = 1; band < bandStarts_.size(); ++band) {
        bandStarts_[band] += bandStarts_[band - 1];
    }
    inBands_.resize(bandStarts_.back());
    for (std::size_t i = 0; i < draws_.size(); ++i) {
        for (int band = firstBand_[i]; band < endBand_[i]; ++band) {
            inBands_[bandStarts_[static_cast<std::size_t>(band)]++] = static_cast<std::uint32_t>(i);
        }
    }
    // Filling moved each band's start on to the next band's; shifting them back restores them.
    std::uint32_t start = 0;
    // In that example filling leaves 2, 2, 5, 5, and the swaps give 0, 2, 2, 5 back.
    for (std::size_t band = 0; band + 1 < bandStarts_.size(); ++band) {
        std::swap(start, bandStarts_[band]);
    }
    SurfaceTarget rows = into;
    for (int band = 0; band < bandCount; ++band) {
        rows.firstRow = area.y + band * kRows;
        rows.endRow = rows.firstRow + kRows;
        const auto begin = bandStarts_[static_cast<std::size_t>(band)];
        const auto end = bandStarts_[static_cast<std::size_t>(band) + 1];
        for (std::uint32_t at = begin; at < end; ++at) {
            const Draw& draw = draws_[inBands_[at]];
            if (draw.image.pixels != nullptr) {
                copyImage(rows, draw.image, draw.texels, draw.target, draw.color, draw.blend);
            } else {
                fillPlaced(rows, draw.placed, draw.color, draw.blend);
            }
        }
    }
    draws_.clear();
}

}  // namespace platform
