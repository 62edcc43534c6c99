#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/frame_loop.hpp"
#include "platform/services/services.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_services.hpp"

namespace {

// A backend whose frames are listed in advance (none ends the run), that counts what the loop
// asks of it and may ask the game to quit once it has shown a number of frames.
class ListedFrames final : public platform::Backend {
public:
    ListedFrames(platform::Services& services,
                 std::vector<std::optional<platform::BackendFrame>> frames, int quitAfterPresents)
        : services_(services), frames_(std::move(frames)), quitAfter_(quitAfterPresents) {}

    std::optional<platform::BackendFrame> nextFrame() override {
        return frames_.at(static_cast<std::size_t>(asked++));
    }
    void present() override {
        if (++presents == quitAfter_) {
            services_.system().quit();
        }
    }
    int exitCode() const override { return 3; }

    int asked = 0;
    int presents = 0;

private:
    platform::Services& services_;
    std::vector<std::optional<platform::BackendFrame>> frames_;
    int quitAfter_;
};

class FrameLoopTest : public EngineFixture {};

// The loop is stepped as a host calling it once a frame would be, until a step says the run has
// ended; further steps ask the backend for nothing.
TEST_F(FrameLoopTest, EveryRunEndsAsItsBackendOrTheGameSays) {
    const platform::BackendFrame frame{{}, 0.25};
    platform::BackendFrame last = frame;
    last.last = true;
    platform::BackendFrame resumed = frame;
    resumed.events.pauses.push_back(false);
    const struct {
        const char* name;
        std::vector<std::optional<platform::BackendFrame>> frames;
        int quitAfterPresents;
        int framesRun;
        int framesAsked;
        std::vector<std::string> pauseLines;  // "app paused" and "app resumed", in order
    } cases[] = {
        {"the last frame brings the pause",
         {frame, resumed, last, frame},
         0,
         3,
         3,
         {"app resumed", "app paused"}},
        {"no frame ends the run at once", {frame, std::nullopt, frame}, 0, 1, 2, {}},
        {"the game's quit ends the run at once", {frame, frame, last}, 2, 2, 2, {}},
    };
    for (const auto& c : cases) {
        engine.reset();
        services = servicesForTests(dataFolder);
        engine = std::make_unique<platform::Engine>(*services, resources);
        ListedFrames backend(*services, c.frames, c.quitAfterPresents);
        platform::FrameLoop loop(*engine, backend);
        while (loop.step()) {
        }
        EXPECT_EQ(engine->frameCount(), c.framesRun) << c.name;
        EXPECT_EQ(backend.presents, c.framesRun) << c.name;
        EXPECT_DOUBLE_EQ(engine->time(), 0.25 * c.framesRun) << c.name;
        std::vector<std::string> pauseLines;
        std::copy_if(logLines().begin(), logLines().end(), std::back_inserter(pauseLines),
                     [](const std::string& line) { return line.rfind("app ", 0) == 0; });
        EXPECT_EQ(pauseLines, c.pauseLines) << c.name;

        EXPECT_EQ(backend.asked, c.framesAsked) << c.name;
        EXPECT_FALSE(loop.step()) << c.name;
        EXPECT_EQ(backend.asked, c.framesAsked) << c.name;
        EXPECT_EQ(loop.exitCode(), 3) << c.name;
    }
}

}  // namespace
