#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/android_bridge.hpp"
#include "platform/services/desktop_android_bridge.hpp"
#include "platform/services/process_launcher.hpp"
#include "support/engine_fixture.hpp"
#include "support/recording_android_bridge.hpp"
#include "support/recording_launcher.hpp"

using platform::AndroidBridge;
using platform::AndroidCall;
using platform::AndroidError;
using platform::JavaObject;
using platform::JavaValue;

namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kFile = "java.io.File";
constexpr const char* kProvider = "androidx.core.content.FileProvider";
constexpr const char* kPlayer = "com.unity3d.player.UnityPlayer";

// A share request as the colouring scene makes it; returns the intent.
JavaObject share(AndroidBridge& bridge, const std::string& destination) {
    // The whole sequence is 14 bridge calls: two createObject, five getStatic, one callStatic and
    // six call. A getStatic written as an argument runs before the call that takes it, so it is
    // recorded first. Tests below rely on this count and order, so a call added here shifts their
    // indexes.
    const JavaObject intent = bridge.createObject(kIntent, {});
    bridge.call(intent, "setAction", {bridge.getStatic(kIntent, "ACTION_SEND")});
    const JavaValue activity = bridge.getStatic(kPlayer, "currentActivity");
    const JavaObject file = bridge.createObject(kFile, {destination});
    const JavaValue uri =
        bridge.callStatic(kProvider, "getUriForFile",
                          {activity, std::string("com.tilepaint.game.fileprovider"), file});
    bridge.call(intent, "putExtra", {bridge.getStatic(kIntent, "EXTRA_STREAM"), uri});
    bridge.call(intent, "putExtra", {bridge.getStatic(kIntent, "EXTRA_TEXT"), std::string("  ")});
    bridge.call(intent, "addFlags", {bridge.getStatic(kIntent, "FLAG_GRANT_READ_URI_PERMISSION")});
    bridge.call(intent, "setType", {std::string("image/png")});
    // The static field comes back as a JavaValue; std::get throws std::bad_variant_access if a
    // bridge answers with anything but an object.
    bridge.call(std::get<JavaObject>(activity), "startActivity", {intent});
    return intent;
}

class DesktopAndroidBridgeTest : public ::testing::Test {
protected:
    // The unnamed stream closes at the end of its statement, so the three bytes are on disk before
    // a test body starts.
    DesktopAndroidBridgeTest()
        : folder(makeTempFolder("tilepaint-share")), screenshot(folder / "shot.png") {
        std::ofstream(screenshot) << "png";
    }
    ~DesktopAndroidBridgeTest() override { std::filesystem::remove_all(folder); }

    // Members are built in the order they are declared: screenshot and desktop need folder,
    // desktop needs launcher, and bridge needs desktop. Moving one above what it uses would hand
    // over an object not yet built.
    std::filesystem::path folder;
    std::filesystem::path screenshot;
    platform::RecordingLauncher launcher;
    platform::DesktopShare desktop{folder / "Pictures" / "tilepaint", launcher};
    platform::DesktopAndroidBridge bridge{desktop};
};

}  // namespace

TEST_F(DesktopAndroidBridgeTest, ShareCopiesIntoThePicturesFolderAndOpensTheCopyOnce) {
    share(bridge, screenshot.string());
    const std::filesystem::path copy = folder / "Pictures" / "tilepaint" / "shot.png";
    // Comparing the whole list checks the program, its single argument and that there was just one
    // launch. The path is that of the copy, not of the screenshot.
    EXPECT_EQ(launcher.launches,
              (std::vector<std::vector<std::string>>{{"xdg-open", copy.string()}}));
    EXPECT_EQ(desktop.lastCopy(), copy);
    std::ifstream in(copy);
    std::string bytes;
    in >> bytes;
    EXPECT_EQ(bytes, "png");
    // The share copies and does not move, so the game's own file has to be there afterwards.
    EXPECT_TRUE(std::filesystem::exists(screenshot));
    // Every call is kept, the ones it understood and the last one alike.
    ASSERT_NE(bridge.recordedCalls(), nullptr);
    EXPECT_EQ(bridge.recordedCalls()->size(), 14u);
    EXPECT_EQ(bridge.recordedCalls()->back().member, "startActivity");
}

