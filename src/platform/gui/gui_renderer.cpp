/*
 * Runs one GUI frame for each call of draw(), inside a Dear ImGui context that this class creates
 * and destroys. The engine's screen size, time step and pointer go into that context, the
 * components run twice (once to measure, once to draw), and the resulting draw lists go to the SDL
 * renderer backend. Between frames the drawn areas and controlActive_ remain, and takesPointer()
 * answers from them, so its answer describes the last frame drawn.
 */
#include "platform/gui/gui_renderer.hpp"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/ui/ui_tree.hpp"

namespace platform {

namespace {

void setLook() {
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.FrameRounding = 12;
    style.GrabRounding = 12;
    style.GrabMinSize = 28;
    style.FrameBorderSize = 0;
    ImVec4* colors = style.Colors;
    colors[ImGuiCol_Button] = ImVec4(0.26f, 0.55f, 0.85f, 1);
    colors[ImGuiCol_ButtonHovered] = ImVec4(0.33f, 0.62f, 0.92f, 1);
    colors[ImGuiCol_ButtonActive] = ImVec4(0.20f, 0.45f, 0.72f, 1);
    colors[ImGuiCol_FrameBg] = ImVec4(1, 1, 1, 0.18f);
    colors[ImGuiCol_FrameBgHovered] = ImVec4(1, 1, 1, 0.25f);
    colors[ImGuiCol_FrameBgActive] = ImVec4(1, 1, 1, 0.32f);
    colors[ImGuiCol_SliderGrab] = ImVec4(1, 1, 1, 0.9f);
    colors[ImGuiCol_SliderGrabActive] = ImVec4(1, 1, 1, 1);
}

}  // namespace

GuiRenderer::GuiRenderer(SDL_Renderer* renderer, SDL_Window* window,
                         const std::filesystem::path& fontsFolder, PixelOrder order)
    : window_(window), fonts_(renderer, fontsFolder, gui::defaultSkin().label.fontSize, order) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext(fonts_.imguiAtlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // With no file name, Dear ImGui neither loads nor saves window settings on disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    setLook();
    if (window_ != nullptr) {
        ImGui_ImplSDL2_InitForSDLRenderer(window_);
    }
    // Draws Dear ImGui's lists; the font texture is the atlas's own, never the backend's.
    ImGui_ImplSDLRenderer_Init(renderer);
    frame_ = std::make_unique<gui::GuiFrame>(fonts_);
    // Puts back the context that was current before; if there was none, the new one stays current.
    ImGui::SetCurrentContext(previous != nullptr ? previous : context_);
}

// The backends keep their state in the current context, so this one is made current and they shut
// down before it is destroyed. The font atlas is a member and goes only after this body has run.
GuiRenderer::~GuiRenderer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_Shutdown();
    if (window_ != nullptr) {
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

void GuiRenderer::processEvent(const SDL_Event& event) {
    if (window_ == nullptr) {
        return;
    }
    // Mouse and touch events are dropped here because draw() sets the pointer itself.
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            ImGui::SetCurrentContext(context_);
            ImGui_ImplSDL2_ProcessEvent(&event);
            break;
        default:
            break;
    }
}

bool GuiRenderer::takesPointer(const Engine& engine) const {
    // A slider dragged beyond its area still holds the pointer.
    if (controlActive_) {
        return true;
    }
    const Vec3 pointer = engine.input().pointerPosition();
    const auto height = static_cast<float>(engine.screenHeight());
    return std::any_of(frame_->drawnAreas().begin(), frame_->drawnAreas().end(),
                       [&](const gui::Rect& area) {
                           return contains(gui::toScreenRect(area, height), pointer.x, pointer.y);
                       });
}

void GuiRenderer::draw(Engine& engine) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const auto width = static_cast<float>(engine.screenWidth());
    const auto height = static_cast<float>(engine.screenHeight());
    io.DisplaySize = ImVec2(width, height);
    // Dear ImGui needs a time step above zero, so a step of 0 becomes 0.0001 s.
    io.DeltaTime = std::max(1e-4f, engine.deltaTime());
    const Input& input = engine.input();
    const Vec3 pointer = input.pointerPosition();
    // The engine counts y from the bottom, Dear ImGui from the top: at height 1000, y 900 becomes
    // 100.
    io.MousePos = ImVec2(pointer.x, height - pointer.y);
    io.MouseDown[0] = input.primaryHeld();

    gui::GuiFrame::setActive(frame_.get());
    // The layout pass only measures, so it runs before Dear ImGui's frame: the atlas can then
    // bake the sizes it asked for in time for the draw pass.
    runPass(engine, gui::GuiFrame::Phase::Layout, width, height);
    fonts_.update();
    ImGui::NewFrame();
    runPass(engine, gui::GuiFrame::Phase::Draw, width, height);
    gui::GuiFrame::setActive(nullptr);
    controlActive_ = ImGui::IsAnyItemActive();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

// Both passes run the same component code; the draw pass matches elements to the layout records by
// their order, so components must issue the same sequence in each.
void GuiRenderer::runPass(Engine& engine, gui::GuiFrame::Phase phase, float width, float height) {
    frame_->beginPass(phase, width, height);
    engine.runGuiPass();
    frame_->endPass();
}

}  // namespace platform
