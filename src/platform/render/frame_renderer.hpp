#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/core/rect.hpp"
#include "platform/gui/gui_frame.hpp"
#include "platform/image/pixel_order.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/drawn_text.hpp"

namespace platform {

class Engine;

// Draws every frame of an engine with SDL_Renderer: the world through the main camera, then the
// UI canvases, then the immediate-mode GUI (engine draw passes 100, 200 and 300). It also
// registers the GUI's pointer layer (order -10), which takes the pointer before the UI's (see
// installUiPointer) and the world's hit areas.
//
// The frame is drawn at the engine's screen size (it follows setScreenSize), so it can be read
// back at any time until the next frame starts drawing: at the end of the frame, after the draw
// passes, is when routines waiting for the end of the frame run. Headless, the renderer is SDL's
// software renderer and needs no display: it draws on a surface of the screen size it starts
// with (and on a texture at any other size); in a window it draws into a texture, which
// present() shows; for a browser page it draws as headless, on a surface the page puts on its
// canvas itself (frameSurface). Each frame's pixels are written by the one rasteriser chosen for
// it: the engine's own writes into that surface while the screen keeps its starting size, SDL
// otherwise.
class FrameRenderer {
public:
    // Throws MissingResourceError naming the first missing font or UI image.
    static void checkAssets(const std::filesystem::path& assetsFolder);

    // Both check the assets first and throw MissingResourceError before drawing anything.
    // Offscreen frames are drawn in `order`; what is read back of them is the same either way.
    static std::unique_ptr<FrameRenderer> offscreen(Engine& engine,
                                                    const std::filesystem::path& assetsFolder,
                                                    PixelOrder order = PixelOrder::Argb);
    static std::unique_ptr<FrameRenderer> forWindow(Engine& engine, SDL_Window* window,
                                                    const std::filesystem::path& assetsFolder);
    // Draws as offscreen, on a surface of the screen's size at its creation, in the canvas's
    // byte order (Abgr); the window only gives the GUI its keyboard.
    static std::unique_ptr<FrameRenderer> forPage(Engine& engine, SDL_Window* window,
                                                  const std::filesystem::path& assetsFolder);

    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;
    ~FrameRenderer();

    // The one renderer drawing now, for game code such as the screenshot; null when none.
    static FrameRenderer* current();

    // The last drawn frame: rows top to bottom, RGB.
    PixelBuffer lastFrame() const;
    // Copies a rectangle of the drawn screen (pixels, origin lower-left; cut to whole pixels)
    // into the texture with its lower-left corner at (destX, destY). The texture is not
    // applied. Throws IndexOutOfRangeError when the rectangle leaves the screen or the texture.
    void readScreen(Texture& into, Rect screenRect, int destX, int destY);

    // The surface the last frame was drawn on (32 bits a pixel in the renderer's pixel order, rows
    // top to bottom): offscreen or for a page, while the screen keeps the size the renderer started
    // with; else null. A page sets its pixels' alpha to 255 as it puts them on the canvas; no
    // colour drawn later depends on the alpha below it.
    const SDL_Surface* frameSurface() const;

    // Window: shows the drawn frame (with vsync where the display offers it).
    void present();
    // Window: hands the GUI its keyboard and text events.
    void processEvent(const SDL_Event& event);

    // The immediate-mode GUI's labels, buttons and sliders of the last frame, for automation
    // (GUI coordinates, origin upper-left).
    const std::vector<gui::DrawnElement>& guiElements() const;
    // The UI's texts of the last frame, for automation (SDL's pixels, origin upper-left).
    std::vector<DrawnText> uiTexts() const;

    // Draw calls made by the last frame, for the benchmark.
    long long drawCalls() const;
    // UI elements drawn and texts laid out by the last frame.
    int uiElementsDrawn() const;
    int uiTextLayouts() const;

private:
    struct State;
    static std::unique_ptr<FrameRenderer> create(Engine& engine, SDL_Window* window, bool onSurface,
                                                 const std::filesystem::path& assetsFolder,
                                                 PixelOrder order);
    explicit FrameRenderer(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace platform