// The environment belongs to the whole process, so the test puts both variables back for the tests
// that run after it.
TEST(DesktopShareTest, PicturesFolderFromTheEnvironment) {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const char* home = std::getenv("HOME");
    // The values are copied because the text behind a getenv pointer may change or go away once
    // setenv or unsetenv runs.
    const std::string savedPictures = pictures ? pictures : "";
    const std::string savedHome = home ? home : "";
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    setenv("HOME", "/home/ann", 1);
    // A set XDG_PICTURES_DIR decides both folders, and the "/data" given to the headless one is
    // not used.
    EXPECT_EQ(platform::DesktopShare::defaultFolder(), "/srv/pics/tilepaint");
    EXPECT_EQ(platform::DesktopShare::headlessFolder("/data"), "/srv/pics/tilepaint");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(platform::DesktopShare::defaultFolder(), "/home/ann/Pictures/tilepaint");
    // Headless runs never fill the user's own folder.
    EXPECT_EQ(platform::DesktopShare::headlessFolder("/data"), "/data/Pictures/tilepaint");
    // The old pointers are only compared with null here, which tells a variable that was unset
    // from one that was empty. The checks above are EXPECT and not ASSERT, so a failed one still
    // reaches these lines.
    pictures ? setenv("XDG_PICTURES_DIR", savedPictures.c_str(), 1) : unsetenv("XDG_PICTURES_DIR");
    home ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// An empty path, a path with no file and a folder each make the share throw, and no program is
// launched for them.
TEST_F(DesktopAndroidBridgeTest, ShareOfNothingToOpenThrowsAtStartActivity) {
    for (const std::string& destination :
         {std::string(), (folder / "missing.png").string(), folder.string()}) {
        EXPECT_THROW(share(bridge, destination), AndroidError) << destination;
    }
    EXPECT_TRUE(launcher.launches.empty());
}

// Each case makes one bad call and looks for a given text in the error. The objects made first are
// shared by the cases, so what one case sets on the intent is still there for the next.
TEST_F(DesktopAndroidBridgeTest, CallsItDoesNotUnderstandThrowAndNameTheCall) {
    const JavaObject intent = bridge.createObject(kIntent, {});
    const JavaObject activity = std::get<JavaObject>(bridge.getStatic(kPlayer, "currentActivity"));
    // Making a File for a path that does not exist succeeds, and so does asking for its uri. The
    // missing file shows only when the activity starts, in the last case.
    const JavaObject file = bridge.createObject(kFile, {std::string("/nowhere/a.png")});
    const JavaValue uri =
        bridge.callStatic(kProvider, "getUriForFile", {activity, std::string("a"), file});
    const std::string extraText = std::get<std::string>(bridge.getStatic(kIntent, "EXTRA_TEXT"));

    const struct {
        const char* name;
        std::function<void()> action;
        // Text that has to appear in the error message: a class, a member, an object's number or a
        // path.
        const char* named;
    } cases[] = {
        {"unknown class", [&] { bridge.createObject("java.util.Date", {}); }, "java.util.Date"},
        {"file without a path", [&] { bridge.createObject(kFile, {}); }, kFile},
        {"constructor arguments", [&] { bridge.createObject(kIntent, {1}); }, kIntent},
        {"unknown field", [&] { bridge.getStatic(kIntent, "ACTION_VIEW"); }, "ACTION_VIEW"},
        {"unknown static method",
         [&] { bridge.callStatic("android.net.Uri", "parse", {std::string("file:///a.png")}); },
         "parse"},
        {"content address of no file",
         [&] {
             bridge.callStatic(kProvider, "getUriForFile", {activity, std::string("a"), intent});
         },
         "getUriForFile"},
        {"other action", [&] { bridge.call(intent, "setAction", {std::string("VIEW")}); },
         "setAction"},
        {"unknown extra",
         [&] {
             bridge.call(intent, "putExtra", {std::string("x"), 1});
         },
         "putExtra"},
        {"text extra without text",
         [&] {
             bridge.call(intent, "putExtra", {extraText, 5});
         },
         "putExtra"},
        {"unknown method", [&] { bridge.call(intent, "setData", {1}); }, "setData"},
        {"flags that are not a number",
         [&] { bridge.call(intent, "addFlags", {std::string("1")}); }, "addFlags"},
        {"object it did not make",
         [&] {
             // A handle put together by hand, with a known class name but a number the bridge
             // never gave out.
             bridge.call({kIntent, 999}, "setType", {});
         },
         "999"},
        {"start without a stream", [&] { bridge.call(activity, "startActivity", {intent}); },
         "startActivity"},
        {"stream of a missing file",
         [&] {
             // This case has to stay last, since it gives the shared intent a stream and the case
             // before it needs an intent without one.
             bridge.call(intent, "setAction", {bridge.getStatic(kIntent, "ACTION_SEND")});
             bridge.call(intent, "putExtra", {bridge.getStatic(kIntent, "EXTRA_STREAM"), uri});
             bridge.call(activity, "startActivity", {intent});
         },
         "/nowhere/a.png"},
    };
    for (const auto& c : cases) {
        try {
            c.action();
            // ADD_FAILURE records the failure and lets the loop go on, so one run reports every
            // case that did not throw.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const AndroidError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
    EXPECT_TRUE(launcher.launches.empty());
}

TEST(RecordingAndroidBridgeTest, RecordsTheShareInOrderWithPlausibleAnswers) {
    platform::RecordingAndroidBridge bridge;
    const JavaObject intent = share(bridge, "/data/shot.png");

    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(bridge.calls.size(), 14u);
    // Compares addresses: recordedCalls gives the bridge's own list, not a copy.
    EXPECT_EQ(bridge.recordedCalls(), &bridge.calls);
    EXPECT_EQ(bridge.calls.front(),
              (AndroidCall{AndroidCall::Kind::CreateObject, kIntent, "", {}, {}}));
    EXPECT_EQ(bridge.calls[1],
              (AndroidCall{AndroidCall::Kind::GetStatic, kIntent, "ACTION_SEND", {}, {}}));
    // The last field is the object called on. It is the intent here and empty for the creation and
    // the static read above.
    EXPECT_EQ(bridge.calls[2], (AndroidCall{AndroidCall::Kind::Call,
                                            kIntent,
                                            "setAction",
                                            {std::string("android.intent.action.SEND")},
                                            intent}));
    // Index 11 is addFlags, the twelfth call; its argument is the 1 that the bridge answered for
    // the flag field.
    EXPECT_EQ(bridge.calls[11].args, std::vector<JavaValue>{1});
    const AndroidCall& start = bridge.calls.back();
    EXPECT_EQ(start.member, "startActivity");
    EXPECT_EQ(start.object->className, "android.app.Activity");
    EXPECT_EQ(start.args, std::vector<JavaValue>{intent});
}
