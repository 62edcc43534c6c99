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
