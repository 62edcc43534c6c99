/*
 * Turns the UI's laid-out elements into draw commands. layOutFrame lays the UI out and reports
 * which rows it leaves open; draw then walks the current layout, where plan settles each element's
 * rectangle, tint and way of drawing, and drawElement adds the commands. When pixels are wanted
 * (direct_), drawn_ records what went down earlier, so corners and labels can be blended ahead
 * onto a known plain colour. Laid-out texts are kept from frame to frame and dropped once a frame
 * does not draw them. UI rectangles count y upwards and SDL's downwards, so y is flipped on the
 * way.
 */
#include "platform/render/internal/ui_drawer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/render/internal/draw_color.hpp"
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

// A rectangle as SDL's software renderer fills it: corner and size cut to whole pixels apiece,
// at least one pixel wide and high.
SDL_Rect filledPixels(const SDL_FRect& rect) {
    // The size is cut on its own, not derived from the right edge: x 3.9 with width 10.7 fills
    // columns 3 to 12, although 14.6 is where the rectangle ends.
    return {static_cast<int>(rect.x), static_cast<int>(rect.y),
            std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
}

// True when a glyph's cell leaves the box by more than rounding (a box of no width or height is
// a point to align on, which nothing can overflow).
bool reachesPast(const std::vector<PlacedGlyph>& glyphs, const SDL_FRect& box) {
    constexpr float kSlack = 1;
    if (box.w <= 0 || box.h <= 0) {
        return false;
    }
    return std::any_of(glyphs.begin(), glyphs.end(), [&box](const PlacedGlyph& glyph) {
        const SDL_FRect& cell = glyph.target;
        return cell.x < box.x - kSlack || cell.y < box.y - kSlack ||
               cell.x + cell.w > box.x + box.w + kSlack || cell.y + cell.h > box.y + box.h + kSlack;
    });
}

// Compared exactly, since glyph places are absolute: a box moved by a fraction of a pixel needs a
// new layout.
bool sameRequest(const TextRequest& a, const TextRequest& b) {
    return a.face == b.face && a.pixelSize == b.pixelSize && a.box.x == b.box.x &&
           a.box.y == b.box.y && a.box.w == b.box.w && a.box.h == b.box.h &&
           a.alignment == b.alignment && a.wrap == b.wrap;
}

}  // namespace

