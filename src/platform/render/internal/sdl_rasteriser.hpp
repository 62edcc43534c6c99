#pragma once

#include <SDL.h>

#include "platform/render/internal/geometry_batch.hpp"
#include "platform/render/internal/rasteriser.hpp"

namespace platform {

// A fill, copy or triangles of `list` handed to SDL through the batch.
void drawBySdl(GeometryBatch& batch, const DrawList& list, const DrawCommand& command);

// A draw list drawn by SDL's renderer (through the batch), as a window always draws.
class SdlRasteriser final : public Rasteriser {
public:
    SdlRasteriser(SDL_Renderer* renderer, GeometryBatch& batch)
        : renderer_(renderer), batch_(batch) {}

    bool writesPixels() const override { return false; }
    void draw(const DrawList& list, TargetRows needed) override;

private:
    SDL_Renderer* renderer_;
    GeometryBatch& batch_;
};

}  // namespace platform
