#include "platform/render/internal/world_drawer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/render/internal/draw_color.hpp"
#include "platform/render/internal/whole_pixel.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"

namespace platform {

WorldDrawer::WorldDrawer(TextureCache& textures, GlyphAtlas& atlas, LabelCache& labels)
    : textures_(textures), atlas_(atlas), labels_(labels), layouter_(atlas) {
    for (int face = 0; face < kFontFaceCount; ++face) {
        heightRatios_[static_cast<std::size_t>(face)] =
            atlas_.heightRatio(static_cast<FontFace>(face));
    }
}

void WorldDrawer::reserve(std::size_t drawables, DrawList& into) {
    quads_.reserve(drawables);
    items_.reserve(drawables);
    sorted_.reserve(drawables);
    layerOfItem_.reserve(drawables);
    into.reserve(drawables + 1);
    labels_.reserve(drawables);
}

void WorldDrawer::addItem(float z, int order, bool label, SDL_Texture* texture,
                          std::uint32_t firstQuad) {
    const auto count = static_cast<std::uint32_t>(quads_.size()) - firstQuad;
    if (count > 0) {
        const auto sequence = static_cast<std::uint32_t>(items_.size()) | (label ? kLabelBit : 0);
        items_.push_back({z, order, sequence, texture, firstQuad, count});
    }
}

namespace {

bool drawnBefore(float za, int oa, std::uint32_t sa, float zb, int ob, std::uint32_t sb) {
    if (za != zb) {
        return za > zb;
    }
    if (oa != ob) {
        return oa < ob;
    }
    return sa < sb;
}

}  // namespace

void WorldDrawer::sortItems() {
    auto before = [](const Item& a, const Item& b) {
        return drawnBefore(a.z, a.order, a.sequence, b.z, b.order, b.sequence);
    };
    // Items of one layer (depth, sorting order, sprite or label) keep the order they were met in,
    // so with few layers, as in a picture, counting them into place beats sorting.
    layers_.clear();
    layerOfItem_.clear();
    std::size_t last = 0;
    for (const Item& item : items_) {
        const std::uint32_t kind = item.sequence & kLabelBit;
        auto isLayerOf = [&](const Layer& layer) {
            return layer.z == item.z && layer.order == item.order && layer.kind == kind;
        };
        if (layers_.empty() || !isLayerOf(layers_[last])) {
            last = static_cast<std::size_t>(
                std::find_if(layers_.begin(), layers_.end(), isLayerOf) - layers_.begin());
            if (last == layers_.size()) {
                if (layers_.size() == kMostLayersCounted) {
                    std::sort(items_.begin(), items_.end(), before);
                    return;
                }
                layers_.push_back({item.z, item.order, kind, 0, 0});
            }
        }
        ++layers_[last].count;
        layerOfItem_.push_back(static_cast<std::uint8_t>(last));
    }
    layerOrder_.resize(layers_.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layerOrder_[i] = static_cast<std::uint8_t>(i);
    }
    std::sort(layerOrder_.begin(), layerOrder_.end(), [&](std::uint8_t a, std::uint8_t b) {
        const Layer& la = layers_[a];
        const Layer& lb = layers_[b];
        return drawnBefore(la.z, la.order, la.kind, lb.z, lb.order, lb.kind);
    });
    std::uint32_t next = 0;
    for (const std::uint8_t index : layerOrder_) {
        layers_[index].next = next;
        next += layers_[index].count;
    }
    sorted_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        sorted_[layers_[layerOfItem_[i]].next++] = items_[i];
    }
    items_.swap(sorted_);
}

