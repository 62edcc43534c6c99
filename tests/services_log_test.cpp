#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/log.hpp"

TEST(LogTest, LinesAreValidUtf8WhateverTheyQuote) {
    platform::Log log(false);
    log.write("grün, 緑 and 🟩 stay as they are");
    log.write("a flipped bit: \"ra\xf4tus\", cut short: \xe7\xb7, stray: \x80");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "grün, 緑 and 🟩 stay as they are");
    EXPECT_EQ(log.lines()[1], "a flipped bit: \"ra\uFFFDtus\", cut short: \uFFFD, stray: \uFFFD");
    // The snapshot writer refuses invalid UTF-8; these lines go through it.
    EXPECT_NO_THROW(nlohmann::json(log.lines()).dump());
}

TEST(LogTest, AnExcerptHasItsControlBytesEscapedAndIsCutAtACharacter) {
    using platform::excerpt;
    using platform::kExcerptBytes;
    EXPECT_EQ(excerpt(std::string("a\0b\x1b\x7f\tc", 7)), R"(a\x00b\x1b\x7f\x09c)");
    EXPECT_EQ(excerpt("grün"), "grün");
    const std::string exactly(kExcerptBytes, 'x');
    EXPECT_EQ(excerpt(exactly), exactly);
    EXPECT_EQ(excerpt(exactly + "y"), exactly + "...");
    // "ü" is two bytes and "🟩" four: one that would be cut is left out whole.
    const std::string before(kExcerptBytes - 1, 'x');
    EXPECT_EQ(excerpt(before + "üz"), before + "...");
    EXPECT_EQ(excerpt(std::string(kExcerptBytes - 2, 'x') + "🟩"),
              std::string(kExcerptBytes - 2, 'x') + "...");
    // The limit holds for what the line shows, escapes and all, and never splits an escape.
    const std::string escapedNewlines = [] {
        std::string escaped;
        for (std::size_t i = 0; i < kExcerptBytes / 4; ++i) {
            escaped += "\\x0a";
        }
        return escaped;
    }();
    EXPECT_EQ(excerpt(std::string(kExcerptBytes, '\n')), escapedNewlines + "...");
    EXPECT_EQ(excerpt("xx" + std::string(kExcerptBytes, '\n')),
              "xx" + escapedNewlines.substr(4) + "...");
    // A stray continuation byte after an escape is no character to step back over.
    EXPECT_EQ(excerpt(std::string(kExcerptBytes - 4, 'x') + "\x01\x80"),
              std::string(kExcerptBytes - 4, 'x') + "\\x01...");
}