UiDrawer::UiDrawer(SDL_Renderer* renderer, TextureCache& textures, GlyphAtlas& atlas,
                   LabelCache& labels, SDL_Texture* disc)
    : textures_(textures),
      atlas_(atlas),
      labels_(labels),
      disc_(disc),
      layouter_(atlas),
      scaledCopies_(renderer, textures.pixelOrder()),
      corners_(renderer, disc, textures.pixelOrder()) {
    SDL_RendererInfo info{};
    // A failed query counts as not software, and planImage then leaves planCopy out.
    software_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Returns the rows, from first up to but not including end, that the UI does not surely hide; {0,
// 0} means it hides them all. Being too cautious only costs drawing, whereas a row wrongly left
// out would miss what shows through, so doubtful images are passed over.
TargetRows UiDrawer::layOutFrame(const Engine& engine) {
    const int width = engine.screenWidth();
    const int height = engine.screenHeight();
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const auto screenHeight = static_cast<float>(height);
    widthCovers_.clear();
    for (const UiElement& element : layOutUi(engine)) {
        // A clip may cut the element short of the area its rectangle claims.
        if (element.clip) {
            continue;
        }
        const Ref<UiImage> image = element.object->getComponent<UiImage>();
        // Translucent, rounded or partly filled images let what is beneath them show through.
        if (!image || !image->enabled() || image->color.a < 1 || image->rounded ||
            image->fillMethod != FillMethod::None) {
            continue;
        }
        // Null stands for an image without a sprite, which is a plain colour and so counts as
        // opaque below.
        const TextureCache::Uploaded* uploaded =
            image->sprite ? &textures_.get(image->sprite->texture()) : nullptr;
        if (contains(element.screen, screen) && (uploaded == nullptr || uploaded->opaque)) {
            return {0, 0};
        }
        // A plain fill (no texture, or one of one colour) of no button, whose tint could change
        // it: the pixels it writes are known exactly, as draw() will place them.
        if ((uploaded == nullptr || uploaded->uniform) && !element.object->getComponent<Button>()) {
            const Rect& at = element.screen;
            const SDL_Rect filled =
                filledPixels({at.x, screenHeight - at.y - at.height, at.width, at.height});
            // Judged on the pixels written, not the float edges: one column left bare at either
            // side keeps the row open.
            if (filled.x <= 0 && filled.x + filled.w >= width) {
                widthCovers_.push_back(filled);
            }
        }
    }
    // Grown from each edge while a cover reaches on from the rows covered so far.
    TargetRows open{0, height};
    // With 600 rows and covers over 0 to 100, 80 to 200 and 550 to 600, the open rows shrink to
    // 200 to 550. The pass repeats because a cover may connect only after another has moved the
    // edge, and each change moves an edge inwards, so it ends. A cover floating in the middle
    // changes nothing, as the result is one range.
    for (bool grew = true; grew && open.first < open.end;) {
        grew = false;
        for (const SDL_Rect& cover : widthCovers_) {
            if (cover.y <= open.first && cover.y + cover.h > open.first) {
                open.first = cover.y + cover.h;
                grew = true;
            }
            if (cover.y + cover.h >= open.end && cover.y < open.end) {
                open.end = cover.y;
                grew = true;
            }
        }
    }
    // Covers that meet or overlap in the middle leave no row open.
    return open.first < open.end ? open : TargetRows{0, 0};
}

void UiDrawer::draw(const Engine& engine, DrawList& into, bool withPixels) {
    const float screenHeight = static_cast<float>(engine.screenHeight());
    // Forgotten at the start, so this frame's first clipped element writes its clip command even
    // if the last frame ended under the same one.
    clip_.reset();
    clipArea_.reset();
    // drawText stamps each text with this number, and the clean-up at the end goes by it.
    ++frame_;
    stats_ = {};
    list_ = &into;
    direct_ = withPixels;
    screen_ = {0, 0, engine.screenWidth(), engine.screenHeight()};
    const std::vector<UiElement>& elements = currentUiLayout(engine);
    drawn_.clear();
    Planned planned;
    // Each element is planned and drawn before the next, because corners and labels look up in
    // drawn_ what lies beneath them.
    for (const UiElement& element : elements) {
        plan(element, screenHeight, planned);
        drawElement(element, planned, screenHeight);
    }
    // Texts this frame did not draw are gone or hidden; they are laid out again if they return.
    std::erase_if(texts_, [&](const auto& entry) { return entry.second.frame != frame_; });
    scaledCopies_.endFrame();
    corners_.endFrame();
}

namespace {

// Corner and size are rounded apiece: x 10.4 with width 20.2 gives 10 and 21, so the area ends at
// 31.
SDL_Rect clipAreaOf(const Rect& clip, float screenHeight) {
    return {static_cast<int>(std::floor(clip.x)),
            static_cast<int>(std::floor(screenHeight - clip.y - clip.height)),
            static_cast<int>(std::ceil(clip.width)), static_cast<int>(std::ceil(clip.height))};
}

// Where a rounded rectangle's nine patches meet: on whole pixels, or their rounding leaves
// hairlines between them.
struct RoundedGrid {
    float xs[4];
    float ys[4];
};

RoundedGrid roundedGrid(const SDL_FRect& target, float radius) {
    // The radius is held between zero and half the shorter side: a 100 by 20 rectangle with radius
    // 15 gets 10, its two inner rows coincide and the middle band has no height.
    const float r = std::max(0.0f, std::min({radius, target.w / 2, target.h / 2}));
    return {{std::round(target.x), std::round(target.x + r), std::round(target.x + target.w - r),
             std::round(target.x + target.w)},
            {std::round(target.y), std::round(target.y + r), std::round(target.y + target.h - r),
             std::round(target.y + target.h)}};
}

// The plain fills of an opaque rounded rectangle: the middle column whole, then the two side
// strips.
std::array<SDL_FRect, 3> roundedStrips(const RoundedGrid& grid) {
    const float* xs = grid.xs;
    const float* ys = grid.ys;
    // The strips do not overlap, and they leave exactly the four corner patches free.
    return {{{xs[1], ys[0], xs[2] - xs[1], ys[3] - ys[0]},
             {xs[0], ys[1], xs[1] - xs[0], ys[2] - ys[1]},
             {xs[2], ys[1], xs[3] - xs[2], ys[2] - ys[1]}}};
}

}  // namespace

// Adds a clip command only when the clip differs from the last one, so neighbours under the same
// clip share it. clipArea_ keeps the pixel form for the tests made while drawing.
void UiDrawer::setClip(const std::optional<Rect>& clip, float screenHeight) {
    if (clip == clip_) {
        return;
    }
    clip_ = clip;
    if (!clip) {
        clipArea_.reset();
    } else {
        clipArea_ = clipAreaOf(*clip, screenHeight);
    }
    list_->clip(clipArea_);
}

// Rebuilds `into` from nothing for each element. An element with nothing to show ends with
// drawsImage false and no text, which is what drawElement takes as its sign to skip it.
// `into.text` points at the component itself and is meant for use straight away.
void UiDrawer::plan(const UiElement& element, float screenHeight, Planned& into) {
    into = {};
    const SceneObject& object = *element.object;
    Ref<UiImage> image = object.getComponent<UiImage>();
    Ref<UiText> text = object.getComponent<UiText>();
    into.drawsImage = image && image->enabled() && image->color.a > 0;
    if (text && text->enabled() && !text->text.empty()) {
        into.text = text.get();
    }
    if (!into.drawsImage && into.text == nullptr) {
        return;
    }
    // A clip of no size hides everything, so the element is dropped here before it costs a clip
    // command.
    if (element.clip && (element.clip->width <= 0 || element.clip->height <= 0)) {
        into.drawsImage = false;
        into.text = nullptr;
        return;
    }
    if (element.clip) {
        into.clipArea = clipAreaOf(*element.clip, screenHeight);
    }
    const Rect& screen = element.screen;
    into.target = {screen.x, screenHeight - screen.y - screen.height, screen.width, screen.height};
    // A mirrored object has a negative scale, while font sizes and corner radii need a positive
    // one.
    into.scale = std::fabs(object.lossyScale().y);
    if (into.drawsImage) {
        Color tint = Color::white();
        if (Ref<Button> button = object.getComponent<Button>(); button && button->pressed()) {
            tint = button->pressedTint;
        }
        into.image = planImage(*image, into, tint);
    }
}

// The order of the cases decides: a partial fill comes first, then an opaque texture on the
// software renderer, then a rounded plain colour, then a blended texture whose scaled pixels can
// be written directly. If none applies, or the chosen planner declines, the draw keeps the kind it
// started with.
UiDrawer::ImageDraw UiDrawer::planImage(const UiImage& image, const Planned& planned, Color tint) {
    ImageDraw draw;
    draw.target = planned.target;
    draw.color = toSdlColor(multiply(image.color, tint));
    if (const Sprite* sprite = image.sprite.get()) {
        const TextureCache::Uploaded& uploaded = textures_.get(sprite->texture());
        draw.texture = uploaded.texture;
        draw.opaque = uploaded.opaque;
        // A texture of one colour is replaced by that colour, tinted; the null texture is what
        // marks it as a plain fill from here on. A partial fill keeps its texture.
        if (uploaded.uniform && image.fillMethod == FillMethod::None) {
            draw.color = multiply(uploaded.color, draw.color);
            draw.texture = nullptr;
        }
        const Rect source = sprite->rect();
        const auto width = static_cast<float>(sprite->texture()->width());
        const auto height = static_cast<float>(sprite->texture()->height());
        // A sprite's rectangle counts from the bottom, while the uploaded copy has its top row
        // first: in a texture 100 high, a sprite at y 20 and 30 high runs from v 0.5 to 0.8.
        draw.uv = {source.x / width, 1 - (source.y + source.height) / height,
                   (source.x + source.width) / width, 1 - source.y / height};
    }
    if (image.fillMethod != FillMethod::None) {
        draw.kind = ImageDraw::Kind::Fill;
    } else if (draw.texture != nullptr && draw.opaque && software_) {
        planCopy(image, draw.texture, draw);
    } else if (image.rounded && draw.texture == nullptr) {
        draw.kind = ImageDraw::Kind::Rounded;
        draw.radius = image.cornerRadius * planned.scale;
    } else if (draw.texture != nullptr && direct_) {
        planBlended(image, planned.clipArea, draw);
    }
    return draw;
}

namespace {

// The texels SDL's software renderer takes for `uv` of the image's texture.
SDL_Rect sourcePixels(const UiImage& image, const UvRect& uv) {
    const auto width = static_cast<float>(image.sprite->texture()->width());
    const auto height = static_cast<float>(image.sprite->texture()->height());
    SDL_Rect source{static_cast<int>(uv.left * width), static_cast<int>(uv.top * height), 0, 0};
    // The size is measured from the corner already cut to a whole texel: 10.6 to 20.2 gives x 10
    // and width 10, though the span is 9.6.
    source.w = static_cast<int>(uv.right * width - static_cast<float>(source.x));
    source.h = static_cast<int>(uv.bottom * height - static_cast<float>(source.y));
    return source;
}

// The whole pixels SDL gives a copy `size` long at `at`: the batch hands SDL the copy's two
// corners, and their difference in floats can fall short of the size it was given.
int drawnSize(float at, float size) {
    // Near 1000, a size of 50 can come back as 49.99994 and be cut to 49.
    return static_cast<int>((at + size) - at);
}

// Shared edges are allowed, so a rectangle is inside itself.
bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

void UiDrawer::planCopy(const UiImage& image, SDL_Texture* uploaded, ImageDraw& draw) {
    // The source and target rectangles as SDL's software renderer cuts them to whole pixels.
    const SDL_Rect source = sourcePixels(image, draw.uv);
    const int targetWidth = static_cast<int>(draw.target.w);
    const int targetHeight = static_cast<int>(draw.target.h);
    // Equal sizes need no scaling, so the texture's own pixels serve; otherwise a copy already
    // scaled to the target is looked for.
    if (targetWidth == source.w && targetHeight == source.h) {
        draw.kind = ImageDraw::Kind::Copy;
        if (direct_ && drawnSize(draw.target.x, draw.target.w) == targetWidth &&
            drawnSize(draw.target.y, draw.target.h) == targetHeight) {
            // Kept only for such images: a thumbnail's own pixels are never copied.
            draw.pixels = &textures_.get(image.sprite->texture(), true).image;
        }  // else SDL scales it by a pixel
        return;
    }
    // The target shrinks to the whole pixels of the scaled copy, 64.8 wide becoming 64, so the
    // copy is drawn one to one.
    const SDL_FRect target{draw.target.x, draw.target.y, static_cast<float>(targetWidth),
                           static_cast<float>(targetHeight)};
    // Else SDL scales the copy by a pixel as it draws it.
    const bool copiedWhole = direct_ && drawnSize(target.x, target.w) == targetWidth &&
                             drawnSize(target.y, target.h) == targetHeight;
    const ScaledCopyCache::Scaled* scaled = scaledCopies_.get(
        image.sprite->texture(), uploaded, source, targetWidth, targetHeight,
        copiedWhole ? ScaledCopyCache::Keep::Pixels : ScaledCopyCache::Keep::Texture);
    if (scaled == nullptr) {
        return;  // scaled by SDL as it is drawn
    }
    draw.kind = ImageDraw::Kind::Copy;
    draw.texture = scaled->texture;
    // The sprite's part of the texture is already cut out in the scaled copy, so its old
    // coordinates no longer apply.
    draw.uv = {};
    draw.target = target;
    draw.pixels = copiedWhole ? &scaled->image : nullptr;
}

void UiDrawer::planBlended(const UiImage& image, const std::optional<SDL_Rect>& clipArea,
                           ImageDraw& draw) {
    // Only a scaled copy that SDL would write whole, neither cut to the clip nor to the
    // surface: cutting moves its samples. It is cut by alpha, and a tint (a colour button's ring
    // track) taken into each part as SDL's scaled copy tints each pixel it samples.
    const SDL_Rect source = sourcePixels(image, draw.uv);
    const SDL_Rect placed{static_cast<int>(draw.target.x), static_cast<int>(draw.target.y),
                          drawnSize(draw.target.x, draw.target.w),
                          drawnSize(draw.target.y, draw.target.h)};
    // Each refusal leaves `draw` untouched, and drawImage then adds it as an ordinary textured
    // copy that is blended as it is drawn.
    if ((placed.w == source.w && placed.h == source.h) || !inside(placed, screen_) ||
        (clipArea && !inside(placed, *clipArea))) {
        return;
    }
    const ScaledCopyCache::Scaled* scaled =
        scaledCopies_.get(image.sprite->texture(), draw.texture, source, placed.w, placed.h,
                          ScaledCopyCache::Keep::PixelsAndAlphaParts);
    if (scaled == nullptr || scaled->image.pixels == nullptr) {
        return;
    }
    draw.kind = ImageDraw::Kind::Blended;
    draw.scaled = scaled;
    // Whole pixels, because drawBlended adds each part's offset to this corner.
    draw.target = {static_cast<float>(placed.x), static_cast<float>(placed.y),
                   static_cast<float>(placed.w), static_cast<float>(placed.h)};
}

// Image first, text on top. The image is noted in drawn_ before its text is drawn, so a label can
// find its own element's background as the plain colour beneath it.
void UiDrawer::drawElement(const UiElement& element, const Planned& planned, float screenHeight) {
    if (!planned.drawsImage && planned.text == nullptr) {
        return;
    }
    setClip(element.clip, screenHeight);
    ++stats_.elementsDrawn;
    if (planned.drawsImage) {
        if (planned.image.kind == ImageDraw::Kind::Fill) {
            // The fill's method and amount are not part of the plan, so the component is fetched
            // again.
            const UiImage& image = *element.object->getComponent<UiImage>();
            drawFill(image, planned.target, planned.image.texture, planned.image.uv,
                     planned.image.color);
        } else {
            drawImage(planned.image);
        }
        noteDrawn(planned);
    }
    if (planned.text != nullptr) {
        const SDL_Rect area = drawText(*planned.text, planned.target, planned.scale);
        // Text is not plain, so anything drawn over it later will not be blended ahead as if it
        // lay on one colour.
        drawn_.push_back({area, false, {}});
    }
}

namespace {

// The whole pixels a rectangle can touch, one more on every side for SDL's rounding.
SDL_Rect reach(const SDL_FRect& rect) {
    // At x 10.3 with width 5 the span runs from 9 to 17, which makes 8 columns.
    const int left = static_cast<int>(std::floor(rect.x)) - 1;
    const int top = static_cast<int>(std::floor(rect.y)) - 1;
    return {left, top, static_cast<int>(std::ceil(rect.x + rect.w)) + 1 - left,
            static_cast<int>(std::ceil(rect.y + rect.h)) + 1 - top};
}

}  // namespace

// Records an image for plainUnder. A plain opaque rectangle is noted with the exact pixels it
// fills, since later drawing relies on its colour being there; other images are noted with all
// they might touch, so that no overlap is missed.
void UiDrawer::noteDrawn(const Planned& planned) {
    if (!direct_) {
        return;
    }
    const ImageDraw& draw = planned.image;
    const bool plain =
        draw.kind == ImageDraw::Kind::Rect && draw.texture == nullptr && draw.color.a == 255;
    SDL_Rect area = plain ? filledPixels(draw.target) : reach(planned.target);
    // Beyond the clip nothing was written, so only the visible part may count as background, and
    // an image cut away entirely is not noted.
    if (planned.clipArea) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&area, &*planned.clipArea, &cut) != SDL_TRUE) {
            return;
        }
        area = cut;
    }
    drawn_.push_back({area, plain, draw.color});
}

