#include "platform/backend/web/web_page.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/frame_loop.hpp"
#include "platform/backend/sdl/sdl_input.hpp"
#include "platform/backend/sdl/window_frame.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

namespace {

// The page can tell when the game first drew and whether it draws while nothing changes:
// Module.presentedFrames counts the frames shown, Module.firstFrameTime is when the first was
// (performance.now(), milliseconds after the page started loading).
EM_JS(void, countPresentedFrame, (), {
    if (!Module.presentedFrames) {
        Module.firstFrameTime = performance.now();
        Module.presentedFrames = 0;
    }
    Module.presentedFrames++;
});

// The page's own showFault (index.html) where it has one.
EM_JS(void, putFaultInPage, (const char* message), {
    const text = UTF8ToString(message);
    console.error(text);
    if (typeof Module.showFault == 'function') {
        Module.showFault(text);
    }
});

// Rows `top` to `top + rows` of the frame, the canvas's R, G, B, A bytes already (the renderer
// draws for a page in that order), onto the canvas. The ImageData over the wasm memory holding
// the whole frame is kept between frames (made again when the memory grows or the surface
// moves or changes size), so the browser reads the pixels where the game drew them, with no
// copy in between. The canvas's 2D context is opaque, as the game's frame is.
EM_JS(void, putRowsOnCanvas, (const void* pixels, int width, int height, int top, int rows), {
    if (!Module.frameContext) {
        Module.frameContext = Module.canvas.getContext('2d', {alpha : false});
    }
    let image = Module.frameImage;
    if (!image || image.data.buffer != HEAPU8.buffer || image.data.byteOffset != pixels ||
        image.width != width || image.height != height) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                              width, height);
        Module.frameImage = image;
    }
    Module.frameContext.putImageData(image, 0, 0, 0, top, width, rows);
});

// The rows handed to the browser at once: a band of a quarter of a megabyte is still in the
// processor's cache, just made opaque, when the browser reads it.
constexpr int kBandBytes = 256 * 1024;

// Even an opaque canvas shows a pixel's alpha, and a blend leaves the frame's alpha a level or
// two under 255 where something was blended onto it (the sum of its two shares rounds down). No
// colour the game draws depends on the alpha below it, so each band is made opaque where it
// lies, four pixels at a time.
void makeOpaque(std::uint32_t* pixels, std::size_t count) {
    const v128_t opaque = wasm_i32x4_splat(static_cast<std::int32_t>(0xFF000000u));
    std::size_t at = 0;
    for (; at + 4 <= count; at += 4) {
        wasm_v128_store(pixels + at, wasm_v128_or(wasm_v128_load(pixels + at), opaque));
    }
    for (; at < count; ++at) {
        pixels[at] |= 0xFF000000u;
    }
}

// SDL's rows of 32-bit pixels follow one another with no gap, as the ImageData's do.
void putOnCanvas(const SDL_Surface& surface) {
    const int bandRows = std::max(1, kBandBytes / surface.pitch);
    auto* pixels = static_cast<std::uint32_t*>(surface.pixels);
    for (int top = 0; top < surface.h; top += bandRows) {
        const int rows = std::min(bandRows, surface.h - top);
        makeOpaque(pixels + static_cast<std::ptrdiff_t>(top) * surface.w,
                   static_cast<std::size_t>(rows) * static_cast<std::size_t>(surface.w));
        putRowsOnCanvas(surface.pixels, surface.w, surface.h, top, rows);
    }
}

double secondsNow() {
    return emscripten_get_now() / 1000.0;
}

