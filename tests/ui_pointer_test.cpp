/*
 * Sends touches and wheel turns through whole frames and checks who gets them: a button, a drag
 * listener, a scroll view or the world behind the UI. The fixture puts a counting hit area under
 * the canvas, so a press that the UI lets through shows up in its count, while clicks are
 * collected by button name. A second fixture adds a scroll view with content taller than itself.
 * Event order matters throughout, because a press decides who owns the pointer until the release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/core/zoom_gestures.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/drag_events.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/engine_fixture.hpp"
#include "support/ui_elements.hpp"
#include "support/world_presses.hpp"

using platform::InputEvents;
using platform::ObjectRef;
using platform::Vec2;
using platform::ZoomGestures;
using TouchKind = platform::InputEvents::TouchKind;

namespace {

// A canvas on the reference screen (one canvas unit is one pixel) over a world hit area that
// covers the whole screen.
class UiPointerTest : public EngineFixture {
protected:
    UiPointerTest() {
        router.install(*engine);
        auto camera = engine->createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->setPosition({0, 0, -10});
        camera->addComponent<platform::Camera>();
        auto ground = engine->createObject("Ground");
        ground->addComponent<platform::HitArea>().setSize({100, 100});
        world = &ground->addComponent<WorldPresses>();
        canvas = engine->createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
    }
    // A UI element centred at canvas point `centre` (from the lower-left), with an image.
    ObjectRef element(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size) {
        return imageElement(*engine, name, parent, centre, size);
    }
    // Without a parent the button goes on the canvas. It is 100 x 60 around its centre, so one at
    // (270, 100) covers 220 to 320 across and 70 to 130 up; the press points below are chosen from
    // such sums.
    platform::Button& button(const std::string& name, Vec2 centre, ObjectRef parent = nullptr) {
        auto object = element(name, parent ? parent : canvas, centre, {100, 60});
        auto& made = object->addComponent<platform::Button>();
        made.onClick.addListener([this, name] { clicks.push_back(name); });
        return made;
    }
    void press(Vec2 at) { touch(TouchKind::Down, at); }
    void move(Vec2 at) { touch(TouchKind::Move, at); }
    void release(Vec2 at) { touch(TouchKind::Up, at); }
    // Each call gives one touch to one frame, with the same number 1 each time, so successive
    // calls are the same finger.
    void touch(TouchKind kind, Vec2 at) {
        InputEvents events;
        events.touches.push_back({kind, 1, at});
        frame(events);
    }

    platform::UiPointerRouter router;
    WorldPresses* world = nullptr;
    ObjectRef canvas;
    // Names of the clicked buttons in click order, added by the listener that button() attaches.
    std::vector<std::string> clicks;
};

TEST_F(UiPointerTest, ATapOnAButtonClicksItAndNeverReachesTheWorld) {
    button("Play", {270, 100});
    press({290, 110});
    // Looked at between press and release, since that is the only time the button is held.
    EXPECT_TRUE(engine->findByPath("Canvas/Play")->component<platform::Button>().pressed());
    release({290, 110});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    EXPECT_EQ(world->presses, 0);

    // Beside the button the world has the press.
    press({100, 500});
    release({100, 500});
    EXPECT_EQ(world->presses, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiPointerTest, TheTopmostElementTakesThePressAndItsButtonAboveItClicks) {
    button("Under", {270, 300});
    // Drawn later, so on top: a button whose icon child takes the pointer.
    platform::Button& over = button("Over", {300, 300});
    // The icon covers the middle of Over and has no button of its own, so the click has to be
    // passed up to its parent. Under also contains (300, 300) and must stay silent.
    element("Icon", over.object(), {50, 30}, {40, 40});
    press({300, 300});
    release({300, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});

    // An image that lets the pointer through does not hide what is under it.
    element("Glass", canvas, {270, 300}, {400, 400})->component<platform::UiImage>().takesPointer =
        false;
    // x 240 is inside Under, which starts at 220, but outside Over, which starts at 250, so only
    // the glass lies above Under here.
    press({240, 300});
    release({240, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

TEST_F(UiPointerTest, NoClickWhenTheReleaseIsElsewhereOrTheButtonCannotBeUsed) {
    platform::Button& play = button("Play", {270, 100});
    press({270, 100});
    move({270, 400});
    // Sliding off the button already ends its pressed look, before the finger lifts.
    EXPECT_FALSE(play.pressed());
    release({270, 400});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(world->presses, 0);  // the press began on the UI

    play.interactable = false;
    press({270, 100});
    release({270, 100});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointerTest, AClickListenerThatThrowsIsReportedAndTheGameGoesOn) {
    platform::Button& play = button("Play", {270, 100});
    // Added after the listener from button(), which therefore records "Play" before this one
    // throws.
    play.onClick.addListener([] { throw std::runtime_error("boom"); });
    press({270, 100});
    release({270, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    // Stops the test here if nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines().back().find("boom"), std::string::npos);
    EXPECT_NE(logLines().back().find("Button.onClick"), std::string::npos);
}

TEST_F(UiPointerTest, DragEventsRunBoundMethodsAndADragIsNoClick) {
    // Records the order of the calls, so a missing, repeated or misplaced event shows in one
    // comparison.
    class Dragged : public platform::ComponentOf<Dragged> {
    public:
        std::vector<std::string> calls;
        void began() { calls.push_back("begin"); }
        void dragged() { calls.push_back("drag"); }
        void ended() { calls.push_back("end"); }
    };
    platform::Button& handle = button("Handle", {270, 480});
    auto& events = handle.sceneObject().addComponent<platform::DragEvents>();
    auto& target = handle.sceneObject().addComponent<Dragged>();
    const auto ref = handle.sceneObject().getComponent<Dragged>();
    events.onBeginDrag.addListener(platform::bindMethod(ref, &Dragged::began));
    events.onDrag.addListener(platform::bindMethod(ref, &Dragged::dragged));
    events.onEndDrag.addListener(platform::bindMethod(ref, &Dragged::ended));

    press({270, 480});
    move({274, 480});  // under the drag threshold
    EXPECT_TRUE(target.calls.empty());
    // Now 20 pixels from the press, so this one move raises both the begin and the first drag
    // event.
    move({290, 480});
    move({290, 480});  // no movement: no drag event
    move({300, 470});
    release({300, 470});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointerTest, AnAreaThatPassesPressesRaisesDragsAndLetsTheWorldHaveThePointer) {
    std::vector<std::string> calls;
    ObjectRef area = element("Area", canvas, {270, 480}, {540, 600});
    area->component<platform::UiImage>().takesPointer = false;
    auto& events = area->addComponent<platform::DragEvents>();
    // Together with takesPointer off, this lets the area hear drags while the press still goes to
    // the world.
    events.passesPresses = true;
    events.onBeginDrag.addListener([&] { calls.push_back("begin"); });
    events.onDrag.addListener([&] { calls.push_back("drag"); });
    events.onEndDrag.addListener([&] { calls.push_back("end"); });
    button("Over", {270, 300});

    press({270, 480});
    EXPECT_EQ(world->presses, 1) << "the press reaches the world";
    move({290, 480});
    move({400, 480});
    release({400, 480});
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));

    // A control on the area takes its presses as ever, and the area sees no drag.
    calls.clear();
    // The button lies inside the area, which spans 180 to 780 in height. It owns this press, so
    // the world count stays at 1.
    press({270, 300});
    move({300, 300});
    release({300, 300});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(world->presses, 1);

    // Outside the area a drag is nobody's.
    press({270, 900});
    move({300, 900});
    release({300, 900});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(world->presses, 2);
}

TEST_F(UiPointerTest, ListsEveryButtonWithItsPathAndScreenRectangle) {
    button("Play", {270, 100});
    auto panel = element("Panel", canvas, {270, 600}, {300, 300});
    button("Close", {250, 250}, panel);
    // Turns off the parent only; Close must still be listed, but as inactive because of its panel.
    panel->setActive(false);
    const std::vector<platform::ButtonState> buttons = platform::listButtons(*engine);
    // Guards the indexing below, which would read past the end of a shorter list.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].path, "Canvas/Play");
    EXPECT_TRUE(buttons[0].active);
    EXPECT_EQ(buttons[0].rect, (platform::Rect{220, 70, 100, 60}));
    EXPECT_EQ(buttons[1].path, "Canvas/Panel/Close");
    EXPECT_FALSE(buttons[1].active);
}

// A view 400 x 600 in the middle of the screen with a 400 x 2000 content hanging from its top.
class ScrollViewTest : public UiPointerTest {
protected:
    ScrollViewTest() {
        view = element("View", canvas, {270, 480}, {400, 600});
        scroll = &view->addComponent<platform::ScrollView>();
        content = engine->createObject("Content", view);
        auto& rect = content->addComponent<platform::LayoutRect>();
        // With anchors and pivot all at the top centre, the content's position is its top edge,
        // which is what contentTop() reads.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
        rect.size = {400, 2000};
        scroll->content = content;
        // One frame lays the new elements out, so that the tests start from real positions: the
        // view from 180 to 780 and the content's top at 780.
        frames(1);
    }
    float contentTop() { return content->position().y; }  // screen pixels

    ObjectRef view;
    ObjectRef content;
    platform::ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, ADragMovesTheContentsWorldYAndTheEndsStopIt) {
    EXPECT_FLOAT_EQ(contentTop(), 780);
    press({270, 300});
    move({270, 320});  // past the threshold: the drag begins, keeping up with the finger
    move({270, 520});
    // The whole 220 pixels since the press count, including those spent on passing the threshold.
    EXPECT_FLOAT_EQ(contentTop(), 780 + 220);
    // Pulling down past the start stops with the content's top at the view's top.
    move({270, 100});
    EXPECT_FLOAT_EQ(contentTop(), 780);
    // Pushing far up stops with the content's bottom at the view's bottom.
    move({270, 2500});
    // The content can travel its height less the view's, 2000 - 600 = 1400. The finger has gone
    // far beyond the view, but the drag it began there goes on.
    EXPECT_FLOAT_EQ(contentTop(), 780 + 1400);
    release({270, 2500});
    EXPECT_EQ(world->presses, 0);
}

TEST_F(ScrollViewTest, TheContentGlidesOnAfterAFlingAndSlowsDown) {
    press({270, 300});
    // Six frames of 20 pixels each give the view a steady speed to carry on with after the
    // release.
    for (int y = 320; y <= 420; y += 20) {
        move({270, static_cast<float>(y)});
    }
    const float released = contentTop();
    release({270, 420});
    frames(1);
    const float firstStep = contentTop() - released;
    EXPECT_GT(firstStep, 10);  // about 20 pixels a frame at the release
    float previous = contentTop();
    frames(30);
    const float laterStep = contentTop() - previous;
    EXPECT_GT(laterStep, 0);
    previous = contentTop();
    frames(1);
    // Compares one frame with one frame; laterStep covers 30 of them and only shows that the
    // content still moved.
    EXPECT_LT(contentTop() - previous, firstStep);
    frames(600);
    // The glide must come to a full stop, not just become very slow.
    EXPECT_EQ(scroll->velocity(), 0);
    EXPECT_LE(contentTop(), 780 + 1400);
}

TEST_F(ScrollViewTest, ButtonsInTheContentClickOnATapButNotOnADrag) {
    // The content's bottom is at 780 - 2000 = -1220, so the button's centre is at 680 on the
    // screen and it covers 650 to 710.
    button("Picture", {200, 1900}, content);  // near the content's top, inside the view
    press({270, 700});
    release({270, 700});
    EXPECT_EQ(clicks, std::vector<std::string>{"Picture"});
    press({270, 700});
    move({270, 760});
    // The button has moved up 60 with the content and is still under the finger, so it is the drag
    // that rules out the click.
    release({270, 760});
    EXPECT_EQ(clicks.size(), 1u);
    // At least 60, not exactly, since the content may glide on after the release.
    EXPECT_GE(contentTop(), 780 + 60);
}

TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderThePointer) {
    InputEvents events;
    events.pointerMoved = true;
    events.pointer = {270, 480};
    events.wheel = -2;  // toward the player: further down the content
    frame(events);
    // Content moves up as the wheel turns toward the player, by wheelStep for each unit.
    EXPECT_FLOAT_EQ(contentTop(), 780 + 2 * scroll->wheelStep);
    EXPECT_TRUE(platform::scrollViewAt(*engine, {270, 480}));
    EXPECT_FALSE(platform::scrollViewAt(*engine, {10, 10}));
}

TEST_F(ScrollViewTest, OffTheViewTheWheelPinchesTheWorldAboutThePointer) {
    // Placed where the left of the two made-up fingers will land, 100 pixels beside the pointer,
    // to show that it does not count as a tap.
    button("UnderTheLeftFinger", {370, 100});
    InputEvents events;
    events.pointerMoved = true;
    // y 100 is below the view's bottom edge at 180, so the wheel is not the view's to use.
    events.pointer = {470, 100};
    events.wheel = 1;
    frame(events);
    EXPECT_FLOAT_EQ(contentTop(), 780);
    const platform::Input& input = engine->input();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).position, (Vec2{370, 100}));
    EXPECT_EQ(input.touch(1).position, (Vec2{570, 100}));
    frames(1);
    // The fingers start 200 apart, and one wheel unit spreads them to 220 in the next frame.
    EXPECT_NEAR(input.touch(1).position.x - input.touch(0).position.x, 220, 1e-3);
    // The fingers stay down for a number of frames after the last wheel turn; one frame more and
    // both must be gone.
    frames(ZoomGestures::kPinchRestFrames + 1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(clicks.empty()) << "fingers that land together are a pinch, not a tap";
}

TEST_F(ScrollViewTest, WhatLiesOutsideTheViewTakesNoPointer) {
    // Far down the content, below the view's bottom edge at 180.
    button("Hidden", {200, 100}, content);
    // The content reaches down past this point, but below the view's edge the press belongs to the
    // world.
    press({270, 150});
    release({270, 150});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(world->presses, 1);
}

}  // namespace
