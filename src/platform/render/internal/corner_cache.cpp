/*
 * Keeps ready-made pixels of a disc's quarters, scaled, tinted and laid over a plain colour. get()
 * looks a quarter up by size, quarter and both colours, and on a miss make() builds it: scaled()
 * stretches the disc's texels, which readDisc() fetches from the texture once, findDistinct()
 * lists the different pixel values, and SDL blends just those. The scaled quarters live in the
 * same map as the tinted ones, under zero for both colours, so that many tints share one stretch.
 */
#include "platform/render/internal/corner_cache.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/internal/draw_color.hpp"
#include "platform/render/internal/drop_unused.hpp"
#include "platform/render/internal/texture_read_back.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

namespace {

// Which of the disc's four quarters a part of it is.
int quarterOf(const UvRect& uv) {
    // Numbers the quarters 0 upper-left, 1 upper-right, 2 lower-left and 3 lower-right: a part
    // starting at left 0.5 and top 0 is quarter 1. Only the starting corner is looked at, so `uv`
    // has to be one of the four quarters for the key to be right.
    return (uv.left > 0 ? 1 : 0) + (uv.top > 0 ? 2 : 0);
}

}  // namespace

const SurfaceImage* CornerCache::get(int width, int height, const UvRect& uv, SDL_Color color,
                                     SDL_Color below) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const int quarter = quarterOf(uv);
    // This reference is held while make() may add the scaled quarter under another key, so the
    // map's references have to survive an insertion.
    Entry& entry =
        entries_[{width, height, quarter, packedPixel(color, order_), packedPixel(below, order_)}];
    // A hit marks the tinted entry alone, not the scaled quarter it came from; make() goes through
    // scaled() again, which rebuilds the quarter if it is gone.
    entry.used = true;
    // Empty pixels mean not built yet. After a failure they stay empty, so the next call for this
    // key tries again.
    if (entry.pixels.empty() && !make(entry, width, height, uv, color, below)) {
        return nullptr;
    }
    return &entry.image;
}

bool CornerCache::make(Entry& entry, int width, int height, const UvRect& uv, SDL_Color color,
                       SDL_Color below) {
    // The scaled quarter blitted onto the plain colour: the pixels SDL draws there. Each pixel
    // of the blit depends on its own source pixel alone (the colour under it is the same
    // everywhere), so SDL blits each distinct one once.
    if (scaled(width, height, uv) == nullptr) {
        return false;
    }
    const int quarter = quarterOf(uv);
    // The key scaled() uses, so this is the entry it has just filled.
    Entry& scaledEntry = entries_[{width, height, quarter, 0, 0}];
    if (!scaledEntry.distinct && !findDistinct(scaledEntry)) {
        return false;
    }
    SDL_Surface* shades = scaledEntry.distinct.get();
    // One pixel for each distinct shade, all starting as the colour below at full alpha. The
    // surface made next uses this memory directly, so the blit's results land in `written`, which
    // has to outlive it.
    std::vector<std::uint32_t> written(static_cast<std::size_t>(shades->w),
                                       packedPixel({below.r, below.g, below.b, 255}, order_));
    SdlPtr<SDL_Surface> onto(SDL_CreateRGBSurfaceWithFormatFrom(
        written.data(), shades->w, 1, 32, shades->w * 4, sdlFormatOf(order_)));
    SDL_Rect all{0, 0, shades->w, 1};
    SDL_Rect into = all;
    // The shades are shared by every tint of this quarter, so both modulations are set anew before
    // each blit. SDL_LowerBlit does no clipping; both rectangles are exactly the one row of
    // shades.
    if (!onto || SDL_SetSurfaceColorMod(shades, color.r, color.g, color.b) != 0 ||
        SDL_SetSurfaceAlphaMod(shades, color.a) != 0 ||
        SDL_LowerBlit(shades, &all, onto.get(), &into) != 0) {
        return false;
    }
    entry.pixels.clear();
    entry.pixels.reserve(scaledEntry.placeOf.size());
    // Spreads the blended shades back over the quarter: each place is an index into `written`, in
    // row order.
    for (const std::uint32_t place : scaledEntry.placeOf) {
        entry.pixels.push_back(written[place]);
    }
    entry.image = {entry.pixels.data(), width, height};
    return true;
}