// Draws each kind but Fill, which drawElement sends to drawFill instead. A Rect with a texture
// ends in the same copy command as a Copy.
void UiDrawer::drawImage(const ImageDraw& draw) {
    switch (draw.kind) {
        case ImageDraw::Kind::Rounded:
            drawRounded(draw.target, draw.radius, draw.color);
            return;
        case ImageDraw::Kind::Rect:
            if (draw.texture == nullptr) {
                list_->fill(draw.target, draw.color);
                return;
            }
            break;
        case ImageDraw::Kind::Blended:
            drawBlended(draw);
            return;
        case ImageDraw::Kind::Copy:
        case ImageDraw::Kind::Fill:
            break;
    }
    // An empty image tells the rasteriser that there are no pixels to write, and the copy goes to
    // SDL as a texture.
    const bool hasPixels = draw.pixels != nullptr && draw.pixels->pixels != nullptr;
    list_->copy(draw.texture, draw.target, draw.uv, draw.color, draw.opaque,
                hasPixels ? *draw.pixels : SurfaceImage{});
}

namespace {

// A pixel's colour as SDL's copy tints it: each channel times the tint's, divided by 255.
SDL_Color tinted(SDL_Color color, SDL_Color tint) {
    // The division drops the remainder: 200 tinted by 128 gives 100.
    const auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
    return {times(color.r, tint.r), times(color.g, tint.g), times(color.b, tint.b),
            times(color.a, tint.a)};
}

}  // namespace

