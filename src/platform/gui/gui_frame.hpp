#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui.hpp"

struct ImFont;

namespace platform {
class GuiFontAtlas;
}

namespace platform::gui {

// An element the draw pass drew: its kind ("label", "button" or "slider"), its text (a
// slider's value, cut to a whole number) and its rectangle in GUI coordinates.
struct DrawnElement {
    std::string kind;
    std::string text;
    Rect rect;
};

// One frame of the GUI: the layout pass records what every group holds, the draw pass places
// the elements from those records and draws them with Dear ImGui. The facade's functions go to
// the frame whose pass is running.
class GuiFrame {
public:
    enum class Phase { Layout, Draw };

    explicit GuiFrame(GuiFontAtlas& fonts) : fonts_(fonts) {}

    // Starts a pass; the layout pass forgets the last frame's records.
    void beginPass(Phase phase, float screenWidth, float screenHeight);
    // Ends a pass: closes what a component left open, so one component cannot break the next.
    void endPass();
    Phase phase() const { return phase_; }

    // The areas drawn in the last draw pass, to tell whether the GUI has the pointer.
    const std::vector<Rect>& drawnAreas() const { return drawnAreas_; }
    // The labels, buttons and sliders of the last draw pass, each once, in drawing order.
    const std::vector<DrawnElement>& drawnElements() const { return drawnElements_; }

    // Makes `frame` the one the facade's functions go to (null outside the GUI passes).
    static void setActive(GuiFrame* frame);

    void label(const Rect& rect, std::string_view text);
    void beginArea(const Rect& rect, const Style& box);
    void endArea();
    void beginVertical();
    void endVertical();
    void space(float pixels);
    void flexibleSpace();
    void label(std::string_view text);
    float horizontalSlider(float value, float left, float right);
    bool button(std::string_view text);

private:
    struct Item {
        float height = 0;  // fixed height, or least height of a stretching group
        bool flexible = false;
        int group = -1;      // a nested group
        float allotted = 0;  // set by the draw pass
    };
    struct Group {
        Rect rect;
        std::vector<Item> items;
        std::size_t next = 0;  // the draw pass's next item
        float cursor = 0;
        bool isArea = false;
    };

    // The group elements go into now; throws std::logic_error outside an area.
    Group& openGroup(const char* element);
    // Layout: records an element; draw: returns its rectangle.
    Rect place(float height, bool flexible, const char* element);
    int openNested(bool isArea, const Rect& rect);
    void distribute(Group& group, const Rect& rect);
    float naturalHeight(const Group& group) const;
    // Both passes ask for the font of every text they place, so the atlas learns its sizes
    // from the layout pass and has them baked for the draw pass.
    ImFont* fontOf(const Style& style) const;
    void drawText(const Rect& rect, std::string_view text, const Style& style, bool background);
    float textHeight(std::string_view text, const Style& style) const;
    // Pushes the style's font at its size for a Dear ImGui control; popped by popControlFont.
    void pushControlFont(const Style& style) const;
    void popControlFont() const;

    GuiFontAtlas& fonts_;
    Phase phase_ = Phase::Layout;
    Rect screen_;
    std::vector<Group> groups_;
    std::vector<int> open_;
    int nextGroup_ = 0;  // draw pass: the next recorded group
    int widgetId_ = 0;
    std::vector<Rect> drawnAreas_;
    std::vector<DrawnElement> drawnElements_;
    std::string scratch_;
};

}  // namespace platform::gui
