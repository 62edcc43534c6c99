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

// How much of a kept placement must land on a display for the window to open there: enough to
// see it and take it by its edge.
constexpr int kLeastVisible = 64;

// The window's size: as asked, or smaller with the same shape when the display is smaller.
SDL_Rect fittedSize(int width, int height, int display) {
    SDL_Rect usable{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return {0, 0, width, height};
    }
    const double scale = std::min(
        {1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
    return {0, 0, std::max(1, static_cast<int>(width * scale)),
            std::max(1, static_cast<int>(height * scale))};
}

// The display that shows enough of the rectangle, or none.
std::optional<int> displayShowing(const SDL_Rect& area) {
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect usable;
        SDL_Rect shown;
        if (SDL_GetDisplayUsableBounds(display, &usable) == 0 &&
            SDL_IntersectRect(&area, &usable, &shown) == SDL_TRUE &&
            shown.w >= std::min(area.w, kLeastVisible) &&
            shown.h >= std::min(area.h, kLeastVisible)) {
            return display;
        }
    }
    return std::nullopt;
}

// Where the window opens: at its kept placement when a display shows enough of it, else
// centred on the first display; never larger than the display.
SDL_Rect openingArea(const DesktopOptions& options) {
    if (options.placement) {
        const WindowPlacement& kept = *options.placement;
        const SDL_Rect area{kept.x, kept.y, kept.width, kept.height};
        if (const std::optional<int> display = displayShowing(area)) {
            const SDL_Rect size = fittedSize(kept.width, kept.height, *display);
            return {kept.x, kept.y, size.w, size.h};
        }
    }
    const SDL_Rect size = fittedSize(options.width, options.height, 0);
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
            size.w, size.h};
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
        const SDL_Rect area = openingArea(options);
        window_.reset(SDL_CreateWindow(options.title.c_str(), area.x, area.y, area.w, area.h,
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
        notePlacement();
        last_ = SDL_GetPerformanceCounter();
    }

    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    // However the run ends, the window keeps its place for the next one.
    ~DesktopWindow() override {
        // A window that was never seen out of fullscreen or maximised has no place to keep.
        if (options_.keepPlacement && placement_.width > 0 && placement_.height > 0) {
            options_.keepPlacement(placement_);
        }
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
    WindowPlacement placement_;  // out of fullscreen and not maximised, as last seen

    void notePlacement() {
        if ((SDL_GetWindowFlags(window_.get()) &
             (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
              SDL_WINDOW_MINIMIZED)) != 0) {
            return;
        }
        SDL_GetWindowPosition(window_.get(), &placement_.x, &placement_.y);
        SDL_GetWindowSize(window_.get(), &placement_.width, &placement_.height);
    }

    // Back out of fullscreen, the window returns to where it stood before, even where no
    // window manager restores it (a bare X server).
    void toggleFullscreen() {
        if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        SDL_SetWindowFullscreen(window_.get(), 0);
        if (placement_.width > 0 && placement_.height > 0) {
            SDL_SetWindowSize(window_.get(), placement_.width, placement_.height);
            SDL_SetWindowPosition(window_.get(), placement_.x, placement_.y);
        }
        followWindowSize(window_.get(), sdlRenderer_, engine_, input_);
    }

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
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_MOVED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            notePlacement();
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
            event.key.repeat == 0) {
            toggleFullscreen();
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
