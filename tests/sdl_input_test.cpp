/*
 * Feeds hand-made SDL events to the input translator and checks what it adds to an InputEvents
 * batch: touches, pointer, wheel, zoom, back key, pauses and dropped paths. Small builders fill in
 * the event fields a test needs and leave the rest zero. A batch gathers the results of several
 * translate calls, so a test takes a fresh one where it wants to see a single step alone. The
 * translator itself remembers held buttons, finger positions and reasons to pause between calls,
 * which makes the order of events part of what is tested. The last test goes one step further and
 * passes its batch on to a frame's Input.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/backend/sdl/sdl_input.hpp"
#include "platform/core/zoom_gestures.hpp"

using platform::InputEvents;
using platform::SdlInputTranslator;
using TouchKind = platform::InputEvents::TouchKind;

namespace {

SDL_Event mouseButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event wheel(float steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // The fraction lives only in preciseY: the cast cuts -0.5 to 0, so a translator that read the
    // whole steps would total 2 instead of 1.5 in the wheel test.
    event.wheel.preciseY = steps;
    event.wheel.y = static_cast<Sint32>(steps);
    return event;
}

SDL_Event key(bool down, SDL_Keycode code) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = code;
    return event;
}

SDL_Event window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// A 540 x 960 window drawn at twice the pixels (high DPI).
class SdlInputTest : public ::testing::Test {
protected:
    // Window size first, then drawn size: positions in events are doubled, and y is turned over
    // against a height of 1920.
    SdlInputTest() { input.setScreen(540, 960, 1080, 1920); }
    // True lets the left button act as a finger; the pointer-only test builds its own translator
    // with false.
    SdlInputTranslator input{true};
};

TEST_F(SdlInputTest, TheMouseIsOneTouchInPixelsFromTheLowerLeft) {
    InputEvents events;
    input.translate(mouseButton(true, 10, 20), events);
    input.translate(mouseMotion(30, 40), events);
    input.translate(mouseButton(false, 30, 40), events);
    ASSERT_EQ(events.touches.size(), 3u);
    EXPECT_EQ(events.touches[0].kind, TouchKind::Down);
    // Window point (10, 20) doubles to (20, 40) from the top, which is 1880 from the bottom.
    EXPECT_EQ(events.touches[0].position, (platform::Vec2{20, 1920 - 40}));
    EXPECT_EQ(events.touches[1].kind, TouchKind::Move);
    EXPECT_EQ(events.touches[1].position, (platform::Vec2{60, 1920 - 80}));
    EXPECT_EQ(events.touches[2].kind, TouchKind::Up);
    for (const auto& touch : events.touches) {
        // Down, move and up must share one id, or the drag would look like different fingers.
        EXPECT_EQ(touch.id, SdlInputTranslator::kMouseFinger);
    }
    // Without a button held, the mouse only moves the pointer.
    InputEvents hover;
    // The button was released above, so this motion must add no touch; a translator that forgot
    // the release would report a Move here.
    input.translate(mouseMotion(100, 100), hover);
    EXPECT_TRUE(hover.touches.empty());
    EXPECT_TRUE(hover.pointerMoved);
    EXPECT_EQ(hover.pointer, (platform::Vec2{200, 1920 - 200}));
}

TEST_F(SdlInputTest, WithMouseTouchSwitchedOffTheMouseOnlyPoints) {
    SdlInputTranslator pointerOnly(false);
    pointerOnly.setScreen(540, 960, 540, 960);
    InputEvents events;
    pointerOnly.translate(mouseButton(true, 10, 20), events);
    pointerOnly.translate(mouseMotion(30, 40), events);
    pointerOnly.translate(mouseButton(false, 30, 40), events);
    EXPECT_TRUE(events.touches.empty());
    EXPECT_TRUE(events.pointerMoved);
    // Drawn and window sizes are equal here, so nothing is scaled: y is 960 - 40 = 920, from the
    // last motion and release.
    EXPECT_EQ(events.pointer, (platform::Vec2{30, 920}));
}

TEST_F(SdlInputTest, TheWheelTrackpadPinchAndZoomKeysGoToTheEngineAsAsked) {
    InputEvents events;
    input.translate(wheel(2), events);
    input.translate(wheel(-0.5f), events);
    EXPECT_FLOAT_EQ(events.wheel, 1.5f);
    EXPECT_TRUE(events.touches.empty()) << "the engine decides between scroll and pinch";

    InputEvents keys;
    input.translate(key(true, SDLK_PLUS), keys);
    input.translate(key(false, SDLK_PLUS), keys);
    input.translate(key(true, SDLK_KP_PLUS), keys);
    input.translate(key(true, SDLK_MINUS), keys);
    input.translate(key(true, SDLK_HOME), keys);
    // Key steps multiply: two presses in and one out leave a single step, and the release of plus
    // counts for nothing.
    EXPECT_FLOAT_EQ(keys.zoom, platform::ZoomGestures::kZoomPerKey);
    // Home alone is listed as a key; the zoom keys show up only in the zoom factor.
    EXPECT_EQ(keys.keys, std::vector<platform::Key>{platform::Key::Home});
    EXPECT_TRUE(keys.touches.empty());
}

// Finger positions are fractions of the pad's width and height, from 0 to 1, not pixels.
SDL_Event trackpadFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 77;  // no touch screen SDL knows of: a trackpad
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Two fingers on a trackpad ask for a zoom by the ratio of their distances, whichever of them
// moves; one finger, or three, ask for none, and none of them is a touch.
TEST_F(SdlInputTest, TwoTrackpadFingersZoomByTheRatioOfTheirDistances) {
    // SDL asks its video driver about a touch device it does not know.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The hint has to be set before this call, since SDL picks its video driver as the subsystem
    // starts.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    InputEvents events;
    input.translate(trackpadFinger(SDL_FINGERDOWN, 1, 0.4f, 0.5f), events);
    input.translate(trackpadFinger(SDL_FINGERMOTION, 1, 0.3f, 0.5f), events);
    EXPECT_FLOAT_EQ(events.zoom, 1) << "one finger alone";
    input.translate(trackpadFinger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), events);
    struct Move {
        SDL_FingerID finger;
        float x;
        float y;
        float zoom;  // asked for since the fingers were 0.2 apart
    };
    // Fingers start at x 0.3 and 0.5. Moving the second to 0.6 gives 0.3 / 0.2 = 1.5, and the
    // first to 0.4 brings back 1. The diagonal move gives about 1.41, and the last leaves them 0.1
    // apart, so 0.5. The batch is never cleared, so each expected value is the product of all
    // ratios so far.
    for (const Move m : {Move{2, 0.6f, 0.5f, 1.5f}, Move{1, 0.4f, 0.5f, 1},
                         Move{1, 0.4f, 0.7f, std::sqrt(0.08f) / 0.2f}, Move{2, 0.4f, 0.6f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << m.finger << " to " << m.x << ", " << m.y);
        input.translate(trackpadFinger(SDL_FINGERMOTION, m.finger, m.x, m.y), events);
        EXPECT_NEAR(events.zoom, m.zoom, 1e-5f);
    }
    const float twoFingers = events.zoom;
    input.translate(trackpadFinger(SDL_FINGERDOWN, 3, 0.9f, 0.9f), events);
    // This motion asks for no zoom, yet its position must be remembered: the pinch after the third
    // finger lifts is measured from (0.1, 0.1).
    input.translate(trackpadFinger(SDL_FINGERMOTION, 2, 0.1f, 0.1f), events);
    EXPECT_FLOAT_EQ(events.zoom, twoFingers) << "three fingers are no pinch";
    input.translate(trackpadFinger(SDL_FINGERUP, 3, 0.9f, 0.9f), events);
    input.translate(trackpadFinger(SDL_FINGERMOTION, 1, 0.4f, 0.2f), events);
    // The fingers stand at (0.4, 0.7) and (0.1, 0.1), about 0.67 apart, and end about 0.32 apart:
    // the zoom goes from 0.5 to about 0.24.
    EXPECT_NEAR(events.zoom, twoFingers * std::hypot(0.3f, 0.1f) / std::hypot(0.3f, 0.6f), 1e-5f)
        << "the two left pinch on from where they are";
    EXPECT_TRUE(events.touches.empty());
    // Undone at the end so that later tests in this process don't inherit the dummy driver.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST_F(SdlInputTest, EscapeAndBackAreTheBackKeyAndMinimisingPauses) {
    for (const SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        InputEvents down;
        input.translate(key(true, code), down);
        // 1 stands for a press, -1 for a release and 0 for no change, hence a batch for each half.
        EXPECT_EQ(down.backKey, 1);
        InputEvents up;
        input.translate(key(false, code), up);
        EXPECT_EQ(up.backKey, -1);
    }
    InputEvents other;
    input.translate(key(true, SDLK_a), other);
    EXPECT_EQ(other.backKey, 0);

    InputEvents events;
    input.translate(window(SDL_WINDOWEVENT_MINIMIZED), events);
    input.translate(window(SDL_WINDOWEVENT_MINIMIZED), events);  // once only
    input.translate(window(SDL_WINDOWEVENT_RESTORED), events);
    input.translate(window(SDL_WINDOWEVENT_RESTORED), events);  // a restore of a normal window
    // True is a pause and false a resume; the repeated minimise and restore add no entries.
    EXPECT_EQ(events.pauses, (std::vector<bool>{true, false}));
}

// Every reason to pause together makes one pause, and the resume waits for the last to end: a
// minimise that also takes the focus saves once.
TEST_F(SdlInputTest, LosingTheFocusPausesOnceWhateverElseHappens) {
    struct Case {
        const char* name;
        std::vector<Uint8> window;
        std::vector<bool> pauses;
        // Asked of the translator, not the batch: it tells whether a reason to pause still holds
        // after the last event.
        bool pausedAfter;
    };
    // In the third case the restore ends one reason, but the focus is still lost, so the resume
    // comes only with the focus. In the fourth it never comes back, so there is a pause with no
    // resume.
    const std::vector<Case> cases{
        {"focus lost and back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {true, false},
         false},
        {"focus gained without losing it", {SDL_WINDOWEVENT_FOCUS_GAINED}, {}, false},
        {"minimised after losing the focus",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {true, false},
         false},
        {"restored but not focused",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
         {true},
         true},
        {"hidden and shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, {true, false}, false},
    };
    for (const Case& c : cases) {
        // Reasons to pause outlive a batch, and one case ends paused, so sharing a translator
        // would let cases affect each other.
        platform::SdlInputTranslator fresh(true);
        InputEvents events;
        for (const Uint8 what : c.window) {
            fresh.translate(window(what), events);
        }
        EXPECT_EQ(events.pauses, c.pauses) << c.name;
        EXPECT_EQ(fresh.paused(), c.pausedAfter) << c.name;
    }
}

}  // namespace

namespace {

SDL_Event dropped(const char* file) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    // SDL gives the event its own copy of the path, for the receiver to free.
    event.drop.file = file != nullptr ? SDL_strdup(file) : nullptr;
    return event;
}

// Files dropped on the window reach the game's input in the order they came, as their paths,
// and reach the next frame's Input; the frame after has none.
TEST_F(SdlInputTest, DroppedFilesComeInOrderAsPaths) {
    InputEvents events;
    input.translate(dropped("/home/player/Pictures/cat photo.jpg"), events);
    // A drop without a path must be skipped, not added as an empty entry or read as a string.
    input.translate(dropped(nullptr), events);
    input.translate(dropped("/tmp/dog.png"), events);
    EXPECT_EQ(events.droppedFiles,
              (std::vector<std::string>{"/home/player/Pictures/cat photo.jpg", "/tmp/dog.png"}));

    platform::Input frame;
    frame.advance(events);
    EXPECT_EQ(frame.droppedFiles(), events.droppedFiles);
    // An empty batch replaces the previous frame's files, so a drop is seen for one frame only.
    frame.advance({});
    EXPECT_TRUE(frame.droppedFiles().empty());
}

}  // namespace