// Draws a scaled sprite in pieces: its opaque rectangles first, then the runs that need blending,
// each run a fill in its own colour. Both lists give places relative to the sprite's corner, and
// opaqueColor runs parallel to opaque, one entry for each part.
void UiDrawer::drawBlended(const ImageDraw& draw) {
    const SurfaceImage& image = draw.scaled->image;
    const AlphaParts& parts = draw.scaled->parts;
    const SDL_Color tint = draw.color;
    const bool tints = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const int x = static_cast<int>(draw.target.x);
    const int y = static_cast<int>(draw.target.y);
    const auto width = static_cast<float>(image.width);
    const auto height = static_cast<float>(image.height);
    auto at = [](int from, int offset) { return static_cast<float>(from + offset); };
    for (std::size_t i = 0; i < parts.opaque.size(); ++i) {
        const SDL_Rect& part = parts.opaque[i];
        const SDL_FRect target{at(x, part.x), at(y, part.y), static_cast<float>(part.w),
                               static_cast<float>(part.h)};
        // Under a tint, a part with a recorded colour becomes a plain fill, with the tint
        // multiplied in once instead of at each pixel. A zero entry goes on as a copy.
        if (tints && parts.opaqueColor[i] != 0) {
            list_->fill(target,
                        tinted(colorOfPixel(parts.opaqueColor[i], textures_.pixelOrder()), tint));
            continue;
        }
        // Texel centres, so the batch cuts the part's own texels from the copy.
        const UvRect uv{(static_cast<float>(part.x) + 0.5f) / width,
                        (static_cast<float>(part.y) + 0.5f) / height,
                        (static_cast<float>(part.x + part.w) + 0.5f) / width,
                        (static_cast<float>(part.y + part.h) + 0.5f) / height};
        list_->copy(draw.scaled->texture, target, uv, tint, true, image);
    }
    // The edge's runs are short and many, and blended: the cover pass leaves them whole.
    for (const AlphaParts::Run& run : parts.blended) {
        const SDL_Color color = tinted(run.color, tint);
        // A run tinted down to no alpha would change nothing.
        if (color.a > 0) {
            list_->fill({at(x, run.rect.x), at(y, run.rect.y), static_cast<float>(run.rect.w),
                         static_cast<float>(run.rect.h)},
                        color);
        }
    }
}

