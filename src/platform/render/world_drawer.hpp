#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/geometry_batch.hpp"
#include "platform/render/glyph_atlas.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/render/texture_cache.hpp"

namespace platform {

class Camera;
class Engine;

// Draws the world through a camera: every sprite renderer and 3D text label in view, farther
// ones (greater z) first, equal z by sorting order, then in the engine's object order. Items
// out of view are skipped; the lists are kept between frames, so a steady scene allocates
// nothing per item.
class WorldDrawer {
public:
    WorldDrawer(TextureCache& textures, GlyphAtlas& atlas, GeometryBatch& batch);

    void draw(const Engine& engine, const Camera& camera);

    // Sprites and glyphs drawn by the last draw().
    std::size_t lastQuadCount() const { return quads_.size(); }

private:
    struct Quad {
        SDL_FRect target;
        UvRect source;
        SDL_Color color;
        bool opaque;
    };
    struct Item {
        float z;
        int order;
        std::uint32_t sequence;
        SDL_Texture* texture;
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
    };
    void addItem(float z, int order, SDL_Texture* texture, std::uint32_t firstQuad);

    TextureCache& textures_;
    GlyphAtlas& atlas_;
    GeometryBatch& batch_;
    TextLayouter layouter_;
    std::array<float, kFontFaceCount> heightRatios_{};
    std::vector<Quad> quads_;
    std::vector<Item> items_;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace platform
