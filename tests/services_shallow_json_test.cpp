/*
 * Checks how the JSON reader treats text that nests too deep, is refused by a callback or is
 * malformed. Documents are built as strings, turned into bytes and parsed, and a helper catches
 * the reader's own error type and hands back its message. Those messages must stay short even when
 * the bad text runs to a hundred thousand characters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/log.hpp"
#include "platform/services/shallow_json.hpp"

namespace {

using platform::JsonFileError;
using platform::kMaxJsonDepth;
using platform::parseShallowJson;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// An object holding arrays and objects in turn, `depth` containers in all.
std::string nested(int depth) {
    // The closers are gathered in opening order and reversed at the end, so they match from the
    // inside out. For a depth of 2, open is {"a": [ and close is }], which gives {"a": [1]}.
    std::string open;
    std::string close;
    for (int level = 0; level < depth; ++level) {
        open += level % 2 == 0 ? "{\"a\": " : "[";
        close += level % 2 == 0 ? '}' : ']';
    }
    return open + "1" + std::string(close.rbegin(), close.rend());
}

// An empty result means the text was parsed. An exception of another type is not caught here and
// fails the calling test.
std::string refusal(const std::string& text) {
    try {
        static_cast<void>(parseShallowJson(bytesOf(text)));
    } catch (const JsonFileError& error) {
        return error.what();
    }
    return {};
}

TEST(ShallowJsonTest, NestingIsRefusedJustPastTheLimit) {
    const nlohmann::json deepest = parseShallowJson(bytesOf(nested(kMaxJsonDepth)));
    // Flattening gives one entry for each leaf, here the innermost 1.
    EXPECT_EQ(deepest.flatten().size(), 1u);
    for (const int depth : {kMaxJsonDepth + 1, 70000}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(refusal(nested(depth)), "it nests arrays or objects deeper than 16 levels");
        // No bracket is closed here, so a message about depth, not about the end of input, shows
        // that reading stops at the limit.
        EXPECT_EQ(refusal(std::string(static_cast<std::size_t>(depth), '[')),
                  "it nests arrays or objects deeper than 16 levels")
            << "refused before the end is read";
    }
}

TEST(ShallowJsonTest, TheCheckSeesEveryEventAndMayRefuse) {
    std::vector<nlohmann::json::parse_event_t> events;
    const auto record = [&events](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
        events.push_back(event);
        return true;
    };
    EXPECT_EQ(parseShallowJson(bytesOf(R"({"a": [1]})"), record), nlohmann::json({{"a", {1}}}));
    using Event = nlohmann::json::parse_event_t;
    EXPECT_EQ(events, (std::vector<Event>{Event::object_start, Event::key, Event::array_start,
                                          Event::value, Event::array_end, Event::object_end}));

    const auto refuse = [](int, Event, nlohmann::json&) -> bool {
        throw JsonFileError("no, thanks");
    };
    EXPECT_THROW(static_cast<void>(parseShallowJson(bytesOf("[]"), refuse)), JsonFileError);
}

TEST(ShallowJsonTest, WhatIsNotJsonIsQuotedShort) {
    const struct {
        const char* name;
        // A std::string because the NUL case needs its explicit length of 7; a C string would end
        // before the NUL.
        std::string text;
        const char* reason;
    } cases[] = {
        {"a long string with a bad escape", "[\"" + std::string(100000, 'x') + "\\q\"]",
         "invalid string"},
        {"a NUL in a string", std::string("[\"a\0b\"]", 7), "control character U+0000"},
        {"garbage", "not json", "syntax error"},
        {"nothing", "", "unexpected end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = refusal(c.text);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // The 3 leaves room for the dots that follow a cut excerpt.
        EXPECT_LE(message.size(), platform::kQuotedCharacters + 3) << message;
        EXPECT_EQ(message.find('\0'), std::string::npos);
    }
    // The opening quote counts as one of the quoted characters, so one fewer y fits before the
    // dots.
    EXPECT_EQ(platform::jsonExcerpt(nlohmann::json(std::string(1000, 'y'))),
              "\"" + std::string(platform::kQuotedCharacters - 1, 'y') + "...");
    EXPECT_EQ(platform::jsonExcerpt({{"a", 1.5}}), R"({"a":1.5})");
}

}  // namespace
