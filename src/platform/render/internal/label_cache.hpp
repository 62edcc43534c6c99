#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/internal/blend_runs.hpp"
#include "platform/render/internal/coverage_stretch.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/surface_fill.hpp"
#include "platform/render/internal/text_layout.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

// Labels drawn whole from one small texture each instead of glyph by glyph. SDL's software
// renderer scales a tinted glyph through temporary surfaces, which made the numbers of a big
// picture cost most of a frame; a label pre-rendered at its size on the screen, in its colour,
// is one plain blended copy.
//
// A label is pre-rendered exactly as its glyphs would be drawn: each glyph scaled to the whole
// pixels SDL would cut its rectangle to, at the same place within the label, so the picture on
// the screen stays the same. Labels the last frame did not draw are dropped when the next one
// starts, so zooming keeps only the sizes in use. Drawn straight into the software renderer's
// surface, a label needs only its pixels and their runs; the texture is made for SDL's own drawing.
class LabelCache {
public:
    struct Baked {
        SDL_Texture* texture;  // null unless asked for
        SurfaceImage image;
        SDL_FRect target;  // whole pixels
    };

    // Bigger labels are drawn glyph by glyph: few of them fit on the screen anyway. A UI
    // paragraph on a large phone screen still fits.
    static constexpr int kLargestArea = 1024 * 512;
    // A label in lines taller than this, the largest screen's height, is not drawn at all: no
    // screen shows more than a part of one glyph of it, and its pixels soon run past an int.
    static constexpr float kLargestPixelSize = 16384;
    // A glyph reaching further from the screen's corner than this is not kept either, so the
    // label's whole pixels and their sums stay within an int.
    static constexpr float kFarthestPixel = 1 << 24;

    LabelCache(SDL_Renderer* renderer, const GlyphAtlas& atlas)
        : renderer_(renderer), atlas_(atlas) {}

    void startFrame();
    // The label made of these glyphs in this colour; none when it is too big to keep.
    std::optional<Baked> get(const PlacedGlyph* glyphs, std::size_t count, SDL_Color color,
                             bool withTexture = true);
    // Where the cache remembers what one owner got last. The owner keeps it between frames and
    // hands it back, so finding what it got is one read, not a look-up; kNoSlot to begin with.
    using Slot = std::uint32_t;
    static constexpr Slot kNoSlot = UINT32_MAX;

    // The label `owner` shows: `text` laid out for `request`, in this colour. When the owner asks
    // for what it got in the last frame (most frames of a picture move nothing), that comes back
    // without laying the text out or looking its glyphs up. When it is too big to keep, none,
    // and `glyphs` holds the text laid out; past kLargestPixelSize they are none too. `slot` is
    // the owner's, set to where it is remembered from now on. What comes back holds until the
    // next call.
    const Baked* getFor(const void* owner, Slot& slot, std::string_view text,
                        const TextRequest& request, SDL_Color color, bool withTexture,
                        TextLayouter& layouter, std::vector<PlacedGlyph>& glyphs);
    std::size_t size() const { return entries_.size(); }

private:
    struct Cut {
        SDL_Rect source;  // in the atlas
        SDL_Rect target;  // within the label
    };
    struct Entry {
        std::vector<Uint32> pixels;
        std::optional<BlendRuns> runs;  // of the pixels, for the copy into the surface
        SdlPtr<SDL_Texture> texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = UINT64_MAX;  // none yet
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    // What an owner got last: kept while the owner draws it every frame. The fixed-size fields
    // it is compared by come first (the text, compared after the owner, last), and one fits a
    // pair of cache lines, which the processor fetches together.
    struct alignas(128) Remembered {
        const void* owner = nullptr;  // none: a free slot
        Entry* entry = nullptr;
        std::uint64_t lastFrame = UINT64_MAX;  // none yet
        TextRequest request;
        SDL_Color color{};
        bool withTexture = false;
        SDL_FPoint at{};  // the label's upper-left corner, in whole pixels
        std::string text;
    };
    static_assert(sizeof(Remembered) == 128, "what a label remembers fills one pair of lines");
    // The label `entry` holds, placed at `at`.
    static Baked bakedOf(const Entry& entry, SDL_FPoint at);
    Slot takeSlot(const void* owner);
    std::optional<Baked> find(const PlacedGlyph* glyphs, std::size_t count, SDL_Color color,
                              bool withTexture, Entry*& found);
    // Marks an entry or a remembered label as used in this frame, counting it once.
    void use(std::uint64_t& lastFrame, std::size_t& used) const;
    void bake(Entry& entry, SDL_Color color);
    void makeTexture(Entry& entry);

    SDL_Renderer* renderer_;
    const GlyphAtlas& atlas_;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
    std::vector<Remembered> remembered_;
    std::vector<Slot> freeSlots_;
    Baked handedBack_{};  // what getFor last handed back
    std::uint64_t frame_ = 0;
    std::size_t entriesUsed_ = 0;
    std::size_t rememberedUsed_ = 0;
    std::string key_;
    std::vector<Cut> cuts_;
    // A glyph's coverage scaled to its place while a label is baked.
    std::vector<std::uint8_t> scaledCoverage_;
    CoverageStretch stretch_;
};

}  // namespace platform
