/*
 * Composes a whole label into one block of pixels, so that drawing it is one copy. find() cuts the
 * glyphs to whole pixels, keys them by colour and position within the label, and bakes an entry
 * when that key is new. getFor() sits in front of it with a slot per owner that points straight at
 * the entry, skipping layout when nothing changed. Both levels stamp what they use with the frame
 * number, and startFrame(), called before a frame's requests, drops what the last frame left
 * unstamped.
 */
#include "platform/render/internal/label_cache.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/render/internal/draw_color.hpp"

namespace platform {

namespace {

// The whole pixels SDL's software renderer cuts a glyph's rectangle to: GeometryBatch hands it
// corners (x, y) and (x + w, y + h), and SDL truncates the corner and the size it takes from them.
SDL_Rect drawnPixels(const SDL_FRect& target) {
    // The size is taken from the rounded sum, not from w, since float spacing grows with distance:
    // at x 1048576 a width of 3.99 makes the right edge 1048580, so 4 pixels and not 3.
    const float right = target.x + target.w;
    const float bottom = target.y + target.h;
    return {static_cast<int>(target.x), static_cast<int>(target.y),
            static_cast<int>(right - target.x), static_cast<int>(bottom - target.y)};
}

// Whether every edge of the glyph lies within kFarthestPixel of the corner (none is NaN).
bool withinReach(const SDL_FRect& target) {
    constexpr float reach = LabelCache::kFarthestPixel;
    return std::fabs(target.x) <= reach && std::fabs(target.y) <= reach &&
           std::fabs(target.x + target.w) <= reach && std::fabs(target.y + target.h) <= reach;
}

void append(std::string& key, const void* bytes, std::size_t size) {
    key.append(static_cast<const char*>(bytes), size);
}

// A tinted glyph's pixel as SDL computes it: white ink times the colour.
Uint32 tint(Uint32 pixel, SDL_Color color) {
    // Division truncates: 128 times 200 over 255 gives 100. The channels sit at fixed shifts, so
    // the colour must already be in packing order, as bake() arranges.
    auto channel = [](Uint32 value, Uint8 by) { return (value & 0xFF) * by / 255; };
    return channel(pixel >> 24, color.a) << 24 | channel(pixel >> 16, color.r) << 16 |
           channel(pixel >> 8, color.g) << 8 | channel(pixel, color.b);
}

// tint() of white ink at each of its alpha levels: scaled white ink stays white, so a label's
// pixels are looked up here by their coverage instead of multiplied.
class WhiteTints {
public:
    explicit WhiteTints(SDL_Color color) {
        for (Uint32 alpha = 0; alpha < tints_.size(); ++alpha) {
            tints_[alpha] = tint(alpha << 24 | 0x00FFFFFF, color);
        }
    }
    Uint32 operator()(std::uint8_t alpha) const { return tints_[alpha]; }

private:
    std::array<Uint32, 256> tints_{};
};

// `top` over `below`, both with straight alpha: where glyph boxes overlap.
Uint32 over(Uint32 top, Uint32 below) {
    // Half-covered red 0x80FF0000 over opaque blue 0xFF0000FF gives alphas 128 and 127, 255
    // together, and so 0xFF80007F. Dividing by the summed alpha keeps the result straight; two
    // clear pixels return early, as there is no alpha to divide by.
    const Uint32 topAlpha = top >> 24;
    const Uint32 belowAlpha = (below >> 24) * (255 - topAlpha) / 255;
    const Uint32 alpha = topAlpha + belowAlpha;
    if (alpha == 0) {
        return 0;
    }
    Uint32 mixed = alpha << 24;
    for (const int shift : {16, 8, 0}) {
        const Uint32 value =
            (((top >> shift) & 0xFF) * topAlpha + ((below >> shift) & 0xFF) * belowAlpha) / alpha;
        mixed |= value << shift;
    }
    return mixed;
}

bool sameRequest(const TextRequest& a, const TextRequest& b) {
    return a.face == b.face && a.pixelSize == b.pixelSize && a.box.x == b.box.x &&
           a.box.y == b.box.y && a.box.w == b.box.w && a.box.h == b.box.h &&
           a.alignment == b.alignment && a.wrap == b.wrap && a.centreInk == b.centreInk;
}

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void LabelCache::use(std::uint64_t& lastFrame, std::size_t& used) const {
    // The stamp makes a second use in the same frame count nothing, so startFrame() can compare
    // the counts with the container sizes.
    if (lastFrame != frame_) {
        lastFrame = frame_;
        ++used;
    }
}

void LabelCache::startFrame() {
    // What an owner remembers outlives no entry: both go when the last frame did not use them.
    // A frame that used them all, as a still picture's does, leaves nothing to look for.
    if (entriesUsed_ < entries_.size()) {
        // A remembered slot used last frame stamped its entry as well, so no slot that survives
        // points at an entry erased here.
        std::erase_if(entries_,
                      [this](const auto& item) { return item.second.lastFrame < frame_; });
    }
    if (rememberedUsed_ == 0) {
        remembered_.clear();
        freeSlots_.clear();
    } else if (rememberedUsed_ < remembered_.size() - freeSlots_.size()) {
        // The sweep runs when fewer slots were used than are occupied. Slots are freed in place,
        // not erased, because owners hold their indices.
        for (Slot slot = 0; slot < remembered_.size(); ++slot) {
            Remembered& kept = remembered_[slot];
            if (kept.owner != nullptr && kept.lastFrame < frame_) {
                kept.owner = nullptr;
                kept.entry = nullptr;
                freeSlots_.push_back(slot);
            }
        }
    }
    entriesUsed_ = 0;
    rememberedUsed_ = 0;
    ++frame_;
}

LabelCache::Slot LabelCache::takeSlot(const void* owner) {
    Slot slot = static_cast<Slot>(remembered_.size());
    if (freeSlots_.empty()) {
        remembered_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    remembered_[slot].owner = owner;
    // A slot freed and taken again within one frame still carries that frame's stamp; clearing it
    // lets use() count the new owner.
    remembered_[slot].lastFrame = UINT64_MAX;
    return slot;
}

std::optional<LabelCache::Baked> LabelCache::get(const PlacedGlyph* glyphs, std::size_t count,
                                                 SDL_Color color, bool withTexture) {
    Entry* found = nullptr;
    return find(glyphs, count, color, withTexture, found);
}

const LabelCache::Baked* LabelCache::getFor(const void* owner, Slot& slot, std::string_view text,
                                            const TextRequest& request, SDL_Color color,
                                            bool withTexture, TextLayouter& layouter,
                                            std::vector<PlacedGlyph>& glyphs) {
    // A slot handed back by another owner, or freed since, is not this owner's any more.
    const bool known = slot < remembered_.size() && remembered_[slot].owner == owner;
    if (known) {
        Remembered& last = remembered_[slot];
        if (last.text == text && sameRequest(last.request, request) &&
            sameColor(last.color, color) && last.withTexture == withTexture) {
            use(last.lastFrame, rememberedUsed_);
            // The entry is stamped too, though it is reached without find(); otherwise
            // startFrame() could erase it while this slot still points at it.
            use(last.entry->lastFrame, entriesUsed_);
            handedBack_ = bakedOf(*last.entry, last.at);
            return &handedBack_;
        }
    }
    glyphs.clear();
    // Past the limit glyphs stays empty, and find() answers an empty label with none.
    if (request.pixelSize <= kLargestPixelSize) {
        layouter.layOut(text, request, glyphs);
    }
    Entry* entry = nullptr;
    const std::optional<Baked> baked =
        find(glyphs.data(), glyphs.size(), color, withTexture, entry);
    if (!baked) {
        if (known) {
            Remembered& last = remembered_[slot];
            // The slot may have been counted earlier in this frame; it leaves the count as it
            // joins the free list, so the count stays comparable with the occupied slots.
            rememberedUsed_ -= last.lastFrame == frame_ ? 1 : 0;
            last.owner = nullptr;
            last.entry = nullptr;
            freeSlots_.push_back(slot);
        }
        slot = kNoSlot;
        return nullptr;
    }
    if (!known) {
        slot = takeSlot(owner);
    }
    // Taken after takeSlot(), which may grow the vector and move its elements.
    Remembered& kept = remembered_[slot];
    kept.text.assign(text);
    kept.request = request;
    kept.color = color;
    kept.withTexture = withTexture;
    kept.entry = entry;
    kept.at = {baked->target.x, baked->target.y};
    use(kept.lastFrame, rememberedUsed_);
    handedBack_ = *baked;
    return &handedBack_;
}

std::optional<LabelCache::Baked> LabelCache::find(const PlacedGlyph* glyphs, std::size_t count,
                                                  SDL_Color color, bool withTexture,
                                                  Entry*& entryFound) {
    cuts_.clear();
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    for (std::size_t i = 0; i < count; ++i) {
        // One glyph out of reach rejects the whole label. The test comes before drawnPixels(),
        // whose casts to int need values in range.
        if (!withinReach(glyphs[i].target)) {
            return std::nullopt;
        }
        const SDL_Rect target = drawnPixels(glyphs[i].target);
        if (target.w <= 0 || target.h <= 0) {
            continue;
        }
        cuts_.push_back({glyphs[i].source, target});
        left = std::min(left, target.x);
        top = std::min(top, target.y);
        right = std::max(right, target.x + target.w);
        bottom = std::max(bottom, target.y + target.h);
    }
    // The empty test comes first because the bounds then still hold INT_MAX and INT_MIN, and their
    // difference would overflow. The product is taken in 64 bits, as a side can reach 2^25.
    if (cuts_.empty() || static_cast<std::int64_t>(right - left) * (bottom - top) > kLargestArea) {
        return std::nullopt;
    }
    // Positions go into the key relative to the label's corner, so a label that moves by whole
    // pixels finds its entry again: a glyph at 105 in a label starting at 100 is stored as 5. A
    // cut is eight ints without padding, so equal cuts have equal bytes.
    key_.clear();
    append(key_, &color, sizeof color);
    for (Cut& cut : cuts_) {
        cut.target.x -= left;
        cut.target.y -= top;
        append(key_, &cut, sizeof cut);
    }
    auto found = entries_.find(std::string_view(key_));
    if (found == entries_.end()) {
        Entry made;
        made.width = right - left;
        made.height = bottom - top;
        // bake() reads the cuts just moved to label coordinates. It runs before the insertion, so
        // an exception leaves no half-made entry.
        bake(made, color);
        found = entries_.emplace(key_, std::move(made)).first;
    }
    Entry& entry = found->second;
    entryFound = &entry;
    use(entry.lastFrame, entriesUsed_);
    if (withTexture && !entry.texture) {
        makeTexture(entry);
    }
    return bakedOf(entry, {static_cast<float>(left), static_cast<float>(top)});
}

LabelCache::Baked LabelCache::bakedOf(const Entry& entry, SDL_FPoint at) {
    return {entry.texture.get(),
            {entry.pixels.data(), entry.width, entry.height, entry.runs ? &*entry.runs : nullptr},
            {at.x, at.y, static_cast<float>(entry.width), static_cast<float>(entry.height)}};
}

void LabelCache::bake(Entry& entry, SDL_Color color) {
    const int width = entry.width;
    std::vector<Uint32>& pixels = entry.pixels;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(entry.height), 0);
    const WhiteTints tinted(inPackingOrder(color, atlas_.pixelOrder()));
    for (Cut& cut : cuts_) {
        // The same linear scaling SDL applies when it draws the glyph itself.
        scaledCoverage_.resize(static_cast<std::size_t>(cut.target.w) *
                               static_cast<std::size_t>(cut.target.h));
        stretch_(atlas_.coverage() + static_cast<std::size_t>(cut.source.y) * GlyphAtlas::kSide +
                     static_cast<std::size_t>(cut.source.x),
                 GlyphAtlas::kSide, cut.source.w, cut.source.h, scaledCoverage_.data(),
                 cut.target.w, cut.target.h);
        const std::uint8_t* scaled = scaledCoverage_.data();
        for (int y = 0; y < cut.target.h; ++y) {
            Uint32* into =
                pixels.data() + static_cast<std::size_t>(cut.target.y + y) * width + cut.target.x;
            for (int x = 0; x < cut.target.w; ++x) {
                const Uint32 pixel = tinted(*scaled++);
                // A pixel that no earlier glyph has inked takes the new one as it is, so the
                // division in over() is left to overlaps.
                into[x] = into[x] >> 24 == 0 ? pixel : over(pixel, into[x]);
            }
        }
    }
    const SurfaceImage image{pixels.data(), width, entry.height};
    if (BlendRuns::pay(image)) {
        entry.runs.emplace(image);
    }
}

void LabelCache::makeTexture(Entry& entry) {
    entry.texture.reset(SDL_CreateTexture(renderer_, sdlFormatOf(atlas_.pixelOrder()),
                                          SDL_TEXTUREACCESS_STATIC, entry.width, entry.height));
    if (!entry.texture) {
        // The entry stays in the cache without a texture, so a later request tries again.
        throw std::runtime_error(std::string("cannot make a label texture: ") + SDL_GetError());
    }
    SDL_UpdateTexture(entry.texture.get(), nullptr, entry.pixels.data(), entry.width * 4);
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
}

}  // namespace platform
