#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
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

// Draws the world through a camera: its background over the camera's part of the screen, then
// every sprite renderer and 3D text label in view, farther ones (greater z) first, equal z by
// sorting order, then sprites before labels, each in the engine's object order. Items out of
// view are skipped; labels are drawn whole from the label cache. It records them into the world
// pass's draw list, with the pixels of its copies for a rasteriser that writes them itself. The
// lists are kept between
// frames, so a steady scene allocates nothing per item, and only the drawables near the camera's
// view are looked at (WorldDrawables).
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
        SurfaceImage image;  // the pixels to copy, when kept; none for a fill
    };
    // Labels come after sprites of the same depth and sorting order.
    static constexpr std::uint32_t kLabelBit = 1u << 31;
    static constexpr std::size_t kMostLayersCounted = 64;
    struct Item {
        float z;
        int order;
        std::uint32_t sequence;  // the order met in, with kLabelBit for labels
        SDL_Texture* texture;
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
    };
    struct Layer {
        float z;
        int order;
        std::uint32_t kind;
        std::uint32_t count;
        std::uint32_t next;
    };
    void reserve(std::size_t drawables, DrawList& into);
    void addItem(float z, int order, bool label, SDL_Texture* texture, std::uint32_t firstQuad);
    void sortItems();
    void put(SDL_Texture* texture, const SDL_FRect& target, const Quad& quad);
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
    std::vector<Quad> quads_;
    std::vector<Item> items_;
    std::vector<Item> sorted_;
    std::vector<Layer> layers_;
    std::vector<std::uint8_t> layerOfItem_;
    std::vector<std::uint8_t> layerOrder_;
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
