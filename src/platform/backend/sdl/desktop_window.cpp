#include "platform/backend/sdl/desktop_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/backend.hpp"
#include "platform/backend/sdl/sdl_input.hpp"
#include "platform/backend/sdl/window_frame.hpp"
#include "platform/backend/sdl/window_icon.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "platform/services/services.hpp"
#include "platform/services/termination.hpp"

namespace platform {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// The longest the window sleeps at once while it waits, so it sees a termination signal soon.
constexpr double kLongestWait = 0.25;

// Stops SDL's video when the window goes, however the run ends.
struct VideoSession {
    VideoSession() : started(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~VideoSession() {
        if (started) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
    bool started;
};

[[noreturn]] void noDisplay(const char* what) {
    throw BackendError(std::string("cannot open a window (") + what + ": " + SDL_GetError() +
                       "). Is there a display? Without one, run with --headless and a --script.");
}

// SDL falls back to a driver without a screen when it finds no display; that is only wanted
// when asked for by name.
bool hasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") {
        return true;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && name == asked;
}

// The window's size: as asked, or smaller with the same shape when the display is smaller.
SDL_Rect fittedSize(const DesktopOptions& options) {
    SDL_Rect usable{0, 0, options.width, options.height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return {0, 0, options.width, options.height};
    }
    const double scale = std::min({1.0, static_cast<double>(usable.w) / options.width,
                                   static_cast<double>(usable.h) / options.height});
    return {0, 0, std::max(1, static_cast<int>(options.width * scale)),
            std::max(1, static_cast<int>(options.height * scale))};
}

// F12, over any scene: the developer's panel.
void handleDeveloperKey(const SDL_Event& event, const DesktopOptions& options) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0 &&
        options.onDeveloperKey) {
        options.onDeveloperKey();
    }
}

// The window, its renderer and the input and clock that run it; SDL's video stops with it.
class DesktopWindow final : public Backend {
public:
    DesktopWindow(Engine& engine, Services& services, const DesktopOptions& options)
        : engine_(engine), options_(options), input_(options.mouseAsTouch) {
        if (!video_.started) {
            noDisplay("no video");
        }
        if (!hasScreen()) {
            SDL_SetError("only the %s video driver", SDL_GetCurrentVideoDriver());
            noDisplay("no display");
        }
        const SDL_Rect size = fittedSize(options);
        window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) {
            noDisplay("no window");
        }
        if (!options.icon.empty()) {
            setWindowIcon(window_.get(), options.icon, services.log());
        }
        renderer_ = FrameRenderer::forWindow(engine, window_.get(), options.assetsFolder);
        sdlRenderer_ = SDL_GetRenderer(window_.get());
        followWindowSize(window_.get(), sdlRenderer_, engine, input_);
        last_ = SDL_GetPerformanceCounter();
    }

    std::optional<BackendFrame> nextFrame() override {
        BackendFrame frame;
        std::optional<SDL_Event> first;
        frame.idleSeconds = waitUntilDue(first);
        // Whatever the player did, or the window went through, is drawn.
        bool sawEvents = false;
        bool exposed = false;
        SDL_Event event;
        while (first || SDL_PollEvent(&event) != 0) {
            if (first) {
                event = *first;
                first.reset();
            }
            sawEvents = true;
            exposed = exposed || (event.type == SDL_WINDOWEVENT &&
                                  (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED));
            handle(event, frame);
        }
        frameStart_ = SDL_GetPerformanceCounter();
        const double elapsed =
            static_cast<double>(frameStart_ - last_) / ticksPerSecond_ - frame.idleSeconds;
        last_ = frameStart_;
        const WindowFrameStart started{engine_.frameCount() == 0, exposed, input_.paused(),
                                       sawEvents, elapsed};
        frame.seconds = windowFrameSeconds(started, options_.longestFrameSeconds);
        frame.draw = windowFrameDraw(started);
        presented_ = false;
        return frame;
    }

    void present() override {
        renderer_->present();
        presented_ = true;
        // Without vsync (a software renderer) the window keeps to 60 frames a second itself.
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / ticksPerSecond_;
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0 &&
            (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0 && spent < kFrameSeconds) {
            SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
        }
    }

    int exitCode() const override { return 0; }

private:
    Engine& engine_;
    DesktopOptions options_;
    const VideoSession video_;
    SdlPtr<SDL_Window> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SdlInputTranslator input_;
    const double ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last_ = 0;
    Uint64 frameStart_ = 0;
    bool presented_ = false;

    void handle(const SDL_Event& event, BackendFrame& frame) {
        renderer_->processEvent(event);
        handleDeveloperKey(event, options_);
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            frame.last = true;
            return;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            followWindowSize(window_.get(), sdlRenderer_, engine_, input_);
        }
        input_.translate(event, frame.events);
    }

    // Waits, without drawing, until an event comes (kept in `first`) or the engine wants its
    // next frame (never for a paused game), and keeps a run of undrawn frames to the frame
    // rate. The seconds waited with nothing due.
    double waitUntilDue(std::optional<SDL_Event>& first) {
        if (engine_.frameCount() == 0) {
            return 0;
        }
        const auto secondsSince = [&](Uint64 from) {
            return static_cast<double>(SDL_GetPerformanceCounter() - from) / ticksPerSecond_;
        };
        if (!presented_ && secondsSince(frameStart_) < kFrameSeconds) {
            SDL_Delay(static_cast<Uint32>((kFrameSeconds - secondsSince(frameStart_)) * 1000));
        }
        const double due = input_.paused() ? std::numeric_limits<double>::infinity()
                                           : engine_.nextWakeTime() - engine_.time();
        const Uint64 idleStart = SDL_GetPerformanceCounter();
        // In short waits, so a termination signal is seen soon.
        while (terminationSignal() == 0) {
            const double left = due - secondsSince(idleStart);
            if (left <= 0) {
                break;
            }
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(
                                                 std::min(left, kLongestWait) * 1000))) != 0) {
                first = event;
                break;
            }
        }
        return secondsSince(idleStart);
    }
};

}  // namespace

std::unique_ptr<Backend> openDesktopWindow(Engine& engine, Services& services,
                                           const DesktopOptions& options) {
    FrameRenderer::checkAssets(options.assetsFolder);
    // Before SDL's video starts, which reads them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    return std::make_unique<DesktopWindow>(engine, services, options);
}

}  // namespace platform