// Splits the rectangle into three by three patches that meet without overlapping, so a translucent
// colour is not blended twice along the seams. Translucent rectangles take all their patches from
// the disc; opaque ones take only the corners from it and get the rest from roundedStrips.
void UiDrawer::drawRounded(const SDL_FRect& target, float radius, SDL_Color color) {
    const RoundedGrid grid = roundedGrid(target, radius);
    const float* xs = grid.xs;
    const float* ys = grid.ys;
    // Corners from the disc's quarters, edges and middle from its centre. In an opaque colour
    // the disc's centre is that colour exactly, so edges and middle are plain fills, which the
    // software renderer writes many times faster than it scales a texture.
    const float us[4] = {0, 0.5f, 0.5f, 1};
    const bool opaque = color.a == 255;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const SDL_FRect patch{xs[column], ys[row], xs[column + 1] - xs[column],
                                  ys[row + 1] - ys[row]};
            const bool corner = row != 1 && column != 1;
            if (patch.w <= 0 || patch.h <= 0 || (opaque && !corner) || !inSight(patch)) {
                continue;
            }
            const UvRect uv{us[column], us[row], us[column + 1], us[row + 1]};
            // A corner that drawKeptCorner declines is still drawn here, scaled from the disc.
            if (!opaque || !drawKeptCorner(patch, uv, color)) {
                list_->copy(disc_, patch, uv, color, false);
            }
        }
    }
    if (!opaque) {
        return;
    }
    for (const SDL_FRect& strip : roundedStrips(grid)) {
        // A radius of half the width leaves the middle column without width.
        if (strip.w > 0 && strip.h > 0) {
            list_->fill(strip, color);
        }
    }
}

