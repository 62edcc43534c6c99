/*
 * Checks how touches change the pan target, and how the camera object then follows that target
 * over later frames. A drag or double tap sets the target at once, so the tests read it straight
 * after the touch, but they run frames before expecting the camera itself to have moved. Panning
 * scales at 0.05 world units a pixel, against the finger's direction. Many drags go through 12
 * first: that is past the 10 pixels that begin a drag but within the 15 that hold back a step, so
 * the next move pans by its whole distance from the press.
 */
#include <gtest/gtest.h>

#include "colouring_fixture.hpp"
#include "platform/core/camera.hpp"
#include "view/camera_control.hpp"

namespace {

using platform::InputEvents;
using platform::Vec2;
using platform::Vec3;
using TouchKind = platform::InputEvents::TouchKind;

// Drags over the picture area of a 540 x 960 screen, where one canvas unit is one pixel.
class CameraControlTest : public ColouringFixture {
protected:
    CameraControlTest() { openPicture(drawPicture({"rr", "rr"}, {{'r', kRed}})); }
    CameraControl& pan() { return *CameraControl::cam; }
    platform::SceneObject& cameraObject() { return platform::Camera::main()->sceneObject(); }
    static constexpr Vec2 kStart{270, 480};
    // Moves the finger to kStart + (dx, 0).
    void dragTo(float dx, int finger = 1) { touchMove({kStart.x + dx, kStart.y}, finger); }
};

TEST_F(CameraControlTest, ThePanAnchorsWhereTheFingerWentDownAndStepsPast15Pixels) {
    const Vec3 start = pan().target;
    touchDown(kStart);
    // The drag begins 10 pixels out, but its anchor is the press: this first move already pans.
    dragTo(16);
    EXPECT_NEAR(pan().target.x - start.x, -0.8f, 1e-4);
    struct Step {
        float dx;
        float targetX;  // relative to the start
    };
    // Every step moves the anchor to the finger. The move to 16 left it there, so 31 is only 15
    // away and waits, while 32 is 16 away and pans another 0.8. From 32, both 47 and 17 are
    // exactly 15 away and do nothing; 16 is 16 back and returns 0.8.
    for (const Step s :
         {Step{31, -0.8f}, Step{32, -1.6f}, Step{47, -1.6f}, Step{17, -1.6f}, Step{16, -0.8f}}) {
        SCOPED_TRACE(s.dx);
        dragTo(s.dx);
        EXPECT_NEAR(pan().target.x - start.x, s.targetX, 1e-4);
        EXPECT_FLOAT_EQ(pan().target.y, start.y);
        EXPECT_FLOAT_EQ(pan().target.z, start.z);
    }
    touchUp();

    // A drag that never gets more than 15 pixels from its press moves nothing.
    const Vec3 before = pan().target;
    touchDown(kStart);
    // The jump from 15 to -15 covers 30 pixels between moves but ends 15 from the press, so
    // distance has to be measured from the anchor, not from the last finger position.
    for (const float dx : {11.0f, 15.0f, -15.0f}) {
        dragTo(dx);
    }
    touchUp();
    EXPECT_EQ(pan().target, before);
}

TEST_F(CameraControlTest, NoPanWithTwoFingersOrInSwipeMode) {
    const Vec3 start = pan().target;
    touchDown(kStart);
    InputEvents second;
    second.touches.push_back({TouchKind::Down, 2, {400, 300}});
    frame(second);
    dragTo(12);
    dragTo(60);
    EXPECT_EQ(pan().target, start) << "two fingers are a pinch";
    touchUp(2);
    touchUp();

    ui().Select(1);
    touchDown(kStart);
    frames(20);  // held still: the long press turns on swipe colouring
    ASSERT_EQ(ui().coloringType, ColoringType::swipe);
    dragTo(12);
    dragTo(60);
    EXPECT_EQ(pan().target, start);
    touchUp();
    EXPECT_EQ(ui().coloringType, ColoringType::click);

    touchDown(kStart);
    dragTo(12);
    dragTo(60);
    EXPECT_LT(pan().target.x, start.x) << "back in the click mode the next drag pans";
    touchUp();
}

TEST_F(CameraControlTest, TheCameraGlidesToTheTargetWithoutAJump) {
    const Vec3 start = cameraObject().position();
    EXPECT_EQ(pan().target, start) << "the first target is where the camera stands";
    frames(5);
    EXPECT_EQ(cameraObject().position(), start) << "nothing moves before a drag";
    touchDown(kStart);
    dragTo(12);
    dragTo(200);  // 200 pixels from the press: 10 units to the left
    touchUp();
    const float goal = start.x - 10;
    EXPECT_FLOAT_EQ(pan().target.x, goal);
    float last = cameraObject().position().x;
    int framesToArrive = 0;
    // The frame cap ends the loop if the camera never arrives; the count would then be 200 and
    // fail the upper bound below.
    while (cameraObject().position().x - goal > 0.01f && framesToArrive < 200) {
        frames(1);
        const float now = cameraObject().position().x;
        EXPECT_LT(now, last + 1e-6f) << "it only moves towards the target";
        EXPECT_LT(last - now, 3) << "no step takes a big part of the way at once";
        last = now;
        ++framesToArrive;
    }
    EXPECT_GT(framesToArrive, 5);
    EXPECT_LT(framesToArrive, 120);
    EXPECT_NEAR(pan().velocity().y, 0, 1e-4);
}

TEST_F(CameraControlTest, ADoubleTapOnEmptySpaceGlidesBackToTheWholePicture) {
    const Vec3 start = pan().target;
    touchDown(kStart);
    dragTo(12);
    // This puts the finger at x 870, beyond the 540-pixel screen. The pan counts distance from the
    // press, so 600 pixels still give 30 units.
    dragTo(600);
    touchUp();
    ASSERT_NEAR(pan().target.x, start.x - 30, 1e-3);
    // Far from the 2 x 2 picture, off every tile.
    const Vec2 empty{100, 300};
    touchDown(empty);
    touchUp();
    frames(30);
    touchDown(empty);
    touchUp();
    EXPECT_NEAR(pan().target.x, start.x - 30, 1e-3) << "two taps too far apart in time";
    touchDown(empty);
    touchUp();
    touchDown({empty.x + 20, empty.y});
    touchUp();
    EXPECT_NEAR(pan().target.x, start.x, 1e-3);
    EXPECT_NEAR(pan().target.y, start.y, 1e-3);
}

TEST_F(CameraControlTest, ADoubleTapOnATileColoursRatherThanGoingBack) {
    touchDown(kStart);
    dragTo(12);
    dragTo(40);
    touchUp();
    // The 40-pixel drag has left the target 2 units from where it began, so a double tap that went
    // back to the whole picture would break the equality below.
    const Vec3 panned = pan().target;
    frames(60);
    tap(0, 0);
    tap(0, 0);
    EXPECT_EQ(pan().target, panned);
}

}  // namespace
