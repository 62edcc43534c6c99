#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/android_bridge.hpp"
#include "platform/services/desktop_android_bridge.hpp"
#include "platform/services/process_launcher.hpp"
#include "platform/services/recording_android_bridge.hpp"
#include "support/engine_fixture.hpp"

using platform::AndroidBridge;
using platform::AndroidCall;
using platform::AndroidError;
using platform::JavaObject;
using platform::JavaValue;

namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kPlayer = "com.unity3d.player.UnityPlayer";

// The share request the colouring scene makes, in its order; returns the intent.
JavaObject share(AndroidBridge& bridge, const std::string& destination) {
    const JavaObject intent = bridge.createObject(kIntent, {});
    bridge.call(intent, "setAction", {bridge.getStatic(kIntent, "ACTION_SEND")});
    const JavaValue uri = bridge.callStatic(kUri, "parse", {"file://" + destination});
    bridge.call(intent, "putExtra", {bridge.getStatic(kIntent, "EXTRA_STREAM"), uri});
    bridge.call(intent, "putExtra", {bridge.getStatic(kIntent, "EXTRA_TEXT"), std::string("  ")});
    bridge.call(intent, "putExtra",
                {bridge.getStatic(kIntent, "EXTRA_SUBJECT"), std::string("SUBJECT")});
    bridge.call(intent, "setType", {std::string("image/jpeg")});
    const JavaValue activity = bridge.getStatic(kPlayer, "currentActivity");
    bridge.call(std::get<JavaObject>(activity), "startActivity", {intent});
    return intent;
}

class DesktopAndroidBridgeTest : public ::testing::Test {
protected:
    DesktopAndroidBridgeTest()
        : folder(makeTempFolder("tilepaint-share")), screenshot(folder / "shot.png") {
        std::ofstream(screenshot) << "png";
    }
    ~DesktopAndroidBridgeTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::filesystem::path screenshot;
    platform::RecordingLauncher launcher;
    platform::DesktopAndroidBridge bridge{launcher};
};

}  // namespace

TEST_F(DesktopAndroidBridgeTest, ShareOpensTheFileOnceWithTheDesktopViewer) {
    share(bridge, screenshot.string());
    EXPECT_EQ(launcher.launches,
              (std::vector<std::vector<std::string>>{{"xdg-open", screenshot.string()}}));
}

TEST_F(DesktopAndroidBridgeTest, ShareOfNothingToOpenThrowsAtStartActivity) {
    for (const std::string& destination :
         {std::string(), (folder / "missing.png").string(), folder.string()}) {
        EXPECT_THROW(share(bridge, destination), AndroidError) << destination;
    }
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(DesktopAndroidBridgeTest, CallsItDoesNotUnderstandThrowAndNameTheCall) {
    const JavaObject intent = bridge.createObject(kIntent, {});
    const JavaObject web = std::get<JavaObject>(
        bridge.callStatic(kUri, "parse", {std::string("https://example.com/a.png")}));
    const JavaObject activity = std::get<JavaObject>(bridge.getStatic(kPlayer, "currentActivity"));
    const std::string extraText = std::get<std::string>(bridge.getStatic(kIntent, "EXTRA_TEXT"));

    const struct {
        const char* name;
        std::function<void()> action;
        const char* named;
    } cases[] = {
        {"unknown class", [&] { bridge.createObject("java.io.File", {}); }, "java.io.File"},
        {"constructor arguments", [&] { bridge.createObject(kIntent, {1}); }, kIntent},
        {"unknown field", [&] { bridge.getStatic(kIntent, "ACTION_VIEW"); }, "ACTION_VIEW"},
        {"unknown static method", [&] { bridge.callStatic(kUri, "fromFile", {}); }, "fromFile"},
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
        {"unknown method", [&] { bridge.call(intent, "addFlags", {1}); }, "addFlags"},
        {"object it did not make",
         [&] {
             bridge.call({kIntent, 999}, "setType", {});
         },
         "999"},
        {"start without a stream", [&] { bridge.call(activity, "startActivity", {intent}); },
         "startActivity"},
        {"web address as stream",
         [&] {
             bridge.call(intent, "setAction", {bridge.getStatic(kIntent, "ACTION_SEND")});
             bridge.call(intent, "putExtra", {bridge.getStatic(kIntent, "EXTRA_STREAM"), web});
             bridge.call(activity, "startActivity", {intent});
         },
         "https://example.com/a.png"},
    };
    for (const auto& c : cases) {
        try {
            c.action();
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

    ASSERT_EQ(bridge.calls.size(), 13u);
    EXPECT_EQ(bridge.calls.front(),
              (AndroidCall{AndroidCall::Kind::CreateObject, kIntent, "", {}, {}}));
    EXPECT_EQ(bridge.calls[1],
              (AndroidCall{AndroidCall::Kind::GetStatic, kIntent, "ACTION_SEND", {}, {}}));
    EXPECT_EQ(bridge.calls[2], (AndroidCall{AndroidCall::Kind::Call,
                                            kIntent,
                                            "setAction",
                                            {std::string("android.intent.action.SEND")},
                                            intent}));
    EXPECT_EQ(bridge.calls[3], (AndroidCall{AndroidCall::Kind::CallStatic,
                                            kUri,
                                            "parse",
                                            {std::string("file:///data/shot.png")},
                                            {}}));
    const AndroidCall& start = bridge.calls.back();
    EXPECT_EQ(start.member, "startActivity");
    EXPECT_EQ(start.object->className, "android.app.Activity");
    EXPECT_EQ(start.args, std::vector<JavaValue>{intent});
}
