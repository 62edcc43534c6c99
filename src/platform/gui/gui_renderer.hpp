#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/gui/gui_font_atlas.hpp"
#include "platform/gui/gui_frame.hpp"

struct ImGuiContext;

namespace platform {

class Engine;

// Runs the immediate-mode GUI with its own Dear ImGui context: feeds it the engine's pointer,
// calls the components' GUI passes (layout, then draw) and draws the result with SDL_Renderer.
// With a window, it also takes the window's keyboard and text events through Dear ImGui's SDL2
// backend; the pointer always comes from the engine, so touches, the mouse and scripts drive
// it alike.
class GuiRenderer {
public:
    // The fonts are Comfortaa regular and bold from `fontsFolder`, baked at the sizes drawn, in
    // the frame's pixel order. SDL packs the vertex colours by the frame's own format.
    GuiRenderer(SDL_Renderer* renderer, SDL_Window* window,
                const std::filesystem::path& fontsFolder, PixelOrder order);
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;
    ~GuiRenderer();

    void draw(Engine& engine);
    // True when the pointer is over an area drawn last frame or a GUI control is in use.
    bool takesPointer(const Engine& engine) const;
    void processEvent(const SDL_Event& event);
    // What the last frame drew (GUI coordinates, origin upper-left).
    const std::vector<gui::DrawnElement>& drawnElements() const { return frame_->drawnElements(); }
    const GuiFontAtlas& fonts() const { return fonts_; }

private:
    void runPass(Engine& engine, gui::GuiFrame::Phase phase, float width, float height);

    SDL_Window* window_;
    GuiFontAtlas fonts_;  // outlives the context that draws with it
    ImGuiContext* context_;
    std::unique_ptr<gui::GuiFrame> frame_;
    bool controlActive_ = false;
};

}  // namespace platform
