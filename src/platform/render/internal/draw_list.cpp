/*
 * Appends drawing requests to one ordered command list. Vertices and clip areas go to side lists,
 * and a command keeps the index of its first entry there, which stays good when a list grows and
 * moves. clear() empties the three together, since those indices mean nothing without their
 * entries.
 */
#include "platform/render/internal/draw_list.hpp"

namespace platform {

SDL_Rect wholeTexels(const UvRect& source, int width, int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    SDL_Rect texels{static_cast<int>(source.left * w), static_cast<int>(source.top * h), 0, 0};
    // The truncated corner is subtracted, so the fraction cut from it counts towards the size:
    // left 0.25 and right 0.75 of width 10 give x = 2 and w = 7.5 - 2 = 5.5, cut to 5.
    texels.w = static_cast<int>(source.right * w - static_cast<float>(texels.x));
    texels.h = static_cast<int>(source.bottom * h - static_cast<float>(texels.y));
    return texels;
}

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    clips_.clear();
}

void DrawList::blit(SDL_Surface* pixels, SDL_Texture* texture, const SDL_FRect& target,
                    const UvRect& source, SDL_Color color, const BlitParts* parts) {
    commands_.push_back(
        {target, source, {}, texture, color, DrawCommand::Kind::Blit, true, 0, 0, pixels, parts});
}

void DrawList::triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
    if (count <= 0) {
        return;  // a ring filled to nothing: no draw for the rasteriser to hand on
    }
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    commands_.push_back({{},
                         {},
                         {},
                         texture,
                         {},
                         DrawCommand::Kind::Triangles,
                         true,
                         first,
                         static_cast<std::uint32_t>(count)});
}

void DrawList::clip(const std::optional<SDL_Rect>& area) {
    const auto first = static_cast<std::uint32_t>(clips_.size());
    // No area is recorded too, as it lifts an earlier clip.
    clips_.push_back(area);
    commands_.push_back({{}, {}, {}, nullptr, {}, DrawCommand::Kind::Clip, false, first, 0});
}

}  // namespace platform
