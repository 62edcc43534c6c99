/*
 * Opens web addresses through the desktop and formats the local time. openUrl() checks the address
 * before it reaches the process launcher, and turns both a refusal and a launch failure into log
 * lines instead of exceptions. localDateTime() asks the replaceable clock for a time, localNow()
 * unless another was set, and formats it by the pattern.
 */
#include "platform/services/system.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// The width is a minimum: 7 at width 2 gives "07", while 12345 at width 4 keeps all five digits.
std::string digits(int value, int width) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%0*d", width, value);
    return text.data();
}

// A printable, unbroken URL: spaces and control characters have no business in one.
bool isAcceptableUrl(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the test; as
        // unsigned they pass, so UTF-8 text is accepted.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7f;
    });
    return url.starts_with(kScheme) && url.size() > kScheme.size() && printable;
}

}  // namespace

std::string formatLocalDateTime(const LocalDateTime& time, const std::string& pattern) {
    struct Field {
        std::string_view token;
        int LocalDateTime::*value;
    };
    static constexpr std::array<Field, 6> kFields{{
        {"yyyy", &LocalDateTime::year},
        {"MM", &LocalDateTime::month},
        {"dd", &LocalDateTime::day},
        {"HH", &LocalDateTime::hour},
        {"mm", &LocalDateTime::minute},
        {"ss", &LocalDateTime::second},
    }};
    std::string text;
    const std::string_view view(pattern);
    // Tokens are matched by case at every position, even inside words, and there is no escape: at
    // minute 7, "summer" gives "su07er". A lone "M" matches nothing and is copied.
    for (std::size_t at = 0; at < view.size();) {
        const auto field = std::find_if(kFields.begin(), kFields.end(), [&](const Field& f) {
            return view.substr(at).starts_with(f.token);
        });
        if (field == kFields.end()) {
            text += view[at++];
            continue;
        }
        text += digits(time.*(field->value), static_cast<int>(field->token.size()));
        at += field->token.size();
    }
    return text;
}

LocalDateTime localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

System::System(Log& log, std::unique_ptr<ProcessLauncher> launcher, bool editor)
    : log_(log), launcher_(std::move(launcher)), editor_(editor) {}

void System::openUrl(const std::string& url) {
    if (!isAcceptableUrl(url)) {
        log_.write("refused to open \"" + url + "\": only https:// addresses are opened");
        return;
    }
    try {
        launcher_->launch({"xdg-open", url});
    } catch (const std::exception& error) {
        log_.write("cannot open " + url + ": " + error.what());
    }
}

std::string System::localDateTime(const std::string& pattern) const {
    return formatLocalDateTime(clock_(), pattern);
}

}  // namespace platform