class BrowserPage final : public WebPage {
public:
    BrowserPage(Engine& engine, const WebPageOptions& options)
        : engine_(engine), options_(options), input_(true) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw BackendError(std::string("the browser gives no video: ") + SDL_GetError());
        }
        // The size is the page's: SDL follows the canvas's size in the page's layout.
        window_.reset(SDL_CreateWindow("tilepaint", SDL_WINDOWPOS_UNDEFINED,
                                       SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) {
            throw BackendError(std::string("the page has no canvas to draw on: ") + SDL_GetError());
        }
        followWindowSize(window_.get(), nullptr, engine, input_);
        fitRendererToScreen();
        last_ = secondsNow();
    }

    ~BrowserPage() override {
        renderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool due() override {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            pending_.push_back(event);
        }
        if (engine_.frameCount() == 0 || !pending_.empty()) {
            return true;
        }
        const double now = secondsNow();
        if (!waitingSince_) {
            waitingSince_ = now;
        }
        return !input_.paused() && now - *waitingSince_ >= engine_.nextWakeTime() - engine_.time();
    }

    std::optional<BackendFrame> nextFrame() override {
        BackendFrame frame;
        const double start = secondsNow();
        frame.idleSeconds = waitingSince_ ? start - *waitingSince_ : 0;
        waitingSince_.reset();
        bool resized = false;
        for (const SDL_Event& event : pending_) {
            resized = resized || (event.type == SDL_WINDOWEVENT &&
                                  event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
            handle(event, frame);
        }
        const bool sawEvents = !pending_.empty();
        pending_.clear();
        const double elapsed = start - last_ - frame.idleSeconds;
        last_ = start;
        const WindowFrameStart started{engine_.frameCount() == 0, resized, input_.paused(),
                                       sawEvents, elapsed};
        frame.seconds = windowFrameSeconds(started, options_.longestFrameSeconds);
        frame.draw = windowFrameDraw(started);
        return frame;
    }

    // The browser shows the canvas when the animation frame ends, at the display's rate.
    void present() override {
        const SDL_Surface* drawn = renderer_->frameSurface();
        if (drawn == nullptr) {
            return;  // no frame drawn at the screen's size yet
        }
        putOnCanvas(*drawn);
        countPresentedFrame();
    }

    int exitCode() const override { return 0; }

private:
    Engine& engine_;
    WebPageOptions options_;
    SdlPtr<SDL_Window> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    int rendererWidth_ = 0;  // the screen size renderer_ draws at
    int rendererHeight_ = 0;
    SdlInputTranslator input_;
    std::vector<SDL_Event> pending_;
    // Since when the page has found no frame due; none right after a frame.
    std::optional<double> waitingSince_;
    double last_ = 0;

    void handle(const SDL_Event& event, BackendFrame& frame) {
        renderer_->processEvent(event);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            followWindowSize(window_.get(), nullptr, engine_, input_);
            fitRendererToScreen();
        }
        input_.translate(event, frame.events);
    }

    // The game draws on a surface of the screen's size, the engine writing its pixels; a new
    // size (a rotated phone, a resized window) gets a renderer of its own.
    void fitRendererToScreen() {
        if (renderer_ && rendererWidth_ == engine_.screenWidth() &&
            rendererHeight_ == engine_.screenHeight()) {
            return;
        }
        renderer_.reset();
        renderer_ = FrameRenderer::forPage(engine_, window_.get(), options_.assetsFolder);
        rendererWidth_ = engine_.screenWidth();
        rendererHeight_ = engine_.screenHeight();
    }
};

struct AnimationFrames {
    FrameLoop& loop;
    WebPage& page;
};

// The run the browser calls back; a page runs one game.
AnimationFrames* running = nullptr;

void runDueFrame() {
    if (running == nullptr) {
        return;
    }
    bool goesOn = true;
    try {
        goesOn = !running->page.due() || running->loop.step();
    } catch (const std::exception& error) {
        showPageFault(std::string("tilepaint stopped: ") + error.what());
        goesOn = false;
    }
    if (!goesOn) {
        emscripten_cancel_main_loop();
        delete running;
        running = nullptr;
    }
}

// A hidden tab gets no animation frames, so the frame that brings the pause (and saves) runs
// as soon as the page is hidden, after SDL has heard of it.
EM_JS(void, runFrameWhenHidden, (), {
    document.addEventListener(
        'visibilitychange', function() {
            if (document.visibilityState == 'hidden') {
                Module._tilepaintRunDueFrame();
            }
        });
});

}  // namespace

std::unique_ptr<WebPage> openWebPage(Engine& engine, const WebPageOptions& options) {
    FrameRenderer::checkAssets(options.assetsFolder);
    // Before SDL's video starts, which reads them: a touch is a touch, not a mouse too.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    return std::make_unique<BrowserPage>(engine, options);
}

void runAtAnimationFrames(FrameLoop& loop, WebPage& page) {
    running = new AnimationFrames{loop, page};
    runFrameWhenHidden();
    // Rate 0: the browser's animation frames; the call returns without simulating a loop.
    emscripten_set_main_loop(runDueFrame, 0, false);
}

void showPageFault(const std::string& message) {
    putFaultInPage(message.c_str());
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void tilepaintRunDueFrame() {
    platform::runDueFrame();
}
