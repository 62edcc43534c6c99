#include "platform/gui/gui_renderer.hpp"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/resource_file.hpp"
#include "platform/gui/font_face.hpp"
#include "platform/ui/ui_tree.hpp"

namespace platform {

namespace {

ImFont* addFont(std::vector<unsigned char>& bytes, float size) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes stay ours
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()),
                                                      size, &config);
}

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
                         const std::filesystem::path& fontsFolder)
    : window_(window),
      regularFont_(readResourceFile(fontsFolder / fontFileName(FontFace::Regular), "font")),
      boldFont_(readResourceFile(fontsFolder / fontFileName(FontFace::Bold), "font")) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFont* regular = addFont(regularFont_, kFontBaseSize);
    ImFont* bold = addFont(boldFont_, kFontBaseSize);
    setLook();
    if (window_ != nullptr) {
        ImGui_ImplSDL2_InitForSDLRenderer(window_);
    }
    ImGui_ImplSDLRenderer_Init(renderer);
    // Once the font atlas is in its texture, its pixels in memory are of no more use.
    ImGui_ImplSDLRenderer_CreateFontsTexture();
    io.Fonts->ClearTexData();
    frame_ = std::make_unique<gui::GuiFrame>(regular, bold, kFontBaseSize);
    ImGui::SetCurrentContext(previous != nullptr ? previous : context_);
}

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
    io.DeltaTime = std::max(1e-4f, engine.deltaTime());
    const Input& input = engine.input();
    const Vec3 pointer = input.pointerPosition();
    io.MousePos = ImVec2(pointer.x, height - pointer.y);
    io.MouseDown[0] = input.primaryHeld();

    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    gui::GuiFrame::setActive(frame_.get());
    for (const auto phase : {gui::GuiFrame::Phase::Layout, gui::GuiFrame::Phase::Draw}) {
        frame_->beginPass(phase, width, height);
        engine.runGuiPass();
        frame_->endPass();
    }
    gui::GuiFrame::setActive(nullptr);
    controlActive_ = ImGui::IsAnyItemActive();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform
