#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/internal/cover_pass.hpp"
#include "platform/render/internal/geometry_batch.hpp"
#include "platform/render/internal/rasteriser.hpp"
#include "platform/render/internal/surface_bands.hpp"
#include "platform/render/internal/surface_fill.hpp"

namespace platform {

// A draw list written straight into the surface SDL's software renderer draws on (see
// surface_fill): plain fills and copies that come with their pixels are written by the engine,
// anything else (a copy of a texture alone, triangles) is handed to SDL through the batch, in
// the list's order; a blit goes to SDL's own blit. Opaque fills first leave out what later drawing
// covers (CoverPass); a list the engine can write whole, under one clip, is then written band by
// band (SurfaceBands).
class SurfaceRasteriser final : public Rasteriser {
public:
    SurfaceRasteriser(SDL_Renderer* renderer, SDL_Surface* surface, GeometryBatch& batch)
        : renderer_(renderer), surface_(surface), batch_(batch) {}

    bool writesPixels() const override { return true; }
    void draw(const DrawList& list, TargetRows needed) override;

private:
    static bool written(const DrawCommand& command);
    static bool inBands(const std::vector<DrawCommand>& commands);
    // The commands are the list's, or the cover pass's cut of them.
    void drawInOrder(const DrawList& list, const std::vector<DrawCommand>& commands);
    // The surface as the renderer may draw on it now, after what SDL was handed so far.
    const SurfaceTarget& target();
    void setClip(const std::optional<SDL_Rect>& area);
    static void blit(const SurfaceTarget& into, const DrawCommand& command);
    void endFills();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    GeometryBatch& batch_;
    SurfaceTarget target_;
    bool targetTaken_ = false;
    CoverPass covers_;
    SurfaceBands bands_;
    // Fills of one colour in a row, written in one go.
    std::vector<SDL_FRect> fills_;
    SDL_Color fillColor_{};
};

}  // namespace platform
