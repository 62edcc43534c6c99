#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/internal/alpha_parts.hpp"
#include "platform/render/internal/surface_fill.hpp"

namespace platform {

// A part of a texture in 0..1 coordinates, (0, 0) its upper-left corner.
struct UvRect {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// The whole texels SDL takes from a texture of this size for `source`: it truncates the corner
// and the size it works out from the corners.
SDL_Rect wholeTexels(const UvRect& source, int width, int height);

// One thing to draw, in SDL's pixels (origin upper-left).
struct DrawCommand {
    enum class Kind : std::uint8_t {
        Fill,       // a plain rectangle of `color`
        Copy,       // `source` of `texture` (or of `image`, its pixels) onto `target`, tinted
        Triangles,  // `count` vertices of the list from `first`, textured by `texture`
        Clip,       // the list's clip `first` holds from here on
        Blit,       // `surface` tinted and blended onto `target` by SDL's blit, or by SDL's
                    // renderer `source` of `texture` scaled as SDL scaled it into `surface`
    };
    SDL_FRect target{};
    UvRect source;
    SurfaceImage image;  // a copy's pixels, where kept: none for SDL's own texture alone
    SDL_Texture* texture = nullptr;
    SDL_Color color{};
    Kind kind = Kind::Fill;
    bool blend = false;  // blended over what is there
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    SDL_Surface* surface = nullptr;    // a blit's pixels, the size of `target`
    const BlitParts* parts = nullptr;  // the blit's pixels cut by what it writes, where known
};

// What a pass of the frame asks to be drawn, in order: the drawers record into it and the
// frame's rasteriser writes it (rasteriser.hpp), so what is drawn is worked out in one place and
// how its pixels are written in another. Its lists keep their capacity, so a steady frame
// allocates nothing.
class DrawList {
public:
    void clear();
    void reserve(std::size_t commands) { commands_.reserve(commands); }

    // Blended unless its colour is opaque.
    void fill(const SDL_FRect& target, SDL_Color color) {
        commands_.push_back(
            {target, {}, {}, nullptr, color, DrawCommand::Kind::Fill, color.a != 255, 0, 0});
    }
    // `opaque`: the texture has no transparent pixels, so with an opaque tint it needs no
    // blending. With neither a texture nor pixels it is a plain rectangle of the tint.
    void copy(SDL_Texture* texture, const SDL_FRect& target, const UvRect& source, SDL_Color color,
              bool opaque, const SurfaceImage& image = {}) {
        if (texture == nullptr && image.pixels == nullptr) {
            fill(target, color);
            return;
        }
        commands_.push_back({target, source, image, texture, color, DrawCommand::Kind::Copy,
                             !(opaque && color.a == 255), 0, 0});
    }
    // `pixels`, made by scaling `source` of `texture` to the size of `target` (whole pixels),
    // tinted and blended by SDL's blit where the rasteriser writes pixels (`parts`, the pixels'
    // cut, lets it fill their opaque white under an opaque tint), and otherwise that part of the
    // texture drawn by SDL's renderer.
    void blit(SDL_Surface* pixels, SDL_Texture* texture, const SDL_FRect& target,
              const UvRect& source, SDL_Color color, const BlitParts* parts = nullptr);
    // None recorded for no vertices.
    void triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    // From here on, only `area` (none: the whole target) is drawn.
    void clip(const std::optional<SDL_Rect>& area);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const SDL_Vertex* vertices(const DrawCommand& triangles) const {
        return vertices_.data() + triangles.first;
    }
    const std::optional<SDL_Rect>& clipOf(const DrawCommand& clip) const {
        return clips_[clip.first];
    }

private:
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<std::optional<SDL_Rect>> clips_;
};

}  // namespace platform
