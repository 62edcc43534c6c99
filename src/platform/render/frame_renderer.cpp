/*
 * Draws the engine's frames in three passes, world, UI and GUI, and then shows them or reads them
 * back. create makes the SDL renderer and registers the passes as engine hooks that share one
 * State. The frame lives either on a memory surface, whose pixels the engine writes itself, or in
 * a target texture that SDL draws on; ensureTarget chooses whenever the screen size changes. The
 * world pass has to run first, because it sets the target, starts the counts and lays out the UI,
 * and the GUI pass last, because it closes the frame's counts.
 */
#include "platform/render/frame_renderer.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/resource_file.hpp"
#include "platform/gui/font_lookup.hpp"
#include "platform/gui/gui_renderer.hpp"
#include "platform/render/internal/draw_color.hpp"
#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/geometry_batch.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/label_cache.hpp"
#include "platform/render/internal/sdl_rasteriser.hpp"
#include "platform/render/internal/surface_rasteriser.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/render/internal/ui_drawer.hpp"
#include "platform/render/internal/world_drawer.hpp"
#include "platform/render/letterbox.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "platform/services/log.hpp"

namespace platform {

namespace {

// The renderer made last, or null. Destroying it does not bring an earlier one back.
FrameRenderer* currentRenderer = nullptr;

constexpr const char* kDiscImage = "ui/disc.png";
constexpr int kSweepEveryFrames = 120;

// Held in the other order than the frame's, as R, G, B, A bytes are on the desktop.
SdlPtr<SDL_Texture> loadUiImage(SDL_Renderer* renderer, const std::filesystem::path& file,
                                PixelOrder frameOrder) {
    const std::vector<std::uint8_t> bytes = readResourceFile(file, "UI image");
    PixelBuffer pixels;
    try {
        pixels = decodePng(bytes, 4);
    } catch (const PngError& error) {
        throw PngError("UI image " + file.string() + " does not decode: " + error.what());
    }
    const Uint32 format = sdlFormatOf(otherOrder(frameOrder));
    SdlPtr<SDL_Texture> texture(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height));
    if (!texture) {
        throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
    }
    // Source and converted pixels both take 4 bytes, so one pitch serves both sides.
    const int pitch = pixels.width * 4;
    std::vector<std::uint8_t> held(pixels.bytes.size());
    // The second call is skipped when the first fails, so SDL_GetError below speaks of the call
    // that went wrong.
    if (SDL_ConvertPixels(pixels.width, pixels.height, SDL_PIXELFORMAT_RGBA32, pixels.bytes.data(),
                          pitch, format, held.data(), pitch) != 0 ||
        SDL_UpdateTexture(texture.get(), nullptr, held.data(), pitch) != 0) {
        throw std::runtime_error("cannot take in UI image " + file.string() + ": " +
                                 SDL_GetError());
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

// What the passes share. Members are built in the order of their declaration and destroyed in
// reverse, and that order matters: the surface must outlive the software renderer that draws on
// it, and the renderer must outlive the textures, atlas and target made from it. A new member that
// holds SDL textures belongs below the renderer.
struct FrameRenderer::State {
    State(Engine& running, SDL_Window* shownIn, SdlPtr<SDL_Surface> base, SdlPtr<SDL_Renderer> made,
          const std::filesystem::path& assets, PixelOrder pixelOrder)
        : engine(running),
          window(shownIn),
          order(pixelOrder),
          baseSurface(std::move(base)),
          renderer(std::move(made)),
          textures(renderer.get(), order),
          atlas(renderer.get(), assets / "fonts", order),
          labels(renderer.get(), atlas),
          batch(renderer.get()),
          bySdl(renderer.get(), batch),
          disc(loadUiImage(renderer.get(), assets / kDiscImage, order)),
          world(textures, atlas, labels),
          ui(renderer.get(), textures, atlas, labels, disc.get()),
          gui(renderer.get(), shownIn, assets / "fonts", order) {
        // This has to come before ensureTarget, which points rasteriser at intoSurface when the
        // frame fits the base surface.
        if (baseSurface) {
            intoSurface.emplace(renderer.get(), baseSurface.get(), batch);
        }
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        ensureTarget();
    }

    void ensureTarget();
    void drawWorld();
    void drawUi();
    void guardedPass(const char* name, bool& reported, const std::function<void()>& pass);

    Engine& engine;
    SDL_Window* window;
    PixelOrder order;  // of the surface, the frame texture and every texture drawn on them
    SdlPtr<SDL_Surface> baseSurface;  // offscreen and a page's: what the software renderer draws on
    SdlPtr<SDL_Renderer> renderer;
    TextureCache textures;
    GlyphAtlas atlas;
    LabelCache labels;
    GeometryBatch batch;
    SdlRasteriser bySdl;
    std::optional<SurfaceRasteriser> intoSurface;  // offscreen and a page's
    // Points into this same object, so a State must stay where it was built; create makes it in
    // place and shares it by pointer.
    Rasteriser* rasteriser = &bySdl;               // the one writing this frame's pixels
    DrawList list;                                 // the pass being drawn
    SdlPtr<SDL_Texture> disc;
    WorldDrawer world;
    UiDrawer ui;
    GuiRenderer gui;
    // Null while the frame is drawn on baseSurface. SDL takes a null target as the renderer's own
    // output, which is then that surface, so the calls that set it need no special case.
    SdlPtr<SDL_Texture> target;
    // The size the frame was last set up for. Starting at 0 x 0 makes the constructor's
    // ensureTarget do the full setup for a non-empty screen.
    int width = 0;
    int height = 0;
    long long framesDrawn = 0;
    // batch.drawCalls() as the world pass began; the GUI pass subtracts it. With 500 here and 530
    // at the end, the frame took 30.
    long long drawCallsAtFrameStart = 0;
    long long lastFrameDrawCalls = 0;
    // One flag for each pass, set at its first failure and not cleared again, so a later,
    // different failure of the same pass is not logged.
    bool worldReported = false;
    bool uiReported = false;
    bool guiReported = false;
};

// Makes the frame match the engine's screen size. At an unchanged size it only selects the target
// again, since other calls may have left another one set, and the old pixels stay. At a new size
// the old frame is dropped and a black one takes its place.
void FrameRenderer::State::ensureTarget() {
    const int wantedWidth = engine.screenWidth();
    const int wantedHeight = engine.screenHeight();
    if (wantedWidth == width && wantedHeight == height) {
        SDL_SetRenderTarget(renderer.get(), target.get());
        return;
    }
    // intoSurface writes to the base surface, so it must not stay chosen for a frame held in a
    // texture. The old target is deselected before it is freed.
    rasteriser = &bySdl;
    SDL_SetRenderTarget(renderer.get(), nullptr);
    target.reset();
    // Offscreen, the frame is drawn on the surface itself while the screen keeps the size it
    // had at the start, so the engine writes its pixels (SurfaceRasteriser); any other size gets
    // a texture that SDL draws on, as a window always does.
    const bool onBase =
        baseSurface && baseSurface->w == wantedWidth && baseSurface->h == wantedHeight;
    // With a 640 x 480 base surface, going to 800 x 600 makes a texture, and going back to 640 x
    // 480 uses the surface again.
    if (!onBase) {
        target.reset(SDL_CreateTexture(renderer.get(), sdlFormatOf(order), SDL_TEXTUREACCESS_TARGET,
                                       wantedWidth, wantedHeight));
        if (!target) {
            throw std::runtime_error(std::string("cannot make the frame texture: ") +
                                     SDL_GetError());
        }
    }
    if (onBase) {
        rasteriser = &*intoSurface;
    }
    width = wantedWidth;
    height = wantedHeight;
    SDL_SetRenderTarget(renderer.get(), target.get());
    // A new target texture has undefined contents until something is drawn, so it starts out
    // black.
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
}

// Keeps one pass's failure from stopping the passes after it: a std::exception ends here, while
// anything else thrown goes on to the engine.
void FrameRenderer::State::guardedPass(const char* name, bool& reported,
                                       const std::function<void()>& pass) {
    try {
        pass();
    } catch (const std::exception& error) {
        // Once per pass: the same failure would otherwise fill the log every frame.
        if (!reported) {
            engine.log().write(describeException(error) + " (drawing the " + name + ")");
        }
        reported = true;
        // The batch is shared between passes, so whatever the failed one left in it is dealt with
        // before the next one adds its own.
        batch.flush();
    }
}

// The first pass of a frame. Besides drawing the world it prepares the target, the draw call
// count, the label cache and the UI layout, which the later passes rely on even when there is no
// camera.
void FrameRenderer::State::drawWorld() {
    ensureTarget();
    drawCallsAtFrameStart = batch.drawCalls();
    labels.startFrame();  // the world's numbers and, offscreen, the UI's texts
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    // The UI is laid out before the world is drawn because it tells which rows it leaves open; the
    // world is then drawn for those rows only. An empty range, with first at or past end, skips
    // the world altogether.
    const TargetRows open = ui.layOutFrame(engine);
    if (open.first >= open.end) {
        return;  // the UI covers every pixel
    }
    Ref<Camera> camera = Camera::main();
    // The comparison is exact. A viewport that is only nearly full counts as partial, which costs
    // one extra clear.
    const bool fullView = camera && camera->viewport == Rect{0, 0, 1, 1};
    if (!fullView) {  // a full view paints every pixel with its background anyway
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
    }
    if (!camera) {
        return;
    }
    const Rect view = camera->pixelRect();
    // pixelRect counts y from the bottom and SDL from the top. In a frame 600 high, a view at y
    // 100 and 200 high starts at row 600 - 100 - 200 = 300.
    const SDL_Rect area{static_cast<int>(view.x),
                        static_cast<int>(static_cast<float>(height) - view.y - view.height),
                        static_cast<int>(view.width), static_cast<int>(view.height)};
    list.clear();
    list.clip(area);
    world.draw(engine, *camera, list, rasteriser->writesPixels());  // its background first
    rasteriser->draw(list, open);
}

// Uses the layout that drawWorld made earlier in the frame. The list is shared with the world
// pass, so it is emptied first.
void FrameRenderer::State::drawUi() {
    list.clear();
    ui.draw(engine, list, rasteriser->writesPixels());
    rasteriser->draw(list, {});
}

// Names a missing file before any SDL object is made. The cast needs the FontFace values to run
// from 0 to kFontFaceCount - 1 without gaps.
void FrameRenderer::checkAssets(const std::filesystem::path& assetsFolder) {
    for (int face = 0; face < kFontFaceCount; ++face) {
        const auto file = fontFile(assetsFolder / "fonts", static_cast<FontFace>(face));
        if (!std::filesystem::is_regular_file(file)) {
            throw MissingResourceError("font " + file.string() + " is missing");
        }
    }
    const auto disc = assetsFolder / kDiscImage;
    if (!std::filesystem::is_regular_file(disc)) {
        throw MissingResourceError("UI image " + disc.string() + " is missing");
    }
}

// The common path of the three factories. onSurface selects a software renderer on a memory
// surface; otherwise the window gets an accelerated renderer, or a software one when that cannot
// be had.
std::unique_ptr<FrameRenderer> FrameRenderer::create(Engine& engine, SDL_Window* window,
                                                     bool onSurface,
                                                     const std::filesystem::path& assetsFolder,
                                                     PixelOrder order) {
    checkAssets(assetsFolder);
    SdlPtr<SDL_Surface> base;
    SdlPtr<SDL_Renderer> renderer;
    if (onSurface) {
        // Each side is raised to at least 1, so a screen of size 0 still gets a surface with
        // pixels.
        base.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(engine.screenWidth(), 1),
                                                  std::max(engine.screenHeight(), 1), 32,
                                                  sdlFormatOf(order)));
        // If either the surface or its renderer fails, renderer stays null and the shared check
        // below throws.
        if (base) {
            renderer.reset(SDL_CreateSoftwareRenderer(base.get()));
        }
    } else {
        renderer.reset(SDL_CreateRenderer(
            window, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
        if (!renderer) {
            renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer) {
        throw std::runtime_error(std::string("cannot start drawing: ") + SDL_GetError());
    }
    auto state = std::make_shared<State>(engine, window, std::move(base), std::move(renderer),
                                         assetsFolder, order);
    // A shared pointer in the hooks would keep the State and its textures alive as long as the
    // engine holds them. Locking the weak one also keeps the State alive until the running hook
    // returns.
    std::weak_ptr<State> weak = state;
    // The engine keeps these hooks; once the renderer is gone they do nothing.
    engine.addPointerLayer(-10, [weak](Engine& running) {
        auto alive = weak.lock();
        return alive && alive->gui.takesPointer(running);
    });
    engine.addDrawPass(100, [weak](Engine&) {
        if (auto alive = weak.lock()) {
            alive->guardedPass("world", alive->worldReported, [&] { alive->drawWorld(); });
        }
    });
    engine.addDrawPass(200, [weak](Engine&) {
        if (auto alive = weak.lock()) {
            alive->guardedPass("UI", alive->uiReported, [&] { alive->drawUi(); });
        }
    });
    engine.addDrawPass(300, [weak](Engine& running) {
        if (auto alive = weak.lock()) {
            alive->guardedPass("GUI", alive->guiReported, [&] { alive->gui.draw(running); });
            // This runs outside guardedPass, so the count is closed and the sweep stays on
            // schedule even when the GUI pass failed. Sweeps come at frames 120, 240 and so on.
            alive->lastFrameDrawCalls = alive->batch.drawCalls() - alive->drawCallsAtFrameStart;
            if (++alive->framesDrawn % kSweepEveryFrames == 0) {
                alive->textures.sweep();
            }
        }
    });
    return std::unique_ptr<FrameRenderer>(new FrameRenderer(std::move(state)));
}

// Without a window present() does nothing; the frame is taken through lastFrame, readScreen or
// frameSurface.
std::unique_ptr<FrameRenderer> FrameRenderer::offscreen(Engine& engine,
                                                        const std::filesystem::path& assetsFolder,
                                                        PixelOrder order) {
    return create(engine, nullptr, true, assetsFolder, order);
}

// Has a window but draws on a memory surface, so present() leaves showing the frame to the page.
std::unique_ptr<FrameRenderer> FrameRenderer::forPage(Engine& engine, SDL_Window* window,
                                                      const std::filesystem::path& assetsFolder) {
    if (window == nullptr) {
        throw std::invalid_argument("FrameRenderer::forPage needs a window");
    }
    return create(engine, window, true, assetsFolder, PixelOrder::Abgr);
}

// No base surface is made here, so the frame is a target texture at every size and frameSurface()
// gives null.
std::unique_ptr<FrameRenderer> FrameRenderer::forWindow(Engine& engine, SDL_Window* window,
                                                        const std::filesystem::path& assetsFolder) {
    if (window == nullptr) {
        throw std::invalid_argument("FrameRenderer::forWindow needs a window");
    }
    return create(engine, window, false, assetsFolder, PixelOrder::Argb);
}

FrameRenderer::FrameRenderer(std::shared_ptr<State> state) : state_(std::move(state)) {
    currentRenderer = this;
}

FrameRenderer::~FrameRenderer() {
    // A renderer made later may have taken the place already, and it must keep it.
    if (currentRenderer == this) {
        currentRenderer = nullptr;
    }
}

FrameRenderer* FrameRenderer::current() {
    return currentRenderer;
}

// A reference to the GUI renderer's list, not a copy: copy it to keep the elements beyond this
// object's life.
const std::vector<gui::DrawnElement>& FrameRenderer::guiElements() const {
    return state_->gui.drawnElements();
}

std::vector<DrawnText> FrameRenderer::uiTexts() const {
    return state_->ui.drawnTexts();
}

// Set at the end of the GUI pass, so in the middle of a frame this is still the count of the frame
// before.
long long FrameRenderer::drawCalls() const {
    return state_->lastFrameDrawCalls;
}

int FrameRenderer::uiElementsDrawn() const {
    return state_->ui.stats().elementsDrawn;
}

int FrameRenderer::uiTextLayouts() const {
    return state_->ui.stats().textLayouts;
}

PixelBuffer FrameRenderer::lastFrame() const {
    State& state = *state_;
    // SDL reads from whichever target is selected, so the frame has to be selected first.
    SDL_SetRenderTarget(state.renderer.get(), state.target.get());
    PixelBuffer frame;
    frame.width = state.width;
    frame.height = state.height;
    frame.channels = 3;
    // Three bytes a pixel without padding between rows, top row first: 640 x 480 takes 921600
    // bytes.
    frame.bytes.resize(static_cast<std::size_t>(state.width) * state.height * 3);
    if (SDL_RenderReadPixels(state.renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24,
                             frame.bytes.data(), state.width * 3) != 0) {
        throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
    }
    return frame;
}

// Copies a part of the frame, measured from the lower-left corner, into the texture with its
// lower-left pixel at (destX, destY). Nothing is clipped: a rectangle that does not fit the screen
// or the texture is refused before anything is read.
void FrameRenderer::readScreen(Texture& into, Rect screenRect, int destX, int destY) {
    State& state = *state_;
    // The casts cut fractions towards zero, so a width of 0.9 becomes 0 and is refused below.
    const int x = static_cast<int>(screenRect.x);
    const int y = static_cast<int>(screenRect.y);
    const int width = static_cast<int>(screenRect.width);
    const int height = static_cast<int>(screenRect.height);
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > state.width ||
        y + height > state.height) {
        throw IndexOutOfRangeError(
            "screen rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
            std::to_string(width) + "x" + std::to_string(height) + " leaves the " +
            std::to_string(state.width) + "x" + std::to_string(state.height) + " screen");
    }
    if (destX < 0 || destY < 0 || destX + width > into.width() || destY + height > into.height()) {
        throw IndexOutOfRangeError(
            "a " + std::to_string(width) + "x" + std::to_string(height) + " capture at " +
            std::to_string(destX) + "," + std::to_string(destY) + " does not fit the " +
            std::to_string(into.width()) + "x" + std::to_string(into.height()) + " texture");
    }
    const int channels = into.channels();
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> read(rowBytes * static_cast<std::size_t>(height));
    SDL_SetRenderTarget(state.renderer.get(), state.target.get());
    // In a frame 480 high, y 100 with height 50 starts at SDL's row 480 - 100 - 50 = 330.
    const SDL_Rect area{x, state.height - y - height, width, height};
    // The format follows the texture's channel count, so that whole rows can be copied as bytes
    // below.
    if (SDL_RenderReadPixels(state.renderer.get(), &area,
                             channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24,
                             read.data(), static_cast<int>(rowBytes)) != 0) {
        throw std::runtime_error(std::string("cannot read the screen: ") + SDL_GetError());
    }
    // The read rows run top to bottom; the texture's run bottom to top.
    std::vector<std::uint8_t> pixels = into.pixels();
    const auto textureRow =
        static_cast<std::size_t>(into.width()) * static_cast<std::size_t>(channels);
    for (int row = 0; row < height; ++row) {
        const std::size_t to = static_cast<std::size_t>(destY + row) * textureRow +
                               static_cast<std::size_t>(destX) * static_cast<std::size_t>(channels);
        // For a capture 3 rows high, texture rows 0, 1 and 2 take read rows 2, 1 and 0.
        std::memcpy(pixels.data() + to,
                    read.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    // Pixels outside the captured area go back as they were. version() does not change, so the
    // caller still has to call apply() for the renderer to see the capture.
    into.setPixels(into.width(), into.height(), std::move(pixels));
}

// The base surface holds the current frame only while no target texture is in use, so this turns
// null when the screen takes another size. The surface stays owned by the renderer.
const SDL_Surface* FrameRenderer::frameSurface() const {
    return state_->target ? nullptr : state_->baseSurface.get();
}

void FrameRenderer::present() {
    State& state = *state_;
    if (state.window == nullptr || state.baseSurface) {
        return;  // nothing to show, or the page puts the frame on its canvas itself
    }
    SDL_Renderer* renderer = state.renderer.get();
    // The window has to be selected before its clip is lifted, since SDL keeps the window's clip
    // apart from a target texture's.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    // The frame is drawn at the window's size; one drawn just before the window changed size
    // is shown whole, evenly scaled and centred, never stretched to the new shape.
    int outputWidth = state.width;
    int outputHeight = state.height;
    // Both values start at the frame's size, so they stay usable if SDL cannot tell the output's.
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const SDL_Rect shown = letterboxed(state.width, state.height, outputWidth, outputHeight);
    // The bars beside the frame are not covered by the copy and would keep old contents. An 800 x
    // 600 frame in a 1000 x 600 window leaves 100 pixels on either side.
    if (shown.w != outputWidth || shown.h != outputHeight) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, state.target.get(), nullptr, &shown);
    SDL_RenderPresent(renderer);
    // Selects the frame again, so that drawing or reading after this does not land on the window.
    SDL_SetRenderTarget(renderer, state.target.get());
}

void FrameRenderer::processEvent(const SDL_Event& event) {
    state_->gui.processEvent(event);
}

}  // namespace platform
