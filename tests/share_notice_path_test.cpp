#include <gtest/gtest.h>

#include <string>

#include "share/notice_path.hpp"

namespace {

TEST(NoticePathTest, HomeBecomesATildeAndTheMiddleGoesWhenTooLong) {
    struct Case {
        const char* path;
        const char* home;
        std::size_t most;
        const char* shown;
    };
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

}  // namespace
