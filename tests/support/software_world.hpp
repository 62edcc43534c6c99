#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/geometry_batch.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/label_cache.hpp"
#include "platform/render/internal/sdl_rasteriser.hpp"
#include "platform/render/internal/surface_rasteriser.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/render/internal/world_drawer.hpp"
#include "platform/render/sdl_ptr.hpp"

// An ARGB surface with SDL's software renderer over it and the world drawer with everything it
// draws through: its caches and both rasterisers, SDL's own drawing and the engine's writes
// straight into the surface.
struct SoftwareWorld {
    SoftwareWorld(int width, int height, const std::filesystem::path& fonts)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          textures(renderer.get(), platform::PixelOrder::Argb),
          atlas(renderer.get(), fonts, platform::PixelOrder::Argb),
          labels(renderer.get(), atlas),
          batch(renderer.get()),
          bySdl(renderer.get(), batch),
          bySurface(renderer.get(), surface.get(), batch),
          world(textures, atlas, labels) {
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    }
    std::uint32_t pixel(int x, int y) const {
        std::uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4,
                    4);
        return value;
    }

    platform::SdlPtr<SDL_Surface> surface;
    platform::SdlPtr<SDL_Renderer> renderer;
    platform::TextureCache textures;
    platform::GlyphAtlas atlas;
    platform::LabelCache labels;
    platform::GeometryBatch batch;
    platform::SdlRasteriser bySdl;
    platform::SurfaceRasteriser bySurface;
    platform::WorldDrawer world;
    platform::DrawList list;
};

// The first pixel where two drawings of one size differ, or "" when none does.
inline std::string firstDifference(const SoftwareWorld& a, const SoftwareWorld& b) {
    for (int y = 0; y < a.surface->h; ++y) {
        for (int x = 0; x < a.surface->w; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(a.pixel(x, y)) + " against " + std::to_string(b.pixel(x, y));
            }
        }
    }
    return "";
}
