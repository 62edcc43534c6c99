#include "platform/backend/web/web_page.hpp"

#include <SDL.h>
#include <emscripten.h>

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
        renderer_ = FrameRenderer::forWindow(engine, window_.get(), options.assetsFolder);
        sdlRenderer_ = SDL_GetRenderer(window_.get());
        followWindowSize(window_.get(), sdlRenderer_, engine, input_);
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
        renderer_->present();
        countPresentedFrame();
    }

    int exitCode() const override { return 0; }

private:
    Engine& engine_;
    WebPageOptions options_;
    SdlPtr<SDL_Window> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SdlInputTranslator input_;
    std::vector<SDL_Event> pending_;
    // Since when the page has found no frame due; none right after a frame.
    std::optional<double> waitingSince_;
    double last_ = 0;

    void handle(const SDL_Event& event, BackendFrame& frame) {
        renderer_->processEvent(event);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            followWindowSize(window_.get(), sdlRenderer_, engine_, input_);
        }
        input_.translate(event, frame.events);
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