// Tests the patch grown by reach, so one that only touches the edge after rounding is still drawn.
bool UiDrawer::inSight(const SDL_FRect& patch) const {
    const SDL_Rect touched = reach(patch);
    return SDL_HasIntersection(&touched, &screen_) == SDL_TRUE &&
           (!clipArea_ || SDL_HasIntersection(&touched, &*clipArea_) == SDL_TRUE);
}

// Searches from the latest drawing back. The first entry that touches `area` decides: its colour
// is certain only if it is plain and lies under the whole area, and otherwise the answer is null,
// whatever lies deeper. The pointer leads into drawn_, so use it before anything more is noted.
const UiDrawer::Drawn* UiDrawer::plainUnder(const SDL_Rect& area) const {
    for (auto at = drawn_.rbegin(); at != drawn_.rend(); ++at) {
        if (SDL_HasIntersection(&at->area, &area) == SDL_TRUE) {
            return at->plain && inside(area, at->area) ? &*at : nullptr;
        }
    }
    return nullptr;
}

// Draws one corner of an opaque rounded rectangle from kept pixels, and returns false, with
// nothing added, when the caller must draw it from the disc. Over a known plain colour the corner
// comes already blended and simply overwrites; over anything else the scaled corner is blitted, so
// that it blends with what is there.
bool UiDrawer::drawKeptCorner(const SDL_FRect& patch, const UvRect& uv, SDL_Color color) {
    if (!direct_) {
        return false;
    }
    // Whole pixels already (see roundedGrid), inside the surface and the clip: SDL cuts a
    // corner that leaves them another way.
    const SDL_Rect placed{static_cast<int>(patch.x), static_cast<int>(patch.y),
                          static_cast<int>(patch.w), static_cast<int>(patch.h)};
    if (!inside(placed, screen_) || (clipArea_ && !inside(placed, *clipArea_))) {
        return false;
    }
    const Drawn* under = plainUnder(placed);
    if (under == nullptr) {
        const CornerCache::Scaled* scaled = corners_.scaled(placed.w, placed.h, uv);
        if (scaled == nullptr) {
            return false;
        }
        list_->blit(scaled->pixels.get(), disc_, patch, uv, color, &scaled->parts);
        return true;
    }
    const SurfaceImage* kept = corners_.get(placed.w, placed.h, uv, color, under->color);
    if (kept == nullptr) {
        return false;
    }
    // Both colours are already in the pixels, hence the white tint.
    list_->copy(nullptr, patch, {}, {255, 255, 255, 255}, true, *kept);
    return true;
}

