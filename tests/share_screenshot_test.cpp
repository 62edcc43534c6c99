/*
 * Takes screenshots through the share component and follows them from the drawn frame to the PNG
 * on disk, the panel that shows it and the Android calls that send it. TakeScreenShot hides the
 * control panel and leaves a capture waiting; the next frame is drawn, read, saved and shown, so
 * the tests run frames(1) before they look at the result. ShareMethode sends the capture made
 * earlier and has nothing to send without one. The fixture's helpers share the engine, the fixed
 * clock, the recording bridge and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "colouring_fixture.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "share/share_screenshot.hpp"
#include "support/recording_android_bridge.hpp"

using platform::AndroidCall;
using platform::JavaObject;
using platform::JavaValue;

namespace {

// A 600 x 900 screen drawn offscreen, a clock that stands still at 2026-12-23 04:55:01 (each
// reading counted) and a small picture opened.
class ShareTest : public ColouringFixture {
protected:
    explicit ShareTest(bool editor = false) : ColouringFixture(editor) {
        // The static instance outlives a test, and a later component does not replace one already
        // registered, so it is cleared before the picture is opened.
        ShareScreenShot::instance = nullptr;
        engine->setScreenSize(600, 900);
        renderer = platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS);
        services->system().setClock([this] {
            ++clockReadings;
            return platform::LocalDateTime{2026, 12, 23, 4, 55, 1};
        });
        auto [row, legend] = distinctColourRow(3);
        openPicture(drawPicture({row, row}, legend));
        frames(1);
    }
    // Releases the renderer while the base fixture and the engine it was made from are still
    // whole.
    ~ShareTest() override { renderer.reset(); }

    ShareScreenShot& share() { return *ui().sceneObject().getComponent<ShareScreenShot>(); }
    bool shown(const platform::ObjectRef& object) { return object->activeInHierarchy(); }
    // The time is padded to two digits a part, so 4:55:01 becomes 045501.
    std::filesystem::path expectedFile() const { return dataFolder / "2026-12-23-045501.png"; }
    // The cast is to a reference, so another kind of bridge throws instead of giving null. The
    // list returned is the live one.
    std::vector<AndroidCall>& androidCalls() {
        return dynamic_cast<platform::RecordingAndroidBridge&>(services->android()).calls;
    }
    // Gives the newest lines, oldest first, or the whole log when it holds fewer than count.
    std::vector<std::string> logTail(std::size_t count) {
        const auto& lines = services->log().lines();
        return {lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()};
    }

    // Shares with the share panel up and expects nothing but the panels switched back.
    void expectShareOnlySwitchesThePanels() {
        // Sets the panels to the opposite of what is expected, so a call that did nothing would
        // fail.
        ui().gamePlayPanel->setActive(false);
        ui().screenShotPanel->setActive(true);
        // The log is compared by length, since earlier steps may already have written to it.
        const std::size_t logLines = services->log().lines().size();
        share().ShareMethode();
        EXPECT_TRUE(shown(ui().gamePlayPanel));
        EXPECT_FALSE(shown(ui().screenShotPanel));
        EXPECT_TRUE(androidCalls().empty());
        EXPECT_EQ(services->log().lines().size(), logLines);
    }

    std::unique_ptr<platform::FrameRenderer> renderer;
    int clockReadings = 0;
};

// Runs the same setup with the editor flag on, which keeps ShareMethode from reaching Android.
class EditorShareTest : public ShareTest {
protected:
    EditorShareTest() : ShareTest(true) {}
};

}  // namespace

TEST_F(ShareTest, CaptureHoldsTheTopNineTenthsOfTheFrameDrawnWithoutTheControlPanel) {
    // The press hides the panel at once but captures nothing yet: a frame has to be drawn without
    // the panel first.
    share().TakeScreenShot();
    EXPECT_FALSE(shown(ui().gamePlayPanel));
    EXPECT_TRUE(share().processing());
    frames(1);

    EXPECT_FALSE(share().processing());
    EXPECT_TRUE(shown(ui().screenShotPanel));
    EXPECT_EQ(share().lastDestination(), expectedFile().string());
    const auto& picture = ui().screenShot->component<platform::LayoutRect>();
    // Half the capture's size both ways: 600 x 810 becomes 300 x 405.
    EXPECT_EQ(picture.size, (platform::Vec2{300, 405}));
    const auto& sprite = ui().screenShot->component<platform::UiImage>().sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), (platform::Rect{0, 0, 600, 810}));
    EXPECT_EQ(sprite->pivot(), (platform::Vec2{0.5f, 0.5f}));

    // The frame the capture read is still the last one drawn: rows top to bottom, as in the
    // file, so the file is its first 810 rows.
    const platform::PixelBuffer drawn = renderer->lastFrame();
    // Decoding to 3 channels gives the same layout as lastFrame(), so the bytes compare directly:
    // 600 * 810 * 3 is 1458000 of them.
    const platform::PixelBuffer file =
        platform::decodePng(services->files().readAllBytes(expectedFile()), 3);
    ASSERT_EQ(file.width, 600);
    ASSERT_EQ(file.height, 810);
    const std::vector<std::uint8_t> top(drawn.bytes.begin(), drawn.bytes.begin() + 600 * 810 * 3);
    EXPECT_TRUE(file.bytes == top);
    // The texture keeps the bottom row first: its row 0 is the file's last row.
    const auto& texture = *sprite->texture();
    EXPECT_TRUE(std::equal(texture.pixels().begin(), texture.pixels().begin() + 600 * 3,
                           file.bytes.end() - 600 * 3));
}

TEST_F(ShareTest, PressWhileACaptureWaitsHidesThePanelAndStartsNothing) {
    share().TakeScreenShot();
    // Puts the panel back up while the first capture still waits, so that the second press has
    // something to hide.
    ui().gamePlayPanel->setActive(true);
    share().TakeScreenShot();
    EXPECT_FALSE(shown(ui().gamePlayPanel));
    frames(1);
    // A capture reads the clock once, so a count of 1 means the second press started none.
    EXPECT_EQ(clockReadings, 1);
}

TEST_F(ShareTest, CapturesInTheSameSecondEachKeepAFileAndBackKeepsThem) {
    const std::filesystem::path stamp = dataFolder / "2026-12-23-045501";
    // With the clock standing still, the second and third captures find the name taken and get -2
    // and -3; the first has no number.
    for (const std::string& suffix : {std::string(), std::string("-2"), std::string("-3")}) {
        SCOPED_TRACE("capture " + suffix);
        share().TakeScreenShot();
        frames(1);
        share().clickOnBackButton();
        EXPECT_TRUE(shown(ui().gamePlayPanel));
        EXPECT_FALSE(shown(ui().screenShotPanel));
        const std::string file = stamp.string() + suffix + ".png";
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_EQ(share().lastDestination(), file);
    }
    const auto files = services->files().listDataFolder();
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& name) { return name.ends_with(".png"); }),
              3);

    // A new second starts again without a number.
    services->system().setClock([] { return platform::LocalDateTime{2026, 12, 23, 4, 55, 2}; });
    share().TakeScreenShot();
    frames(1);
    EXPECT_EQ(share().lastDestination(), (dataFolder / "2026-12-23-045502.png").string());
}

TEST_F(ShareTest, FailedWriteLeavesNoDeadControlAndNoStaleCapture) {
    // A folder where the file should go makes the write fail.
    std::filesystem::create_directories(expectedFile());
    // The folder does not count as a taken name: the capture fails with an empty lastDestination()
    // instead of moving on to -2.
    share().TakeScreenShot();
    frames(1);

    EXPECT_FALSE(share().processing());
    EXPECT_TRUE(shown(ui().gamePlayPanel));
    EXPECT_FALSE(shown(ui().screenShotPanel));
    EXPECT_EQ(ui().screenShot->component<platform::UiImage>().sprite, nullptr);
    EXPECT_EQ(share().lastDestination(), "");
    ASSERT_TRUE(share().notice);
    EXPECT_TRUE(shown(share().notice));
    EXPECT_EQ(share().notice->component<platform::UiText>().text,
              "The screenshot could not be saved");
    EXPECT_NE(logTail(1).front().find("ShareScreenshot"), std::string::npos);

    // The player can try again at once.
    std::filesystem::remove(expectedFile());
    // The failed capture must have ended its waiting state, or this press would hide the panel and
    // start nothing.
    share().TakeScreenShot();
    frames(1);
    EXPECT_TRUE(shown(ui().screenShotPanel));
    EXPECT_TRUE(std::filesystem::is_regular_file(expectedFile()));
}

TEST_F(ShareTest, ShareSendsThePngThroughTheFileProviderInOrder) {
    share().AndroidUrl = "https://example.com/tilepaint";
    share().subject = "tilepaint";
    share().TakeScreenShot();
    frames(1);
    share().ShareMethode();
    EXPECT_TRUE(shown(ui().gamePlayPanel));
    EXPECT_FALSE(shown(ui().screenShotPanel));

    using Kind = AndroidCall::Kind;
    const std::string intentClass = "android.content.Intent";
    const auto& calls = androidCalls();
    ASSERT_EQ(calls.size(), 16u);
    // The numbers follow the order in which the objects come up in the calls: intent 1, activity
    // 2, file 3, URI 4. Strings read from static fields take no number.
    const JavaObject intent{intentClass, 1};
    const JavaObject activity{"android.app.Activity", 2};
    const JavaObject file{"java.io.File", 3};
    const JavaObject uri{"androidx.core.content.FileProvider", 4};
    const std::string path = expectedFile().string();
    // The read permission flag, whose value is 1, must be on the intent before startActivity, or
    // the receiving app could not open the file provider's URI. The text extra is two spaces
    // followed by AndroidUrl.
    const std::vector<AndroidCall> expected{
        {Kind::CreateObject, intentClass, "", {}, {}},
        {Kind::GetStatic, intentClass, "ACTION_SEND", {}, {}},
        {Kind::Call, intentClass, "setAction", {std::string("android.intent.action.SEND")}, intent},
        {Kind::GetStatic, "com.unity3d.player.UnityPlayer", "currentActivity", {}, {}},
        {Kind::CreateObject, "java.io.File", "", {path}, {}},
        {Kind::CallStatic,
         "androidx.core.content.FileProvider",
         "getUriForFile",
         {activity, std::string("com.tilepaint.game.fileprovider"), file},
         {}},
        {Kind::GetStatic, intentClass, "EXTRA_STREAM", {}, {}},
        {Kind::Call,
         intentClass,
         "putExtra",
         {std::string("android.intent.extra.STREAM"), uri},
         intent},
        {Kind::GetStatic, intentClass, "EXTRA_TEXT", {}, {}},
        {Kind::Call,
         intentClass,
         "putExtra",
         {std::string("android.intent.extra.TEXT"), std::string("  https://example.com/tilepaint")},
         intent},
        {Kind::GetStatic, intentClass, "EXTRA_SUBJECT", {}, {}},
        {Kind::Call,
         intentClass,
         "putExtra",
         {std::string("android.intent.extra.SUBJECT"), std::string("tilepaint")},
         intent},
        {Kind::GetStatic, intentClass, "FLAG_GRANT_READ_URI_PERMISSION", {}, {}},
        {Kind::Call, intentClass, "addFlags", {1}, intent},
        {Kind::Call, intentClass, "setType", {std::string("image/png")}, intent},
        {Kind::Call, "android.app.Activity", "startActivity", {intent}, activity},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(logTail(3), (std::vector<std::string>{"errorrrrrrrs", path, "reached"}));
    // Sharing hands over a URI, not the bytes, so the file has to stay for the receiving app to
    // read.
    EXPECT_TRUE(std::filesystem::exists(expectedFile()));
}

TEST_F(ShareTest, EmptyAndroidUrlSharesTwoSpaces) {
    share().TakeScreenShot();
    frames(1);
    share().ShareMethode();
    const auto& calls = androidCalls();
    // The member name is tested first, so args.front() is not touched on calls without arguments.
    const auto text = std::find_if(calls.begin(), calls.end(), [](const AndroidCall& call) {
        return call.member == "putExtra" &&
               call.args.front() == JavaValue(std::string("android.intent.extra.TEXT"));
    });
    ASSERT_NE(text, calls.end());
    EXPECT_EQ(text->args.back(), JavaValue(std::string("  ")));
}

TEST_F(ShareTest, ShareBeforeAnyCaptureOnlySwitchesThePanels) {
    expectShareOnlySwitchesThePanels();
}

TEST_F(ShareTest, OnlyTheFirstComponentRegisters) {
    const platform::Ref<ShareScreenShot> first = ShareScreenShot::instance;
    ASSERT_EQ(first.get(), &share());
    ui().sceneObject().addComponent<ShareScreenShot>();
    EXPECT_EQ(ShareScreenShot::instance.get(), &share());
}

TEST_F(EditorShareTest, InsideTheEditorShareOnlySwitchesThePanels) {
    share().TakeScreenShot();
    frames(1);
    // A capture does exist here, so it is the editor flag and not a missing file that stops the
    // share.
    ASSERT_FALSE(share().lastDestination().empty());
    expectShareOnlySwitchesThePanels();
}
