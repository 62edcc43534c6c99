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

TEST(LogTest, AnExcerptIsCutAtACharacterAndHasItsControlBytesEscaped) {
    using platform::excerpt;
    using platform::kQuotedCharacters;
    EXPECT_EQ(excerpt(std::string("a\0b\x1b\x7f\tc", 7)), R"(a\x00b\x1b\x7f\x09c)");
    EXPECT_EQ(excerpt("grün"), "grün");
    const std::string exactly(kQuotedCharacters, 'x');
    EXPECT_EQ(excerpt(exactly), exactly);
    EXPECT_EQ(excerpt(exactly + "y"), exactly + "...");
    // "ü" (two bytes) and "🟩" (four) are one character each, kept whole.
    const std::string before(kQuotedCharacters - 1, 'x');
    EXPECT_EQ(excerpt(before + "üz"), before + "ü...");
    EXPECT_EQ(excerpt(before + "🟩"), before + "🟩");
    // The cut counts the characters of the text, before their escapes.
    std::string escapedNewlines;
    for (std::size_t i = 0; i < kQuotedCharacters; ++i) {
        escapedNewlines += "\\x0a";
    }
    EXPECT_EQ(excerpt(std::string(kQuotedCharacters, '\n')), escapedNewlines);
    EXPECT_EQ(excerpt(std::string(kQuotedCharacters + 1, '\n')), escapedNewlines + "...");
}
