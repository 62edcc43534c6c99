#include "platform/render/internal/world_drawer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A depth's bits turned so that they count up as IEEE's total order of floats does (a depth
// that is not a number included): negative ones flipped whole, the others' sign bit set.
std::uint32_t depthRank(std::uint32_t bits) {
    constexpr std::uint32_t kSign = 0x80000000u;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

}  // namespace

WorldDrawer::LayerKey WorldDrawer::keyOf(float z, int order, bool labels) {
    // Both zeros are one depth.
    return {bitsOf(z == 0 ? 0.0f : z), order, labels};
}

std::size_t WorldDrawer::LayerKeyHash::operator()(const LayerKey& key) const {
    const std::uint64_t bits = std::uint64_t{key.zBits} << 32 |
                               static_cast<std::uint32_t>(key.order) << 1 | (key.labels ? 1u : 0u);
    return std::hash<std::uint64_t>{}(bits * 0x9E3779B97F4A7C15ull);
}

// Farther layers (greater z) first, then by sorting order, sprites before labels. Depths in
// IEEE's total order, so that even one that is not a number has its place.
bool WorldDrawer::drawnBefore(const LayerKey& a, const LayerKey& b) {
    if (a.zBits != b.zBits) {
        return depthRank(a.zBits) > depthRank(b.zBits);
    }
    if (a.order != b.order) {
        return a.order < b.order;
    }
    return !a.labels && b.labels;
}

std::vector<WorldDrawer::Quad>& WorldDrawer::layerFor(float z, int order, bool labels) {
    const LayerKey key = keyOf(z, order, labels);
    if (usedLayers_ <= kMostLayersSearched) {
        for (std::size_t i = 0; i < usedLayers_; ++i) {
            if (layers_[i].key == key) {
                return layers_[i].quads;
            }
        }
    } else if (auto known = layerIndex_.find(key); known != layerIndex_.end()) {
        return layers_[known->second].quads;
    }
    return newLayer(key);
}

std::vector<WorldDrawer::Quad>& WorldDrawer::newLayer(const LayerKey& key) {
    if (usedLayers_ == layers_.size()) {
        layers_.emplace_back();
    }
    const std::size_t index = usedLayers_++;
    Layer& made = layers_[index];
    made.key = key;
    made.quads.clear();
    if (usedLayers_ > kMostLayersSearched) {
        if (layerIndex_.empty()) {
            for (std::size_t i = 0; i < index; ++i) {
                layerIndex_.emplace(layers_[i].key, static_cast<std::uint32_t>(i));
            }
        }
        layerIndex_.emplace(key, static_cast<std::uint32_t>(index));
    }
    return made.quads;
}

WorldDrawer::SpriteLook& WorldDrawer::lookOf(const Sprite& sprite) {
    for (SpriteLook& look : looks_) {
        if (look.sprite == &sprite) {
            return look;
        }
    }
    return newLook(sprite);
}

WorldDrawer::SpriteLook& WorldDrawer::newLook(const Sprite& sprite) {
    SpriteLook& look = looks_[nextLook_++ % looks_.size()];
    const Rect source = sprite.rect();
    const Texture& texture = *sprite.texture();
    const float textureWidth = static_cast<float>(texture.width());
    const float textureHeight = static_cast<float>(texture.height());
    look = {&sprite,
            {source.width / sprite.pixelsPerUnit(), source.height / sprite.pixelsPerUnit()},
            sprite.pivot(),
            {source.x / textureWidth, 1 - (source.y + source.height) / textureHeight,
             (source.x + source.width) / textureWidth, 1 - source.y / textureHeight},
            nullptr};
    return look;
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
    if (!filling_) {
        return;  // nothing held back
    }
    endStrips(strips_, nextStrip_);
    endStrips(columnStrips_, 0);
    strips_.clear();
    columnStrips_.clear();
    nextStrip_ = 0;
    filling_ = false;
}

void WorldDrawer::put(const Quad& quad) {
    if (quad.texture == nullptr && quad.image.pixels == nullptr) {
        fill(quad.target, quad.color);
    } else {
        endFills();
        list_->copy(quad.texture, quad.target, quad.source, quad.color, quad.opaque, quad.image);
    }
}

