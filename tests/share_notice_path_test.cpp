/*
 * Checks the words that tell the player where a shared file went. pathForNotice shortens a path to
 * a given number of characters, first by putting a tilde for the home folder and then by cutting
 * middle folders. noticeForFile picks one of two formats by the share it is handed and fills in
 * either such a path or the bare file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/services/desktop_share.hpp"
#include "share/notice_path.hpp"
#include "support/recording_launcher.hpp"

namespace {

TEST(NoticePathTest, HomeBecomesATildeAndTheMiddleGoesWhenTooLong) {
    struct Case {
        const char* path;
        const char* home;
        std::size_t most;
        const char* shown;
    };
    // Home is matched as whole folders: /home/ann leaves /home/anne alone, a slash at its end is
    // ignored, and an empty home or a bare / replaces nothing. With room for 44,
    // /tmp/.../tilepaint/2026-12-25-101500.png takes 40, and putting back /Pictures would make 49.
    // A file name too long by itself loses its front and keeps its extension: three dots and 17
    // characters fill 20.
    const Case cases[] = {
        {"/home/ann/Pictures/tilepaint/2026-12-25-101500.png", "/home/ann", 44,
         "~/Pictures/tilepaint/2026-12-25-101500.png"},
        {"/home/ann/Pictures/a.png", "/home/ann/", 44, "~/Pictures/a.png"},
        {"/home/anne/Pictures/a.png", "/home/ann", 44, "/home/anne/Pictures/a.png"},
        {"/data/Pictures/a.png", "", 44, "/data/Pictures/a.png"},
        {"/data/Pictures/a.png", "/", 44, "/data/Pictures/a.png"},
        {"/tmp/a-long-folder/another-long-one/Pictures/tilepaint/2026-12-25-101500.png",
         "/home/ann", 44, "/tmp/.../tilepaint/2026-12-25-101500.png"},
        {"/home/ann/a-long-folder/another-long-one/Pictures/tilepaint/0-replay.gif", "/home/ann",
         44, "~/.../Pictures/tilepaint/0-replay.gif"},
        {"/tmp/x/a-file-name-far-too-long-for-any-notice-at-all.png", "", 20,
         "...notice-at-all.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string shown = pathForNotice(c.path, c.home, c.most);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), c.most);
    }
}

// Where the player can open the share's folder the notice says where the file is; in a
// browser, whose files the player cannot open, it names the file as it is shared or downloaded.
TEST(NoticePathTest, AFileIsToldByWhereItIsOrByTheNameThePlayerGets) {
    platform::RecordingLauncher launcher;
    const platform::DesktopShare desktop("/tmp/pictures", launcher);
    const platform::DesktopShare browser("/tmp/shares", launcher,
                                         platform::DesktopShare::Kept::Opened);
    const std::filesystem::path file = "/tmp/shares/2026-12-25-101500.png";
    struct Case {
        const char* name;
        const platform::DesktopShare* share;
        std::string told;
    };
    // The expected paths come from pathForNotice itself, so the machine's home folder cannot
    // change the outcome. A null share reads like the desktop.
    const Case cases[] = {
        {"desktop", &desktop, "Saved to " + pathForNotice(file)},
        {"phone", nullptr, "Saved to " + pathForNotice(file)},
        {"browser", &browser, "Shared or downloaded as 2026-12-25-101500.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noticeForFile(c.share, file, "Saved to %s", "Shared or downloaded as %s"),
                  c.told);
    }
}

}  // namespace
