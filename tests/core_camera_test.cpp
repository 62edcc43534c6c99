/*
 * Checks the camera's conversions between world, screen and viewport coordinates in both
 * projections. Each test makes one camera on the fixture's engine, changes its public settings and
 * converts points through it, so results must follow the current settings and screen size. The z
 * of a screen or viewport point is its distance in front of the camera, which is what lets a point
 * be turned back into the world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "support/engine_fixture.hpp"

using platform::Camera;
using platform::Vec3;

namespace {

class CameraTest : public EngineFixture {
protected:
    // The engine keeps the object after the local handle is gone, so the returned reference stays
    // usable for the rest of the test.
    Camera& makeCamera(Vec3 at) {
        auto object = engine->createObject("Main Camera");
        object->setTag("MainCamera");
        object->setPosition(at);
        return object->addComponent<Camera>();
    }
};

// The same tolerance serves world units and pixels; float rounding in a round trip stays below it.
void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(CameraTest, WorldAndScreenRoundTripInBothProjections) {
    struct Case {
        const char* name;
        bool orthographic;
        int screenWidth;
        int screenHeight;
        platform::Rect viewport;
    };
    const Case cases[] = {
        {"orthographic, portrait", true, 540, 960, {0, 0, 1, 1}},
        {"orthographic, landscape viewport", true, 1280, 720, {0.25f, 0.1f, 0.5f, 0.8f}},
        {"perspective, portrait", false, 540, 960, {0, 0, 1, 1}},
        {"perspective, viewport", false, 1080, 1920, {0, 0.5f, 1, 0.5f}},
    };
    // Every z lies above the camera's -10, so each point is in front of it and has a perspective
    // image.
    const Vec3 points[] = {{0, 0, 0}, {3.5f, -2.25f, 0}, {-40, 17, 4}, {12, 9, -3}};
    Camera& camera = makeCamera({5, 2, -10});
    camera.orthographicSize = 6;
    camera.fieldOfView = 50;
    for (const Case& c : cases) {
        engine->setScreenSize(c.screenWidth, c.screenHeight);
        camera.orthographic = c.orthographic;
        camera.viewport = c.viewport;
        for (const Vec3& point : points) {
            const Vec3 screen = camera.worldToScreen(point);
            // Depth travels in the screen point's z; without it a perspective pixel would name a
            // whole ray and not one point.
            expectNear(camera.screenToWorld(screen), point, c.name);
            expectNear(camera.viewportToWorld(camera.worldToViewport(point)), point, c.name);
        }
        // The camera's own position is the middle of its viewport.
        expectNear(camera.worldToViewport({5, 2, 0}), {0.5f, 0.5f, 10}, c.name);
    }
}

TEST_F(CameraTest, PerspectiveShowsThePicturePlaneLikeAnOrthographicViewOfTheSameHeight) {
    Camera& camera = makeCamera({0, 0, -10});
    camera.orthographic = false;
    camera.fieldOfView = 90;  // tan(45°) = 1: the half height at z = 0 is the distance, 10
    EXPECT_NEAR(camera.halfHeight(), 10, 1e-4f);
    EXPECT_NEAR(camera.pixelsPerUnit(), 960.0f / 20, 1e-3f);
    const Vec3 top = camera.viewportToWorld({0.5f, 1, 10});
    EXPECT_NEAR(top.y, 10, 1e-3f);
    EXPECT_NEAR(top.z, 0, 1e-4f);

    camera.orthographic = true;
    camera.orthographicSize = 10;
    // Twenty units over 960 pixels make 48 pixels a unit, so (3, 4) lands at 270 + 144 = 414 and
    // 480 + 192 = 672, counted from the middle of a 540 x 960 screen.
    expectNear(camera.worldToScreen({3, 4, 0}), {270 + 3 * 48.0f, 480 + 4 * 48.0f, 10},
               "orthographic of the same height");
}

TEST_F(CameraTest, ViewportPointsMapToTheViewportsPixels) {
    engine->setScreenSize(600, 900);
    Camera& camera = makeCamera({0, 0, -10});
    expectNear(camera.viewportToScreen({0.5f, 0, 0}), {300, 0, 0}, "full screen");
    // The viewport now starts at pixel (300, 450) and is 300 x 450 in size. Its corners map to
    // that rectangle's corners, and z passes through unchanged.
    camera.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    expectNear(camera.viewportToScreen({0, 0, 2}), {300, 450, 2}, "lower-left of a quarter");
    expectNear(camera.screenToViewport({600, 900, 0}), {1, 1, 0}, "upper-right of a quarter");
}

}  // namespace