void UiDrawer::drawFill(const UiImage& image, const SDL_FRect& target, SDL_Texture* texture,
                        const UvRect& uv, SDL_Color color) {
    fill_.clear();
    // Fill geometry works with y up; the rectangle's lower-left corner is at the bottom.
    const Rect area{target.x, -(target.y + target.h), target.w, target.h};
    if (image.fillMethod == FillMethod::Horizontal) {
        horizontalFill(area, image.fillAmount, fill_);
    } else {
        // Any method but Horizontal is radial; None does not get here, as planImage gives it
        // another kind.
        radialFill(area, image.fillAmount, fill_);
    }
    vertices_.clear();
    for (const FillVertex& corner : fill_) {
        const float u = uv.left + corner.uv.x * (uv.right - uv.left);
        // A corner's uv is a share of the rectangle with 0 at the bottom, so it runs from
        // uv.bottom towards uv.top.
        const float v = uv.bottom + corner.uv.y * (uv.top - uv.bottom);
        vertices_.push_back({{corner.position.x, -corner.position.y}, color, {u, v}});
    }
    list_->triangles(texture, vertices_.data(), static_cast<int>(vertices_.size()));
}

std::vector<DrawnText> UiDrawer::drawnTexts() const {
    std::vector<DrawnText> drawn;
    for (const auto& [text, laidOut] : texts_) {
        if (laidOut.frame == frame_) {
            drawn.push_back({laidOut.text, laidOut.request.box, laidOut.overflows});
        }
    }
    // Top to bottom, then left to right, so the result does not hang on the order of texts_, whose
    // keys are addresses.
    std::sort(drawn.begin(), drawn.end(), [](const DrawnText& a, const DrawnText& b) {
        return std::tie(a.box.y, a.box.x, a.text) < std::tie(b.box.y, b.box.x, b.text);
    });
    return drawn;
}