void WorldDrawer::draw(const Engine& engine, const Camera& camera, DrawList& into,
                       bool withPixels) {
    usedLayers_ = 0;
    layerIndex_.clear();
    looks_.fill({});
    nextLook_ = 0;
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
    std::size_t shown = 0;

    auto addSprite = [&](const SpriteRenderer& renderer, const WorldDrawables::Placement& place) {
        const Sprite* sprite = renderer.sprite.get();
        if (sprite == nullptr || renderer.color.a <= 0) {
            return;
        }
        const auto [at, scale] = place;
        SpriteLook& look = lookOf(*sprite);
        const Vec2 pivot = look.pivot;
        const float width = look.size.x * scale.x;
        const float height = look.size.y * scale.y;
        const float left = toScreenX(at.x - pivot.x * width);
        const float right = toScreenX(at.x + (1 - pivot.x) * width);
        const float top = toScreenY(at.y + (1 - pivot.y) * height);
        const float bottom = toScreenY(at.y - pivot.y * height);
        SDL_FRect target{std::min(left, right), std::min(top, bottom), std::fabs(right - left),
                         std::fabs(bottom - top)};
        if (!visible(target)) {
            return;
        }
        UvRect uv = look.uv;
        if (width < 0) {
            std::swap(uv.left, uv.right);
        }
        if (height < 0) {
            std::swap(uv.top, uv.bottom);
        }
        // Only a texture drawn is uploaded and kept.
        if (look.uploaded == nullptr) {
            look.uploaded = &textures_.get(sprite->texture(), withPixels);
        }
        const TextureCache::Uploaded& uploaded = *look.uploaded;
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
        layerFor(at.z, renderer.sortingOrder, false)
            .push_back({target, uv, color, uploaded.opaque, drawn,
                        drawn == nullptr ? SurfaceImage{} : uploaded.image});
        ++shown;
    };

    auto addLabel = [&](const TextLabel3D& label, const WorldDrawables::Placement& place,
                        LabelCache::Slot& slot) {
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
        const SDL_Color color = sdlColorOf(label.color);
        if (const LabelCache::Baked* baked = labels_.getFor(
                &label, slot, label.text, request, color, !withPixels, layouter_, glyphs_)) {
            layerFor(at.z, label.sortingOrder, true)
                .push_back({baked->target,
                            {},
                            {255, 255, 255, 255},
                            false,
                            baked->texture,
                            withPixels ? baked->image : SurfaceImage{}});
            ++shown;
            return;
        }
        if (glyphs_.empty()) {
            return;
        }
        std::vector<Quad>& quads = layerFor(at.z, label.sortingOrder, true);
        for (const PlacedGlyph& glyph : glyphs_) {
            quads.push_back(
                {glyph.target, GlyphAtlas::uvOf(glyph.source), color, false, atlas_.texture(), {}});
        }
        ++shown;
    };

    drawables_.refresh(engine);
    const std::vector<WorldDrawables::Drawable>& drawables = drawables_.all();
    // Listed anew: the labels' slots start empty, and the draw list takes room for a newly built
    // picture at once rather than a step at a time in its first frame.
    if (slotsListing_ != drawables_.listing()) {
        labelSlots_.assign(drawables.size(), LabelCache::kNoSlot);
        slotsListing_ = drawables_.listing();
        into.reserve(drawables.size() + 1);
    }
    const std::vector<WorldDrawables::Placement>& placements = drawables_.placements();
    auto add = [&](std::uint32_t i) {
        const WorldDrawables::Drawable& drawable = drawables[i];
        if (drawable.sprite != nullptr) {
            addSprite(*drawable.sprite, placements[i]);
        } else {
            addLabel(*drawable.label, placements[i], labelSlots_[i]);
        }
    };
    auto addAll = [&](const std::vector<std::uint32_t>& indices) {
        for (const std::uint32_t i : indices) {
            add(i);
        }
    };
    if (pixelsPerUnit > 0) {
        const Rect world{(view.x - centreX) / pixelsPerUnit, (view.y - centreY) / pixelsPerUnit,
                         view.width / pixelsPerUnit, view.height / pixelsPerUnit};
        addAll(drawables_.near(engine, world));
    } else {
        addAll(drawables_.everything());
    }
    drawables_.noteInView(shown);

    layerOrder_.resize(usedLayers_);
    for (std::size_t i = 0; i < usedLayers_; ++i) {
        layerOrder_[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(layerOrder_.begin(), layerOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return drawnBefore(layers_[a].key, layers_[b].key);
    });
    // The background, written whole over the camera's pixels.
    const Color background = camera.backgroundColor;
    put({{std::trunc(view.x), std::trunc(screenHeight - view.y - view.height),
          std::trunc(view.width), std::trunc(view.height)},
         {},
         {toSdlColor({background.r, background.g, background.b, 1})},
         true,
         nullptr,
         {}});
    for (const std::uint32_t index : layerOrder_) {
        for (const Quad& quad : layers_[index].quads) {
            put(quad);
        }
    }
    endFills();
}

}  // namespace platform