namespace {

// Whether a rectangle's edges are whole pixels a float counts exactly, at least one pixel
// apart: its pixels then end where the next one's begin, and two such neighbours fill exactly
// the pixels of one rectangle over both.
bool wholePixels(const SDL_FRect& rect) {
    constexpr float kFarthest = 1 << 23;
    auto whole = [](float value) {
        return std::fabs(value) <= kFarthest &&
               static_cast<float>(static_cast<int>(value)) == value;
    };
    return whole(rect.x) && whole(rect.y) && whole(rect.w) && whole(rect.h) && rect.w >= 1 &&
           rect.h >= 1;
}

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void WorldDrawer::fill(const SDL_FRect& target, SDL_Color color) {
    if (!wholePixels(target)) {
        endFills();
        list_->fill(target, color);
        return;
    }
    const float right = target.x + target.w;
    const float bottom = target.y + target.h;
    // Beyond either end of its column, or a new column beyond either side of all of them: it
    // overlaps none of the fills so far.
    const bool inColumn = target.x == column_.left && right == column_.right &&
                          (target.y >= column_.bottom || bottom <= column_.top);
    const bool newColumn = target.x >= across_.right || right <= across_.left;
    if (filling_ && !inColumn && !newColumn) {
        endFills();
    }
    if (!filling_) {
        filling_ = true;
        across_ = {target.x, target.y, right, bottom};
        column_ = across_;
    } else if (inColumn) {
        column_.top = std::min(column_.top, target.y);
        column_.bottom = std::max(column_.bottom, bottom);
    } else {
        // The last column's strips that no fill of its own carried on end here.
        endStrips(strips_, nextStrip_);
        strips_.swap(columnStrips_);
        columnStrips_.clear();
        nextStrip_ = 0;
        column_ = {target.x, target.y, right, bottom};
        across_.left = std::min(across_.left, target.x);
        across_.right = std::max(across_.right, right);
    }
    // The last column's strips come in the order its fills did, as this column's do: those
    // this fill has passed end, and the next one carries on if it ends where this fill begins.
    // (Their order shows only once there are two.)
    const bool down = strips_.size() >= 2 && strips_[1].target.y > strips_[0].target.y;
    auto passed = [&](const Strip& strip) {
        return strips_.size() >= 2 &&
               (down ? strip.target.y < target.y : strip.target.y > target.y);
    };
    while (nextStrip_ < strips_.size() && passed(strips_[nextStrip_])) {
        const Strip& strip = strips_[nextStrip_++];
        list_->fill(strip.target, strip.color);
    }
    if (nextStrip_ < strips_.size()) {
        const Strip& strip = strips_[nextStrip_];
        if (sameColor(strip.color, color) && strip.target.y == target.y &&
            strip.target.h == target.h && strip.target.x + strip.target.w == target.x) {
            columnStrips_.push_back(
                {{strip.target.x, target.y, strip.target.w + target.w, target.h}, color});
            ++nextStrip_;
            return;
        }
    }
    columnStrips_.push_back({target, color});
}

void WorldDrawer::endStrips(const std::vector<Strip>& strips, std::size_t from) {
    for (std::size_t i = from; i < strips.size(); ++i) {
        list_->fill(strips[i].target, strips[i].color);
    }
}

void WorldDrawer::endFills() {
    endStrips(strips_, nextStrip_);
    endStrips(columnStrips_, 0);
    strips_.clear();
    columnStrips_.clear();
    nextStrip_ = 0;
    filling_ = false;
}

void WorldDrawer::put(SDL_Texture* texture, const SDL_FRect& target, const Quad& quad) {
    if (texture == nullptr && quad.image.pixels == nullptr) {
        fill(target, quad.color);
    } else {
        endFills();
        list_->copy(texture, target, quad.source, quad.color, quad.opaque, quad.image);
    }
}

void WorldDrawer::draw(const Engine& engine, const Camera& camera, DrawList& into,
                       bool withPixels) {
    quads_.clear();
    items_.clear();
    list_ = &into;
    const Rect view = camera.pixelRect();
    const float screenHeight = static_cast<float>(engine.screenHeight());
    const float pixelsPerUnit = camera.pixelsPerUnit();
    const Vec3 eye = camera.sceneObject().position();
    const float centreX = view.x + view.width / 2 - eye.x * pixelsPerUnit;
    const float centreY = view.y + view.height / 2 - eye.y * pixelsPerUnit;
    // World to SDL's pixels (origin upper-left).
    auto toScreenX = [&](float x) { return centreX + x * pixelsPerUnit; };
    auto toScreenY = [&](float y) { return screenHeight - (centreY + y * pixelsPerUnit); };
    auto visible = [&](const SDL_FRect& r) {
        return r.x + r.w >= view.x && r.x <= view.x + view.width &&
               r.y + r.h >= screenHeight - view.y - view.height && r.y <= screenHeight - view.y;
    };

    // Tiles, their borders and their numbers share a few colours, met in turn: each is rounded
    // to bytes once.
    std::array<std::pair<Color, SDL_Color>, 4> recentColors;
    recentColors.fill({{-1, -1, -1, -1}, {}});
    std::size_t nextColor = 0;
    auto sdlColorOf = [&](const Color& color) {
        for (const auto& [known, bytes] : recentColors) {
            if (known == color) {
                return bytes;
            }
        }
        auto& made = recentColors[nextColor++ % recentColors.size()];
        made = {color, toSdlColor(color)};
        return made.second;
    };

    auto addSprite = [&](const SpriteRenderer& renderer, const WorldDrawables::Placement& place) {
        const Sprite* sprite = renderer.sprite.get();
        if (sprite == nullptr || renderer.color.a <= 0) {
            return;
        }
        const auto [at, scale] = place;
        const Rect source = sprite->rect();
        const Vec2 pivot = sprite->pivot();
        const float width = source.width / sprite->pixelsPerUnit() * scale.x;
        const float height = source.height / sprite->pixelsPerUnit() * scale.y;
        const float left = toScreenX(at.x - pivot.x * width);
        const float right = toScreenX(at.x + (1 - pivot.x) * width);
        const float top = toScreenY(at.y + (1 - pivot.y) * height);
        const float bottom = toScreenY(at.y - pivot.y * height);
        SDL_FRect target{std::min(left, right), std::min(top, bottom), std::fabs(right - left),
                         std::fabs(bottom - top)};
        if (!visible(target)) {
            return;
        }
        const Texture& texture = *sprite->texture();
        const float textureWidth = static_cast<float>(texture.width());
        const float textureHeight = static_cast<float>(texture.height());
        UvRect uv{source.x / textureWidth, 1 - (source.y + source.height) / textureHeight,
                  (source.x + source.width) / textureWidth, 1 - source.y / textureHeight};
        if (width < 0) {
            std::swap(uv.left, uv.right);
        }
        if (height < 0) {
            std::swap(uv.top, uv.bottom);
        }
        const TextureCache::Uploaded& uploaded = textures_.get(sprite->texture(), withPixels);
        SDL_Color color = sdlColorOf(renderer.color);
        SDL_Texture* drawn = uploaded.texture;
        if (uploaded.uniform) {
            color = multiply(uploaded.color, color);
            drawn = nullptr;
        }
        // SDL cuts a rectangle's position and size to whole pixels separately, which leaves a
        // hairline between neighbouring tiles wherever both cuts fall short, and would put a
        // tile's border a pixel off its tile. Each edge snaps to a whole pixel by its own
        // position instead, so neighbours share it and a border lines up with its tile.
        const float snappedLeft = roundedPixel(target.x);
        const float snappedTop = roundedPixel(target.y);
        target = {snappedLeft, snappedTop, roundedPixel(target.x + target.w) - snappedLeft,
                  roundedPixel(target.y + target.h) - snappedTop};
        const auto first = static_cast<std::uint32_t>(quads_.size());
        quads_.push_back({target, uv, color, uploaded.opaque,
                          drawn == nullptr ? SurfaceImage{} : uploaded.image});
        addItem(at.z, renderer.sortingOrder, false, drawn, first);
    };

    auto addLabel = [&](const TextLabel3D& label, const WorldDrawables::Placement& place) {
        if (label.text.empty() || label.color.a <= 0) {
            return;
        }
        const Vec3 at = place.at;
        const FontFace face = label.bold ? FontFace::Numbers : FontFace::Regular;
        const float lineHeight = label.characterSize * std::fabs(place.scale.y) * pixelsPerUnit;
        TextRequest request;
        request.face = face;
        request.pixelSize = lineHeight / heightRatios_[static_cast<std::size_t>(face)];
        request.box = {toScreenX(at.x), toScreenY(at.y), 0, 0};
        request.alignment = label.alignment;
        request.centreInk = label.centreInk;
        if (label.centreInk && label.inkSquare > 0) {
            // Rounded edge by edge, as a plain sprite of that square is drawn.
            const float half = label.inkSquare * std::fabs(place.scale.x) * pixelsPerUnit / 2;
            const float left = roundedPixel(request.box.x - half);
            const float top = roundedPixel(request.box.y - half);
            request.box = {left, top, roundedPixel(request.box.x + half) - left,
                           roundedPixel(request.box.y + half) - top};
        }
        // A rough bound first, so labels far out of view cost no layout.
        const float reach = lineHeight * static_cast<float>(label.text.size());
        if (!visible(
                {request.box.x - reach, request.box.y - lineHeight, 2 * reach, 2 * lineHeight})) {
            return;
        }
        const auto first = static_cast<std::uint32_t>(quads_.size());
        const SDL_Color color = sdlColorOf(label.color);
        if (auto baked = labels_.getFor(&label, label.text, request, color, !withPixels, layouter_,
                                        glyphs_)) {
            quads_.push_back({baked->target,
                              {},
                              {255, 255, 255, 255},
                              false,
                              withPixels ? baked->image : SurfaceImage{}});
            addItem(at.z, label.sortingOrder, true, baked->texture, first);
            return;
        }
        for (const PlacedGlyph& glyph : glyphs_) {
            quads_.push_back({glyph.target, GlyphAtlas::uvOf(glyph.source), color, false, {}});
        }
        addItem(at.z, label.sortingOrder, true, atlas_.texture(), first);
    };

    drawables_.refresh(engine);
    const std::vector<WorldDrawables::Drawable>& drawables = drawables_.all();
    // A newly built picture would otherwise grow every list a step at a time in its first frame.
    if (drawables.size() > items_.capacity()) {
        reserve(drawables.size(), into);
    }
    const std::vector<WorldDrawables::Placement>& placements = drawables_.placements();
    auto add = [&](std::uint32_t i) {
        const WorldDrawables::Drawable& drawable = drawables[i];
        if (drawable.sprite != nullptr) {
            addSprite(*drawable.sprite, placements[i]);
        } else {
            addLabel(*drawable.label, placements[i]);
        }
    };
    if (pixelsPerUnit > 0) {
        const Rect world{(view.x - centreX) / pixelsPerUnit, (view.y - centreY) / pixelsPerUnit,
                         view.width / pixelsPerUnit, view.height / pixelsPerUnit};
        for (const std::uint32_t i : drawables_.near(engine, world)) {
            add(i);
        }
    } else {
        for (std::uint32_t i = 0; i < drawables.size(); ++i) {
            add(i);
        }
    }
    drawables_.noteInView(items_.size());

    sortItems();
    // The background, written whole over the camera's pixels.
    const Color background = camera.backgroundColor;
    const Quad backdrop{{std::trunc(view.x), std::trunc(screenHeight - view.y - view.height),
                         std::trunc(view.width), std::trunc(view.height)},
                        {},
                        {toSdlColor({background.r, background.g, background.b, 1})},
                        true,
                        {}};
    put(nullptr, backdrop.target, backdrop);
    for (const Item& item : items_) {
        for (std::uint32_t i = 0; i < item.quadCount; ++i) {
            const Quad& quad = quads_[item.firstQuad + i];
            put(item.texture, quad.target, quad);
        }
    }
    endFills();
}

}  // namespace platform
