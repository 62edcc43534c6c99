/*
 * Checks the services that reach outside the game: opening addresses, starting programs,
 * formatting the local time and assembling the whole set of services. Launchers that record or
 * throw stand in for real programs, so a test can read back what would have been started. Problems
 * met while opening an address end as a log line and not as an exception, while a launcher used
 * directly does throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/log.hpp"
#include "platform/services/process_launcher.hpp"
#include "platform/services/services.hpp"
#include "platform/services/system.hpp"
#include "platform/services/vibration.hpp"
#include "support/engine_fixture.hpp"
#include "support/recording_android_bridge.hpp"
#include "support/recording_launcher.hpp"
#include "support/test_services.hpp"

using platform::LocalDateTime;
using platform::RecordingLauncher;
using platform::System;

namespace {

// The system owns the launcher; the raw pointer is taken before the move, is there for reading the
// recorded launches, and is valid while system lives.
class SystemTest : public ::testing::Test {
protected:
    SystemTest() {
        auto recording = std::make_unique<RecordingLauncher>();
        launcher = recording.get();
        system = std::make_unique<System>(log, std::move(recording), false);
    }

    platform::Log log{false};
    RecordingLauncher* launcher = nullptr;
    std::unique_ptr<System> system;
};

// Throws on each launch, to show what System does with a launcher's exception.
class FailingLauncher : public platform::ProcessLauncher {
public:
    void launch(const std::vector<std::string>&) override {
        throw std::runtime_error("no such program");
    }
};

}  // namespace

TEST_F(SystemTest, OpensHttpsUrlsAsOneArgument) {
    // The address holds characters a shell would act on, such as $(reboot) and a semicolon. It
    // must arrive unchanged as a single argument after the program's name.
    const std::string url = "https://play.google.com/store/apps/details?id=a.b&x=$(reboot);y";
    system->openUrl(url);
    EXPECT_EQ(launcher->launches, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SystemTest, RefusesEverythingButHttpsWithALogLine) {
    const char* refused[] = {
        "http://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "-https://example.com",
        "--help",
        "https://",
        "https://a b",
        "https://a\nb",
        " https://example.com",
        "ftp://example.com/https://",
        "",
    };
    std::size_t lines = 0;
    for (const char* url : refused) {
        system->openUrl(url);
        // The expected count goes up by one per address, so a refusal that logs nothing or logs
        // twice is caught at that address.
        EXPECT_EQ(log.lines().size(), ++lines) << url;
    }
    EXPECT_TRUE(launcher->launches.empty());
}

TEST(ProcessLauncherTest, FailureToStartIsALogLine) {
    platform::Log log(false);
    System system(log, std::make_unique<FailingLauncher>(), false);
    system.openUrl("https://example.com");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no such program"), std::string::npos) << log.lines()[0];
}

TEST(ProcessLauncherTest, SpawningAMissingProgramThrows) {
    platform::SpawnLauncher launcher;
    EXPECT_THROW(launcher.launch({"tilepaint-no-such-program-anywhere"}), std::system_error);
    // An empty argument list names no program and is reported as a caller's mistake, with a
    // different exception type from a program that cannot be found.
    EXPECT_THROW(launcher.launch({}), std::invalid_argument);
}

TEST_F(SystemTest, FormatsTheLocalDateAndTimeWithAPattern) {
    // The fixed clock has a one-digit hour and second, so the results show the zero padding: 4
    // becomes 04 and 1 becomes 01.
    system->setClock([] { return LocalDateTime{2026, 12, 23, 4, 55, 1}; });
    // Letters are replaced as whole groups, and a single letter stays as it is. In "yyyyy" the
    // first four become 2026 and the fifth is left over, giving "2026y".
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy-MM-dd-HHmmss", "2026-12-23-045501"},
        {"yyyy-MM-dd-HHmmss.png", "2026-12-23-045501.png"},
        {"at HH:mm on dd/MM", "at 04:55 on 23/12"},
        {"y M d H m s", "y M d H m s"},
        {"yyyyy", "2026y"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system->localDateTime(c.pattern), c.expected) << c.pattern;
    }
    EXPECT_EQ(platform::formatLocalDateTime({987, 1, 2, 23, 0, 59}, "yyyy-MM-dd HH:mm:ss"),
              "0987-01-02 23:00:59");
}

TEST(ServicesTest, ForTestsUseAQuietLogAndRecordingFakes) {
    const auto folder = makeTempFolder("tilepaint-services");
    {
        // The inner block ends the services before their folder is removed.
        auto services = servicesForTests(folder);
        services->system().openUrl("https://example.com");
        // A cast to a reference throws std::bad_cast if the service is not the recording kind,
        // which fails the test.
        auto& launcher = dynamic_cast<RecordingLauncher&>(services->system().launcher());
        EXPECT_EQ(launcher.launches.size(), 1u);
        EXPECT_FALSE(services->system().isEditor());
        EXPECT_FALSE(services->vibration().hasVibrator());
        // The request is recorded although hasVibrator has just said no.
        services->vibration().vibrate(40);
        EXPECT_EQ(dynamic_cast<platform::RecordingVibration&>(services->vibration()).calls.size(),
                  1u);
        services->android().createObject("android.content.Intent", {});
        EXPECT_EQ(dynamic_cast<platform::RecordingAndroidBridge&>(services->android()).calls.size(),
                  1u);
        EXPECT_EQ(services->files().dataFolder(), folder);
        services->settings().setInt("daily", 2);
        EXPECT_TRUE(services->files().exists(folder / "settings.json"));
    }
    std::filesystem::remove_all(folder);
}

TEST(ServicesTest, ForHeadlessWriteWhatWouldBeStartedToTheLog) {
    const auto folder = makeTempFolder("tilepaint-headless");
    {
        // The second argument comes back as isEditor below.
        auto services = platform::Services::forHeadless(folder, true);
        services->system().openUrl("https://example.com/a");
        EXPECT_TRUE(services->system().isEditor());
        EXPECT_FALSE(services->vibration().hasVibrator());
        ASSERT_FALSE(services->log().lines().empty());
        // The last line is compared because the log may hold earlier ones from building the
        // services.
        EXPECT_EQ(services->log().lines().back(),
                  "not started in a headless run: xdg-open https://example.com/a");
    }
    std::filesystem::remove_all(folder);
}
