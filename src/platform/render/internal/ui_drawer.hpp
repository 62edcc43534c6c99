#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/rect.hpp"
#include "platform/render/drawn_text.hpp"
#include "platform/render/internal/corner_cache.hpp"
#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/label_cache.hpp"
#include "platform/render/internal/rasteriser.hpp"
#include "platform/render/internal/scaled_copy_cache.hpp"
#include "platform/render/internal/text_layout.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/ui/fill_geometry.hpp"

namespace platform {

class Engine;
class UiImage;
class UiText;
struct UiElement;

// Draws the canvases: images (sprite or plain, tinted, filled, rounded) and texts, in the UI's
// drawing order, cut to the views of scroll views. It lays the UI out once a frame, draws only
// what the views leave in sight, and lays a text out again only when its words, size, place or
// alignment change. It records what it draws into the UI pass's draw list, with the pixels of
// its copies for a rasteriser that writes them itself.
class UiDrawer {
public:
    // What the last frame drew, for tests and the benchmark.
    struct Stats {
        int elementsDrawn = 0;  // elements with an image or a text drawn
        int textLayouts = 0;    // texts laid out again
    };

    // `disc` is the UI image that rounded rectangles are cut from (a white disc). For a
    // rasteriser that writes pixels, texts come whole from `labels`.
    UiDrawer(SDL_Renderer* renderer, TextureCache& textures, GlyphAtlas& atlas, LabelCache& labels,
             SDL_Texture* disc);

    // Lays the UI out for this frame (before the world is drawn) and gives the rows the world
    // shows in: all but those that opaque plain images as wide as the screen cover from its top
    // and from its bottom edge (the colouring scene's control panel and colour bar); none when
    // an opaque image covers the whole screen.
    TargetRows layOutFrame(const Engine& engine);
    // Records the UI as laid out (again, if anything changed since) into `into`, with the
    // pixels of what it copies when `withPixels` (the frame's rasteriser writes them).
    void draw(const Engine& engine, DrawList& into, bool withPixels);
    // The texts the last frame drew, top to bottom, then left to right.
    std::vector<DrawnText> drawnTexts() const;
    const Stats& stats() const { return stats_; }

private:
    struct LaidOutText {
        std::string text;
        TextRequest request;
        std::vector<PlacedGlyph> glyphs;
        bool overflows = false;
        long long frame = 0;  // the last frame that drew it
        // Its label blended once over the plain colour under it, copied as it is while the
        // words, the colour and what lies under them stay.
        std::vector<std::uint32_t> over;
        std::uint32_t overBelow = 0;
        SDL_Color overColor{};
        SurfaceImage overImage;
    };
    // What an element drew: a plain opaque fill, or anything else.
    struct Drawn {
        SDL_Rect area;
        bool plain;
        SDL_Color color;
    };
    // How an element's image is drawn.
    struct ImageDraw {
        enum class Kind { Copy, Blended, Fill, Rounded, Rect };
        Kind kind = Kind::Rect;
        SDL_Texture* texture = nullptr;
        SDL_Color color{};
        bool opaque = false;
        UvRect uv;
        const SurfaceImage* pixels = nullptr;  // for drawing straight into the surface
        SDL_FRect target{};                    // the copy's target: whole pixels for a Copy
        float radius = 0;
        const ScaledCopyCache::Scaled* scaled = nullptr;  // a Blended image, cut by alpha
    };
    struct Planned {
        const UiText* text = nullptr;
        bool drawsImage = false;
        SDL_FRect target{};
        float scale = 1;
        std::optional<SDL_Rect> clipArea;
        ImageDraw image;
    };

    void plan(const UiElement& element, float screenHeight, Planned& into);
    ImageDraw planImage(const UiImage& image, const Planned& planned, Color tint);
    void planCopy(const UiImage& image, SDL_Texture* uploaded, ImageDraw& draw);
    void planBlended(const UiImage& image, const std::optional<SDL_Rect>& clipArea,
                     ImageDraw& draw);
    void drawElement(const UiElement& element, const Planned& planned, float screenHeight);
    void drawImage(const ImageDraw& draw);
    void drawBlended(const ImageDraw& draw);
    void drawRounded(const SDL_FRect& target, float radius, SDL_Color color);
    // A corner of an opaque rounded panel from the corner cache: kept on the plain colour under
    // it, or scaled once and blended by SDL's blit over anything else; false when SDL's
    // renderer has to draw it.
    bool drawKeptCorner(const SDL_FRect& patch, const UvRect& uv, SDL_Color color);
    // Whether any pixel of a corner or edge of a rounded panel can show: a long scrolled list
    // of cards has most of them far off the screen, where SDL would only cut them away.
    bool inSight(const SDL_FRect& patch) const;
    void noteDrawn(const Planned& planned);
    // The plain fill drawn last over all of `area`, or null when something else was drawn
    // there since (or nothing was).
    const Drawn* plainUnder(const SDL_Rect& area) const;
    const SurfaceImage* keptLabel(LaidOutText& laidOut, const LabelCache::Baked& baked,
                                  SDL_Color color);
    void drawFill(const UiImage& image, const SDL_FRect& target, SDL_Texture* texture,
                  const UvRect& uv, SDL_Color color);
    // Returns the pixels it may have written.
    SDL_Rect drawText(const UiText& text, const SDL_FRect& target, float scale);
    void setClip(const std::optional<Rect>& clip, float screenHeight);

    TextureCache& textures_;
    GlyphAtlas& atlas_;
    LabelCache& labels_;
    SDL_Texture* disc_;
    TextLayouter layouter_;
    std::optional<Rect> clip_;
    std::optional<SDL_Rect> clipArea_;  // clip_ in SDL's pixels
    ScaledCopyCache scaledCopies_;
    bool software_ = false;  // SDL's software renderer, which scales slowly
    bool direct_ = false;    // the rasteriser writes pixels itself
    DrawList* list_ = nullptr;
    CornerCache corners_;
    // What the elements drawn so far this frame may have written, in drawing order.
    std::vector<Drawn> drawn_;
    std::vector<SDL_Rect> widthCovers_;  // opaque fills as wide as the screen, this frame
    SDL_Rect screen_{};
    std::vector<FillVertex> fill_;
    std::vector<SDL_Vertex> vertices_;
    // By the text component drawn; never read through the key, so a destroyed one's entry
    // only waits for the end of the frame.
    std::unordered_map<const UiText*, LaidOutText> texts_;
    long long frame_ = 0;
    Stats stats_;
};

}  // namespace platform