// Numbers the shades in the order they first appear. A row of clear, clear, half, solid, solid
// gives three shades and the places 0, 0, 1, 2, 2.
bool CornerCache::findDistinct(Entry& quarter) {
    const SDL_Surface& pixels = *quarter.scaled.pixels;
    std::vector<std::uint32_t> shades;
    std::unordered_map<std::uint32_t, std::uint32_t> placeOfShade;
    quarter.placeOf.resize(static_cast<std::size_t>(pixels.w) * static_cast<std::size_t>(pixels.h));
    auto place = quarter.placeOf.begin();
    // A quarter is mostly runs of its clear outside and solid inside: only where a row changes
    // shade is the shade looked up.
    std::uint32_t last = 0;
    std::uint32_t lastPlace = 0;
    // Without this flag a first pixel of value 0 would match the initial `last` and never be added
    // to the shades.
    bool seenAny = false;
    for (int y = 0; y < pixels.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(pixels.pixels) + y * pixels.pitch);
        for (int x = 0; x < pixels.w; ++x) {
            if (!seenAny || row[x] != last) {
                const auto [at, added] =
                    placeOfShade.try_emplace(row[x], static_cast<std::uint32_t>(shades.size()));
                if (added) {
                    shades.push_back(row[x]);
                }
                last = row[x];
                lastPlace = at->second;
                seenAny = true;
            }
            *place++ = lastPlace;
        }
    }
    SdlPtr<SDL_Surface> row(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(shades.size()), 1,
                                                           32, pixels.format->format));
    if (!row) {
        // `distinct` stays null, so the next make() looks for the shades again.
        quarter.placeOf.clear();
        return false;
    }
    std::copy(shades.begin(), shades.end(), static_cast<std::uint32_t*>(row->pixels));
    SDL_SetSurfaceBlendMode(row.get(), SDL_BLENDMODE_BLEND);
    quarter.distinct = std::move(row);
    return true;
}

bool CornerCache::readDisc() {
    int width = 0;
    int height = 0;
    if (SDL_QueryTexture(disc_, nullptr, nullptr, &width, &height) != 0) {
        return false;
    }
    // Copied unblended onto a target of the surface's format, and read back.
    SdlPtr<SDL_Texture> scratch(
        SDL_CreateTexture(renderer_, sdlFormatOf(order_), SDL_TEXTUREACCESS_TARGET, width, height));
    if (!scratch) {
        return false;
    }
    // The caller may be drawing into a texture of its own, so its target is put back after the
    // copy.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratch.get());
    // With blending on, the copy would mix the disc with the scratch texture's contents; the
    // disc's own colours and alpha are wanted.
    SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, disc_, nullptr, nullptr);
    SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    const std::vector<std::uint32_t> pixels =
        readTexturePixels(renderer_, scratch.get(), width, height, order_);
    SdlPtr<SDL_Surface> disc(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sdlFormatOf(otherOrder(order_))));
    if (pixels.empty() || !disc ||
        SDL_ConvertPixels(width, height, sdlFormatOf(order_), pixels.data(), width * 4,
                          sdlFormatOf(otherOrder(order_)), disc->pixels, disc->pitch) != 0) {
        return false;
    }
    // Stored only once every step has succeeded, so after a failure scaled() comes back here on
    // its next call.
    discPixels_ = std::move(disc);
    return true;
}

const CornerCache::Scaled* CornerCache::scaled(int width, int height, const UvRect& uv) {
    if (width <= 0 || height <= 0 || (!discPixels_ && !readDisc())) {
        return nullptr;
    }
    const int quarter = quarterOf(uv);
    Entry& entry = entries_[{width, height, quarter, 0, 0}];
    entry.used = true;
    // `pixels` is set last and marks the quarter as finished; a failed stretch leaves it null, to
    // be tried again.
    if (!entry.scaled.pixels) {
        // As SDL's software renderer copies the disc scaled, tinted and blended: the quarter's
        // texels stretched linearly into a surface of the disc's format, which its blit then
        // tints and blends.
        SdlPtr<SDL_Surface> made(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sdlFormatOf(otherOrder(order_))));
        SDL_Rect texels = wholeTexels(uv, discPixels_->w, discPixels_->h);
        if (!made || SDL_SoftStretchLinear(discPixels_.get(), &texels, made.get(), nullptr) != 0) {
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        // The parts are worked out before the move, which leaves `made` null.
        entry.scaled.parts = blitPartsOf(*made);
        entry.scaled.pixels = std::move(made);
    }
    return &entry.scaled;
}

void CornerCache::endFrame() {
    dropUnused(entries_);
}

}  // namespace platform
