/*
 * Lays out and draws the GUI in two passes over the same sequence of calls. In the layout pass
 * each element records its height in the group open at the time, and a nested group's total is
 * handed to its parent when it closes; in the draw pass the groups are met again in the same
 * order, their heights are shared out, and each element gets a slot to draw in through Dear ImGui.
 * The free functions at the end forward to whichever GuiFrame was made active, and the shared skin
 * supplies the styles. Each pass runs from beginPass to endPass, layout first, since drawing
 * relies on the groups the layout left behind.
 */
#include "platform/gui/gui.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <stdexcept>

#include "platform/gui/gui_font_atlas.hpp"
#include "platform/gui/gui_frame.hpp"

namespace platform::gui {

namespace {

constexpr float kSpacing = 4;         // between the elements of a group
// Added twice to the font size: a button or slider in 24-pixel text is 24 + 2 * 10 = 44 pixels
// high.
constexpr float kButtonPadding = 10;  // above and below a button's text

// The frame that the free functions act on, not owned. While it is null they throw.
GuiFrame* activeFrame = nullptr;

// GetColorU32 also multiplies in the current ImGui style's global alpha.
ImU32 toImColor(Color color) {
    return ImGui::GetColorU32(ImVec4(color.r, color.g, color.b, color.a));
}

GuiFrame& frame(const char* what) {
    if (activeFrame == nullptr) {
        throw std::logic_error(std::string("gui::") + what + " belongs in a component's onGui()");
    }
    return *activeFrame;
}

// `room` is the width left beside the text. It is negative when the text is wider than its
// rectangle: with -20, centred text starts 10 pixels left of the edge and right-aligned text 20,
// and drawText clips what sticks out.
float horizontalOffset(Anchor anchor, float room) {
    switch (anchor) {
        case Anchor::UpperCenter:
        case Anchor::MiddleCenter:
        case Anchor::LowerCenter:
            return room / 2;
        case Anchor::UpperRight:
        case Anchor::MiddleRight:
        case Anchor::LowerRight:
            return room;
        default:
            return 0;
    }
}

float verticalOffset(Anchor anchor, float room) {
    switch (anchor) {
        case Anchor::MiddleLeft:
        case Anchor::MiddleCenter:
        case Anchor::MiddleRight:
            return room / 2;
        case Anchor::LowerLeft:
        case Anchor::LowerCenter:
        case Anchor::LowerRight:
            return room;
        default:
            return 0;
    }
}

}  // namespace

// The result's y is its lower edge measured from the bottom. On a 600-pixel screen, a rectangle at
// y 10 with height 40 gets y = 600 - 10 - 40 = 550.
platform::Rect toScreenRect(const Rect& rect, float screenHeight) {
    return {rect.x, screenHeight - rect.y - rect.height, rect.width, rect.height};
}

Skin defaultSkin() {
    Skin made;
    made.label = {20, false, Anchor::UpperLeft, Color::white(), {0, 0, 0, 0}, 0};
    made.box = {20, false, Anchor::UpperCenter, Color::white(), {0.1f, 0.1f, 0.12f, 0.6f}, 12};
    made.button = {24, false, Anchor::MiddleCenter, Color::white(), {0, 0, 0, 0}, 12};
    return made;
}

// Set a frame before components make GUI calls and nullptr afterwards, so that a call made
// elsewhere throws instead of reaching a stale frame.
void GuiFrame::setActive(GuiFrame* frame) {
    activeFrame = frame;
}

// Resetting nextGroup_ lets the draw pass pair its first opened group with the layout's first, and
// so on. The groups are cleared just for a layout pass, because drawing needs their measured
// items; the records of what was drawn stay until the next draw pass begins.
void GuiFrame::beginPass(Phase phase, float screenWidth, float screenHeight) {
    phase_ = phase;
    screen_ = {0, 0, screenWidth, screenHeight};
    open_.clear();
    nextGroup_ = 0;
    widgetId_ = 0;
    if (phase == Phase::Layout) {
        groups_.clear();
    } else {
        drawnAreas_.clear();
        drawnElements_.clear();
    }
}

// Closes whatever a component left open. Areas alone have an ImGui window, begun in the draw pass,
// so they alone need End(), which ImGui requires once for each Begin().
void GuiFrame::endPass() {
    while (!open_.empty()) {
        const bool area = groups_[static_cast<std::size_t>(open_.back())].isArea;
        open_.pop_back();
        if (area && phase_ == Phase::Draw) {
            ImGui::End();
        }
    }
}

ImFont* GuiFrame::fontOf(const Style& style) const {
    return fonts_.font(style.bold, style.fontSize);
}

void GuiFrame::pushControlFont(const Style& style) const {
    ImFont* font = fontOf(style);
    ImGui::PushFont(font);
    // 1 when the atlas has the size baked; a size it has yet to bake is scaled meanwhile.
    ImGui::SetWindowFontScale(style.fontSize / font->FontSize);
}

// The font scale belongs to the ImGui window and would otherwise carry over to later controls in
// the same area.
void GuiFrame::popControlFont() const {
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
}

// Measures without wrapping, so just the newlines in the text add lines. Fetching the font also
// notes its size as in use, which is why the stacked label needs no separate request in the layout
// pass.
float GuiFrame::textHeight(std::string_view text, const Style& style) const {
    return fontOf(style)
        ->CalcTextSizeA(style.fontSize, FLT_MAX, 0, text.data(), text.data() + text.size())
        .y;
}

// The whole block is placed vertically first, then each line horizontally. Two 20-pixel lines
// centred in a rectangle 100 high make a block of 40, so they start 30 and 50 pixels below its
// top.
void GuiFrame::drawText(const Rect& rect, std::string_view text, const Style& style,
                        bool background) {
    ImFont* font = fontOf(style);
    ImDrawList* list = background ? ImGui::GetBackgroundDrawList() : ImGui::GetWindowDrawList();
    if (style.background.a > 0) {
        list->AddRectFilled(ImVec2(rect.x, rect.y),
                            ImVec2(rect.x + rect.width, rect.y + rect.height),
                            toImColor(style.background), style.rounding);
    }
    const ImVec4 clip(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    const float blockHeight = textHeight(text, style);
    float y = rect.y + verticalOffset(style.alignment, rect.height - blockHeight);
    const ImU32 color = toImColor(style.textColor);
    // Line by line, so every line is aligned on its own.
    std::size_t begin = 0;
    // `<=` lets an empty text, or the empty line after a final newline, take one pass; begin then
    // becomes size + 1 and ends the loop.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        const ImVec2 size = font->CalcTextSizeA(style.fontSize, FLT_MAX, 0, first, last);
        const float x = rect.x + horizontalOffset(style.alignment, rect.width - size.x);
        // The last argument clips the glyphs to the rectangle, so text that is too long doesn't
        // spill over its neighbours.
        list->AddText(font, style.fontSize, ImVec2(x, y), color, first, last, 0, &clip);
        y += style.fontSize;
        begin = end + 1;
    }
}

// The returned reference lasts just until another group is added, since groups_ may then move its
// elements.
GuiFrame::Group& GuiFrame::openGroup(const char* element) {
    if (open_.empty()) {
        throw std::logic_error(std::string("gui::") + element +
                               " lays out in an area: call gui::beginArea first");
    }
    return groups_[static_cast<std::size_t>(open_.back())];
}

float GuiFrame::naturalHeight(const Group& group) const {
    float height = 0;
    for (const Item& item : group.items) {
        height += item.height;
    }
    // Without this guard, size() - 1 would wrap round to a huge number for an empty group.
    if (!group.items.empty()) {
        height += kSpacing * static_cast<float>(group.items.size() - 1);
    }
    return height;
}

// Gives each item its final height. In a group 200 high with items of 30, a flexible 0 and 30, the
// natural height is 60 + 2 * 4 = 68, so the flexible one gets 132 and the items start at 0, 34 and
// 170. When the items need more than the height, nothing shrinks and they run past the bottom.
void GuiFrame::distribute(Group& group, const Rect& rect) {
    group.rect = rect;
    group.cursor = rect.y;
    group.next = 0;
    const auto flexible = std::count_if(group.items.begin(), group.items.end(),
                                        [](const Item& item) { return item.flexible; });
    const float spare = std::max(0.0f, rect.height - naturalHeight(group));
    const float share = flexible > 0 ? spare / static_cast<float>(flexible) : 0;
    for (Item& item : group.items) {
        item.allotted = item.height + (item.flexible ? share : 0);
    }
}

// The two halves of the layout meet here: the layout pass appends an item and returns an empty
// rectangle, the draw pass takes the next item's allotted height and moves the cursor on. Items
// are matched by position alone, so a component must make the same calls in both passes to get the
// slots it measured.
Rect GuiFrame::place(float height, bool flexible, const char* element) {
    Group& group = openGroup(element);
    if (phase_ == Phase::Layout) {
        group.items.push_back({height, flexible, -1, 0});
        return {};
    }
    // An element the layout pass did not see (the component drew something else) gets its own
    // height below the others.
    const float allotted =
        group.next < group.items.size() ? group.items[group.next].allotted : height;
    ++group.next;
    const Rect slot{group.rect.x, group.cursor, group.rect.width, allotted};
    group.cursor += allotted + kSpacing;
    return slot;
}

int GuiFrame::openNested(bool isArea, const Rect& rect) {
    int index;
    // A group opened while drawing that the layout did not have is appended, and nextGroup_ moves
    // past it so that later extra groups are appended too.
    if (phase_ == Phase::Layout || nextGroup_ >= static_cast<int>(groups_.size())) {
        index = static_cast<int>(groups_.size());
        groups_.push_back({});
        groups_.back().isArea = isArea;
        if (phase_ == Phase::Draw) {
            ++nextGroup_;
        }
    } else {
        index = nextGroup_++;
    }
    if (phase_ == Phase::Draw) {
        // Shares out the height before any child is placed, as place() reads the allotted heights.
        distribute(groups_[static_cast<std::size_t>(index)], rect);
    }
    open_.push_back(index);
    return index;
}

// Stands outside the stacking, so it needs no open area. It goes to ImGui's background list, which
// lies beneath every window, so areas cover it.
void GuiFrame::label(const Rect& rect, std::string_view text) {
    if (phase_ == Phase::Layout) {
        fontOf(skin().label);  // so the atlas has its size by the draw pass
        return;
    }
    drawText(rect, text, skin().label, true);
    drawnElements_.push_back({"label", std::string(text), rect});
}

void GuiFrame::beginArea(const Rect& rect, const Style& box) {
    const int index = openNested(true, rect);
    if (phase_ == Phase::Layout) {
        groups_[static_cast<std::size_t>(index)].rect = rect;
        return;
    }
    drawnAreas_.push_back(rect);
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    // ImGui takes a zero size as a request to fit the content, so at least one pixel is asked for.
    ImGui::SetNextWindowSize(ImVec2(std::max(1.0f, rect.width), std::max(1.0f, rect.height)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    // ImGui's own minimum window size would enlarge small areas.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    // The group's index gives each area its own window name, the same from frame to frame while
    // the areas are opened in the same order. ImGui keeps window state by this name.
    const std::string name = "##area" + std::to_string(index);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar(3);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(rect.x, rect.y),
                                              ImVec2(rect.x + rect.width, rect.y + rect.height),
                                              toImColor(box.background), box.rounding);
}

void GuiFrame::endArea() {
    if (open_.empty() || !groups_[static_cast<std::size_t>(open_.back())].isArea) {
        throw std::logic_error("gui::endArea without an open area (or with a group still open)");
    }
    open_.pop_back();
    if (phase_ == Phase::Draw) {
        ImGui::End();
    }
}

void GuiFrame::beginVertical() {
    if (phase_ == Phase::Layout) {
        // The parent is kept as an index because openNested grows groups_, which can leave
        // references dangling. openGroup is called for its check alone: it throws when no area is
        // open, before the index is used.
        const int parent = open_.empty() ? -1 : open_.back();
        openGroup("beginVertical");
        const int index = openNested(false, {});
        // The height is entered as 0 and filled in by endVertical, once the children are known;
        // the item's group index links the two.
        groups_[static_cast<std::size_t>(parent)].items.push_back({0, false, index, 0});
        return;
    }
    const Rect slot = place(0, false, "beginVertical");
    openNested(false, slot);
}

// Inner groups close before outer ones, so each child's height is final when its parent adds it
// up. A 20-pixel label and a 44-pixel button give 20 + 44 + 4 = 68.
void GuiFrame::endVertical() {
    if (open_.empty() || groups_[static_cast<std::size_t>(open_.back())].isArea) {
        throw std::logic_error("gui::endVertical without an open vertical group");
    }
    const int index = open_.back();
    open_.pop_back();
    if (phase_ == Phase::Layout && !open_.empty()) {
        Group& child = groups_[static_cast<std::size_t>(index)];
        // One flexible item makes the whole group flexible in its parent, so a flexible space deep
        // inside still receives the height left over further up.
        const bool stretches = std::any_of(child.items.begin(), child.items.end(),
                                           [](const Item& item) { return item.flexible; });
        const float natural = naturalHeight(child);
        for (Item& item : groups_[static_cast<std::size_t>(open_.back())].items) {
            if (item.group == index) {
                item.height = natural;
                item.flexible = stretches;
            }
        }
    }
}

void GuiFrame::space(float pixels) {
    // Negative spaces count as zero, though the gap of kSpacing to the neighbouring elements still
    // applies.
    place(std::max(0.0f, pixels), false, "space");
}

void GuiFrame::flexibleSpace() {
    place(0, true, "flexibleSpace");
}

void GuiFrame::label(std::string_view text) {
    const Style& style = skin().label;
    const Rect slot = place(textHeight(text, style), false, "label");
    if (phase_ == Phase::Draw) {
        drawText(slot, text, style, false);
        drawnElements_.push_back({"label", std::string(text), slot});
    }
}

float GuiFrame::horizontalSlider(float value, float left, float right) {
    const Style& style = skin().button;
    const float height = style.fontSize + 2 * kButtonPadding;
    const Rect slot = place(height, false, "horizontalSlider");
    if (phase_ == Phase::Layout) {
        fontOf(style);
        return value;
    }
    // The running number tells apart controls that share a label. ImGui follows a drag or press
    // across frames by this id, so it stays with a control just while the controls before it
    // remain the same.
    ImGui::PushID(widgetId_++);
    ImGui::SetCursorScreenPos(ImVec2(slot.x, slot.y));
    pushControlFont(style);
    // Makes the slider's frame fill the slot, since ImGui derives its height from the font size
    // plus twice this padding: with a slot of 44 and text of 24, the padding is 10.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(kButtonPadding, (slot.height - style.fontSize) / 2));
    ImGui::SetNextItemWidth(slot.width);
    float shown = value;
    const bool reversed = left > right;
    ImGui::SliderFloat("##slider", &shown, reversed ? right : left, reversed ? left : right, "",
                       ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopStyleVar();
    popControlFont();
    ImGui::PopID();
    // The record holds the value cut to a whole number: 7.9 is noted as 7.
    drawnElements_.push_back({"slider", std::to_string(static_cast<long long>(shown)), slot});
    return shown;
}

bool GuiFrame::button(std::string_view text) {
    const Style& style = skin().button;
    const float height = style.fontSize + 2 * kButtonPadding;
    const Rect slot = place(height, false, "button");
    if (phase_ == Phase::Layout) {
        fontOf(style);
        return false;
    }
    ImGui::PushID(widgetId_++);
    ImGui::SetCursorScreenPos(ImVec2(slot.x, slot.y));
    pushControlFont(style);
    // ImGui needs a null-terminated string, which a string_view doesn't promise. The member keeps
    // its buffer between calls, sparing an allocation for most buttons.
    scratch_.assign(text);
    const bool pressed = ImGui::Button(scratch_.c_str(), ImVec2(slot.width, slot.height));
    popControlFont();
    ImGui::PopID();
    drawnElements_.push_back({"button", scratch_, slot});
    return pressed;
}

Skin& skin() {
    // Built at the first call, so it can be used from the start-up code of other files whatever
    // their order.
    static Skin shared = defaultSkin();
    return shared;
}

// This and the wrappers below go through frame(), which throws std::logic_error naming the
// function when no frame is active.
void label(const Rect& rect, std::string_view text) {
    frame("label").label(rect, text);
}
void beginArea(const Rect& rect) {
    // The box style is read at the time of the call, so a change to the skin affects areas begun
    // after it.
    frame("beginArea").beginArea(rect, skin().box);
}
void beginArea(const Rect& rect, const Style& box) {
    frame("beginArea").beginArea(rect, box);
}
void endArea() {
    frame("endArea").endArea();
}
void beginVertical() {
    frame("beginVertical").beginVertical();
}
void endVertical() {
    frame("endVertical").endVertical();
}
void space(float pixels) {
    frame("space").space(pixels);
}
void flexibleSpace() {
    frame("flexibleSpace").flexibleSpace();
}
void label(std::string_view text) {
    frame("label").label(text);
}
float horizontalSlider(float value, float left, float right) {
    return frame("horizontalSlider").horizontalSlider(value, left, right);
}
bool button(std::string_view text) {
    return frame("button").button(text);
}

}  // namespace platform::gui
