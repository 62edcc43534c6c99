/*
 * Draws the laid-out interface through a GeometryBatch, element by element, each element's image
 * under its text. draw walks the layout; drawElement turns a rectangle from y up to SDL's y down
 * and sends the parts to drawImage and drawText; drawImage picks between a scaled copy, a partial
 * fill, a rounded shape and a plain rectangle. The batch holds geometry back, so it is flushed
 * before the clip changes and before scaled copies, which it may still refer to, are dropped. Text
 * layouts are kept between frames until a frame passes without drawing them.
 */
#include "platform/render/ui_drawer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/draw_color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_text.hpp"

namespace platform {

namespace {

FontFace faceOf(UiFont font) {
    switch (font) {
        case UiFont::Regular:
            return FontFace::Regular;
        case UiFont::Bold:
            return FontFace::Bold;
        case UiFont::Icons:
            return FontFace::Icons;
    }
    return FontFace::Regular;
}

// Positions are compared too, so a text that moves is laid out again, while one that only changes
// colour is not: colour is no part of the request.
bool sameRequest(const TextRequest& a, const TextRequest& b) {
    return a.face == b.face && a.pixelSize == b.pixelSize && a.box.x == b.box.x &&
           a.box.y == b.box.y && a.box.w == b.box.w && a.box.h == b.box.h &&
           a.alignment == b.alignment && a.wrap == b.wrap;
}

}  // namespace

UiDrawer::UiDrawer(SDL_Renderer* renderer, TextureCache& textures, GlyphAtlas& atlas,
                   LabelCache& labels, GeometryBatch& batch, SDL_Texture* disc)
    : renderer_(renderer),
      textures_(textures),
      atlas_(atlas),
      labels_(labels),
      batch_(batch),
      disc_(disc),
      layouter_(atlas),
      scaledCopies_(renderer) {
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer, it is not treated as software and opaque images are
    // drawn from their uploads.
    software_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Lays out the interface and returns true at the first image that meets all the tests for covering
// the screen; one is enough, so the rest are not looked at.
bool UiDrawer::layOutFrame(const Engine& engine) {
    const Rect screen{0, 0, static_cast<float>(engine.screenWidth()),
                      static_cast<float>(engine.screenHeight())};
    for (const UiElement& element : layOutUi(engine)) {
        if (element.clip || !contains(element.screen, screen)) {
            continue;
        }
        const Ref<UiImage> image = element.object->getComponent<UiImage>();
        if (!image || !image->enabled() || image->color.a < 1 || image->rounded ||
            image->fillMethod != FillMethod::None) {
            continue;
        }
        // Without a sprite the image is a plain fill, already known to be opaque from its colour;
        // with one, its texture must be opaque too.
        if (!image->sprite || textures_.get(image->sprite->texture()).opaque) {
            return true;
        }
    }
    return false;
}

void UiDrawer::draw(const Engine& engine) {
    const float screenHeight = static_cast<float>(engine.screenHeight());
    clip_.reset();
    ++frame_;
    stats_ = {};
    for (const UiElement& element : currentUiLayout(engine)) {
        drawElement(element, screenHeight);
    }
    batch_.flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Texts this frame did not draw are gone or hidden; they are laid out again if they return.
    std::erase_if(texts_, [&](const auto& entry) { return entry.second.frame != frame_; });
    scaledCopies_.endFrame();
}

void UiDrawer::setClip(const std::optional<Rect>& clip, float screenHeight) {
    if (clip == clip_) {
        return;
    }
    batch_.flush();
    clip_ = clip;
    if (!clip) {
        clipArea_.reset();
    } else {
        // Flipped to y down: on a screen 800 high, a clip at y 100 and 200 high starts at row 500.
        clipArea_ = SDL_Rect{static_cast<int>(std::floor(clip->x)),
                             static_cast<int>(std::floor(screenHeight - clip->y - clip->height)),
                             static_cast<int>(std::ceil(clip->width)),
                             static_cast<int>(std::ceil(clip->height))};
    }
    reapplyClip();
}

void UiDrawer::reapplyClip() {
    SDL_RenderSetClipRect(renderer_, clipArea_ ? &*clipArea_ : nullptr);
}

void UiDrawer::drawElement(const UiElement& element, float screenHeight) {
    const SceneObject& object = *element.object;
    Ref<UiImage> image = object.getComponent<UiImage>();
    Ref<UiText> text = object.getComponent<UiText>();
    const bool drawsImage = image && image->enabled() && image->color.a > 0;
    const bool drawsText = text && text->enabled() && !text->text.empty();
    if (!drawsImage && !drawsText) {
        return;
    }
    // An empty clip shows nothing, and leaving before setClip saves a flush.
    if (element.clip && (element.clip->width <= 0 || element.clip->height <= 0)) {
        return;
    }
    setClip(element.clip, screenHeight);
    ++stats_.elementsDrawn;
    const Rect& screen = element.screen;
    const SDL_FRect target{screen.x, screenHeight - screen.y - screen.height, screen.width,
                           screen.height};
    // The absolute value keeps the font size and corner radius positive for an object mirrored by
    // a negative scale.
    const float scale = std::fabs(object.lossyScale().y);
    if (drawsImage) {
        Color tint = Color::white();
        // The pressed tint reaches the image alone; the text keeps its own colour.
        if (Ref<Button> button = object.getComponent<Button>(); button && button->pressed()) {
            tint = button->pressedTint;
        }
        drawImage(*image, target, tint, scale);
    }
    if (drawsText) {
        drawText(*text, target, scale);
    }
}

void UiDrawer::drawImage(const UiImage& image, const SDL_FRect& target, Color tint, float scale) {
    SDL_Color color = toSdlColor(multiply(image.color, tint));
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    UvRect uv;
    if (const Sprite* sprite = image.sprite.get()) {
        const TextureCache::Uploaded& uploaded = textures_.get(sprite->texture());
        texture = uploaded.texture;
        opaque = uploaded.opaque;
        // A texture of a single colour needs no sampling: its colour goes into the tint and the
        // image becomes a plain fill, which also lets it be rounded below. A partial fill keeps
        // its texture.
        if (uploaded.uniform && image.fillMethod == FillMethod::None) {
            color = multiply(uploaded.color, color);
            texture = nullptr;
        }
        const Rect source = sprite->rect();
        const auto width = static_cast<float>(sprite->texture()->width());
        const auto height = static_cast<float>(sprite->texture()->height());
        // Sprite rectangles count y from the bottom, texture coordinates from the top: y 20 and
        // height 30 in a texture 100 high give top 0.5 and bottom 0.8.
        uv = {source.x / width, 1 - (source.y + source.height) / height,
              (source.x + source.width) / width, 1 - source.y / height};
    }
    // The first test that fits wins, so a partial fill comes before rounding, and rounding reaches
    // only images left without a texture.
    if (texture != nullptr && opaque && image.fillMethod == FillMethod::None && software_) {
        drawScaledCopy(image, texture, target, uv, color);
    } else if (image.fillMethod != FillMethod::None) {
        drawFill(image, target, texture, uv, color);
    } else if (image.rounded && texture == nullptr) {
        drawRounded(target, image.cornerRadius * scale, color);
    } else {
        batch_.rect(texture, target, uv, color, opaque);
    }
}

void UiDrawer::drawScaledCopy(const UiImage& image, SDL_Texture* uploaded, const SDL_FRect& target,
                              const UvRect& uv, SDL_Color color) {
    // The source and target rectangles as SDL's software renderer cuts them to whole pixels.
    const auto width = static_cast<float>(image.sprite->texture()->width());
    const auto height = static_cast<float>(image.sprite->texture()->height());
    SDL_Rect source{static_cast<int>(uv.left * width), static_cast<int>(uv.top * height), 0, 0};
    source.w = static_cast<int>(uv.right * width - static_cast<float>(source.x));
    source.h = static_cast<int>(uv.bottom * height - static_cast<float>(source.y));
    const int targetWidth = static_cast<int>(target.w);
    const int targetHeight = static_cast<int>(target.h);
    SDL_Texture* scaled = nullptr;
    if (targetWidth != source.w || targetHeight != source.h) {
        scaled =
            scaledCopies_.get(image.sprite->texture(), uploaded, source, targetWidth, targetHeight);
        reapplyClip();
    }
    // Equal sizes, a size the cache refuses, or a copy that could not be made: the upload is drawn
    // instead.
    if (scaled == nullptr) {
        batch_.rect(uploaded, target, uv, color, true);
        return;
    }
    // The whole-pixel size matches the copy exactly, so it is not scaled a second time: a target
    // 100.6 wide is drawn 100 wide.
    const SDL_FRect whole{target.x, target.y, static_cast<float>(targetWidth),
                          static_cast<float>(targetHeight)};
    batch_.rect(scaled, whole, {}, color, true);
}

void UiDrawer::drawRounded(const SDL_FRect& target, float radius, SDL_Color color) {
    // Held to half the shorter side so that corners cannot overlap: 40 x 20 with radius 30 gets
    // 10.
    const float r = std::max(0.0f, std::min({radius, target.w / 2, target.h / 2}));
    // The nine patches meet on whole pixels, or their rounding leaves hairlines between them.
    const float xs[4] = {std::round(target.x), std::round(target.x + r),
                         std::round(target.x + target.w - r), std::round(target.x + target.w)};
    const float ys[4] = {std::round(target.y), std::round(target.y + r),
                         std::round(target.y + target.h - r), std::round(target.y + target.h)};
    // Corners from the disc's quarters, edges and middle from its centre. In an opaque colour
    // the disc's centre is that colour exactly, so edges and middle are plain fills, which the
    // software renderer writes many times faster than it scales a texture: the middle column
    // whole, then the two side strips.
    const float us[4] = {0, 0.5f, 0.5f, 1};
    const bool opaque = color.a == 255;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const SDL_FRect patch{xs[column], ys[row], xs[column + 1] - xs[column],
                                  ys[row + 1] - ys[row]};
            const bool corner = row != 1 && column != 1;
            // Patches go empty when the radius is half a side. Opaque edges and middle are left to
            // the strips below.
            if (patch.w <= 0 || patch.h <= 0 || (opaque && !corner)) {
                continue;
            }
            batch_.rect(disc_, patch, {us[column], us[row], us[column + 1], us[row + 1]}, color);
        }
    }
    if (!opaque) {
        return;
    }
    // The strips meet without overlapping: the middle one runs the full height, the side ones only
    // between the corners.
    const SDL_FRect strips[3] = {{xs[1], ys[0], xs[2] - xs[1], ys[3] - ys[0]},
                                 {xs[0], ys[1], xs[1] - xs[0], ys[2] - ys[1]},
                                 {xs[2], ys[1], xs[3] - xs[2], ys[2] - ys[1]}};
    for (const SDL_FRect& strip : strips) {
        if (strip.w > 0 && strip.h > 0) {
            batch_.rect(nullptr, strip, {}, color);
        }
    }
}

