#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/label_cache.hpp"
#include "platform/render/internal/text_layout.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/render/internal/world_drawables.hpp"

namespace platform {

class Camera;
class Engine;
class Sprite;

// Draws the world through a camera: its background over the camera's part of the screen, then
// every sprite renderer and 3D text label in view, farther ones (greater z) first, equal z by
// sorting order, then sprites before labels, each in the engine's object order. Items out of
// view are skipped; labels are drawn whole from the label cache. It records them into the world
// pass's draw list, with the pixels of its copies for a rasteriser that writes them itself.
// What it records goes straight into its layer (depth, sorting order, sprite or label), so the
// layers are put in order, not the items; the lists are kept between frames, so a steady scene
// allocates nothing per item, and only the drawables near the camera's view are looked at
// (WorldDrawables).
class WorldDrawer {
public:
    WorldDrawer(TextureCache& textures, GlyphAtlas& atlas, LabelCache& labels);

    // Records the world as the camera sees it into `into`, with the pixels of what it copies
    // when `withPixels` (the frame's rasteriser writes them).
    void draw(const Engine& engine, const Camera& camera, DrawList& into, bool withPixels);

private:
    struct Quad {
        SDL_FRect target;
        UvRect source;
        SDL_Color color;
        bool opaque;
        SDL_Texture* texture;  // none for a fill, or a copy of kept pixels alone
        SurfaceImage image;    // the pixels to copy, when kept; none for a fill
    };
    // What the drawer needs of one sprite, worked out once a frame however many draw it.
    struct SpriteLook {
        const Sprite* sprite;
        Vec2 size;  // in world units, before the object's scale
        Vec2 pivot;
        UvRect uv;
        const TextureCache::Uploaded* uploaded;  // once one of its drawables shows
    };
    // Up to this many layers are looked for one by one; more go through a map.
    static constexpr std::size_t kMostLayersSearched = 16;
    // A depth (its bits, both zeros as one), a sorting order, and sprites or labels.
    struct LayerKey {
        std::uint32_t zBits;
        int order;
        bool labels;
        bool operator==(const LayerKey&) const = default;
    };
    struct LayerKeyHash {
        std::size_t operator()(const LayerKey& key) const;
    };
    // What is drawn in one layer, in the order met.
    struct Layer {
        LayerKey key;
        std::vector<Quad> quads;
    };
    static LayerKey keyOf(float z, int order, bool labels);
    static bool drawnBefore(const LayerKey& a, const LayerKey& b);
    std::vector<Quad>& layerFor(float z, int order, bool labels);
    std::vector<Quad>& newLayer(const LayerKey& key);
    SpriteLook& lookOf(const Sprite& sprite);
    SpriteLook& newLook(const Sprite& sprite);
    void put(const Quad& quad);
    // Fills that come one after another without overlapping (a picture's tiles, column by
    // column) write the same pixels in any order, so neighbours of one colour along a row are
    // joined into one fill: a row of tiles is one span of pixels a row, not one per tile.
    void fill(const SDL_FRect& target, SDL_Color color);
    void endFills();

    TextureCache& textures_;
    GlyphAtlas& atlas_;
    LabelCache& labels_;
    DrawList* list_ = nullptr;
    WorldDrawables drawables_;
    TextLayouter layouter_;
    std::array<float, kFontFaceCount> heightRatios_{};
    // Kept between frames with their lists, so a steady scene allocates nothing; the first
    // usedLayers_ are this frame's.
    std::vector<Layer> layers_;
    std::size_t usedLayers_ = 0;
    std::unordered_map<LayerKey, std::uint32_t, LayerKeyHash> layerIndex_;
    std::vector<std::uint32_t> layerOrder_;
    std::array<SpriteLook, 4> looks_{};
    std::size_t nextLook_ = 0;
    // Each drawable's place in the label cache, by its index in the drawables' list.
    std::vector<LabelCache::Slot> labelSlots_;
    std::uint64_t slotsListing_ = 0;
    std::vector<PlacedGlyph> glyphs_;
    // The fills being joined lie in columns side by side, each column's fills one after
    // another along it (so none overlaps another). Each is a strip: the row joined so far,
    // kept while the next column may carry it on.
    struct Strip {
        SDL_FRect target;
        SDL_Color color;
    };
    struct Edges {
        float left, top, right, bottom;
    };
    void endStrips(const std::vector<Strip>& strips, std::size_t from);
    bool filling_ = false;
    Edges column_{};             // the pixels the current column's fills lie in
    Edges across_{};             // the columns' sides (left and right)
    std::vector<Strip> strips_;  // the last column's, from nextStrip_ on not yet carried on
    std::size_t nextStrip_ = 0;
    std::vector<Strip> columnStrips_;  // the current column's
};

}  // namespace platform