// Lays the text out again only when its words or its request changed; a new colour alone does not
// move a glyph. Returns the pixels the text may touch, which drawElement notes for later drawing.
SDL_Rect UiDrawer::drawText(const UiText& text, const SDL_FRect& target, float scale) {
    TextRequest request;
    request.face = faceOf(text.font);
    request.pixelSize = text.fontSize * scale;
    request.box = target;
    request.alignment = text.alignment;
    request.wrap = true;
    LaidOutText& laidOut = texts_[&text];
    // Frame 0 marks an entry that the lookup above has just made.
    if (laidOut.frame == 0 || laidOut.text != text.text || !sameRequest(laidOut.request, request)) {
        laidOut.text = text.text;
        laidOut.request = request;
        laidOut.glyphs.clear();
        // The blended label belongs to the old glyphs, and keptLabel, which compares only colours
        // and size, could take it for current.
        laidOut.over.clear();
        layouter_.layOut(text.text, request, laidOut.glyphs);
        laidOut.overflows = reachesPast(laidOut.glyphs, target);
        ++stats_.textLayouts;
    }
    laidOut.frame = frame_;
    const SDL_Color color = toSdlColor(text.color);
    if (direct_) {
        // The baked label already carries the text's colour, so both copies below use white.
        // Without one, the glyphs are drawn singly from the atlas.
        if (auto baked = labels_.get(laidOut.glyphs.data(), laidOut.glyphs.size(), color, false)) {
            if (const SurfaceImage* kept = keptLabel(laidOut, *baked, color)) {
                list_->copy(nullptr, baked->target, {}, {255, 255, 255, 255}, true, *kept);
            } else {
                list_->copy(nullptr, baked->target, {}, {255, 255, 255, 255}, false, baked->image);
            }
            return reach(baked->target);
        }
    }
    // Starts empty, and SDL's union with an empty rectangle gives the other one. A text without
    // glyphs returns it empty, which intersects nothing.
    SDL_Rect area{};
    for (const PlacedGlyph& glyph : laidOut.glyphs) {
        list_->copy(atlas_.texture(), glyph.target, GlyphAtlas::uvOf(glyph.source), color, false);
        const SDL_Rect touched = reach(glyph.target);
        SDL_UnionRect(&area, &touched, &area);
    }
    return area;
}

// Gives the label blended onto the single plain colour beneath it, which can then be written
// without blending, or null when there is no such colour. The pixels live in `laidOut.over`, so
// the result holds until that text is laid out or blended anew.
const SurfaceImage* UiDrawer::keptLabel(LaidOutText& laidOut, const LabelCache::Baked& baked,
                                        SDL_Color color) {
    const SurfaceImage& image = baked.image;
    const SDL_Rect placed{static_cast<int>(baked.target.x), static_cast<int>(baked.target.y),
                          static_cast<int>(baked.target.w), static_cast<int>(baked.target.h)};
    // At another size than its own the label would have to be scaled.
    if (!direct_ || image.pixels == nullptr || placed.w != image.width ||
        placed.h != image.height) {
        return nullptr;
    }
    const Drawn* under = plainUnder(placed);
    if (under == nullptr) {
        return nullptr;
    }
    const SDL_Color b = under->color;
    const PixelOrder order = textures_.pixelOrder();
    const std::uint32_t below = packedPixel({b.r, b.g, b.b, 255}, order);
    const SDL_Color was = laidOut.overColor;
    // Blended again only when the background, the text's colour or the label's size has changed.
    const bool current = !laidOut.over.empty() && laidOut.overBelow == below && was.r == color.r &&
                         was.g == color.g && was.b == color.b && was.a == color.a &&
                         laidOut.overImage.width == image.width &&
                         laidOut.overImage.height == image.height;
    if (!current) {
        // Blended by the same copy that draws it into the surface, onto the colour under it.
        laidOut.over.assign(static_cast<std::size_t>(image.width) * image.height, below);
        // The surface only borrows the memory of `over`: the blend lands there directly, and
        // freeing the surface leaves the pixels in place.
        SDL_Surface* scratch =
            SDL_CreateRGBSurfaceWithFormatFrom(laidOut.over.data(), image.width, image.height, 32,
                                               image.width * 4, sdlFormatOf(order));
        if (scratch == nullptr) {
            // At this point `over` holds bare background; left filled, it could pass for a
            // finished label on a later frame.
            laidOut.over.clear();
            return nullptr;
        }
        const SurfaceTarget into{scratch, {0, 0, image.width, image.height}, {0, 0}};
        copyImage(into, image, {0, 0, image.width, image.height},
                  {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)},
                  {255, 255, 255, 255}, true);
        SDL_FreeSurface(scratch);
        laidOut.overBelow = below;
        laidOut.overColor = color;
        laidOut.overImage = {laidOut.over.data(), image.width, image.height};
    }
    return &laidOut.overImage;
}

}  // namespace platform