void UiDrawer::drawFill(const UiImage& image, const SDL_FRect& target, SDL_Texture* texture,
                        const UvRect& uv, SDL_Color color) {
    fill_.clear();
    // Fill geometry works with y up; the rectangle's lower-left corner is at the bottom.
    const Rect area{target.x, -(target.y + target.h), target.w, target.h};
    if (image.fillMethod == FillMethod::Horizontal) {
        horizontalFill(area, image.fillAmount, fill_);
    } else {
        radialFill(area, image.fillAmount, fill_);
    }
    vertices_.clear();
    for (const FillVertex& corner : fill_) {
        // The corner's 0 to 1 position is spread over the sprite's part of the texture, with v
        // starting from the bottom edge.
        const float u = uv.left + corner.uv.x * (uv.right - uv.left);
        const float v = uv.bottom + corner.uv.y * (uv.top - uv.bottom);
        // Negating y returns to SDL's y down: a target at y 100 and 50 high had its area at -150,
        // and that lower edge comes back as 150.
        vertices_.push_back({{corner.position.x, -corner.position.y}, color, {u, v}});
    }
    batch_.triangles(texture, vertices_.data(), static_cast<int>(vertices_.size()));
}

void UiDrawer::drawText(const UiText& text, const SDL_FRect& target, float scale) {
    TextRequest request;
    request.face = faceOf(text.font);
    request.pixelSize = text.fontSize * scale;
    request.box = target;
    request.alignment = text.alignment;
    request.wrap = true;
    // The address is just the key; text and request are compared as well, so another UiText that
    // comes to the same address does not show old glyphs.
    LaidOutText& laidOut = texts_[&text];
    if (laidOut.frame == 0 || laidOut.text != text.text || !sameRequest(laidOut.request, request)) {
        laidOut.text = text.text;
        laidOut.request = request;
        laidOut.glyphs.clear();
        layouter_.layOut(text.text, request, laidOut.glyphs);
        ++stats_.textLayouts;
    }
    laidOut.frame = frame_;
    const SDL_Color color = toSdlColor(text.color);
    if (batch_.fillsSurface()) {
        if (auto baked = labels_.get(laidOut.glyphs.data(), laidOut.glyphs.size(), color, false)) {
            // The text colour was given to the baked label, so the image is drawn with white to
            // leave it unchanged.
            batch_.rect(nullptr, baked->target, {}, {255, 255, 255, 255}, false, &baked->image);
            return;
        }
    }
    for (const PlacedGlyph& glyph : laidOut.glyphs) {
        batch_.rect(atlas_.texture(), glyph.target, GlyphAtlas::uvOf(glyph.source), color);
    }
}

}  // namespace platform
