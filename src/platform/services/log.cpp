/*
 * Keeps log lines as valid UTF-8 in a list and, when echoing, prints the same text to standard
 * error. The free functions prepare outside text for such lines: excerpt cuts through
 * cutForMessage and passes the result to escapeControlBytes. They share no state with the log.
 */
#include "platform/services/log.hpp"

#include <unistd.h>
#include <utf8.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace platform {

Log::Log(bool echoToStderr)
    : echo_(echoToStderr), prefix_(echoToStderr && ::isatty(STDERR_FILENO) ? "tilepaint: " : "") {
    if (echo_) {
        std::signal(SIGPIPE, SIG_IGN);
    }
}

void Log::write(const std::string& line) {
    lines_.push_back(utf8::is_valid(line.begin(), line.end()) ? line : utf8::replace_invalid(line));
    if (echo_) {
        // A failed echo (the reader of standard error is gone) loses only the echo.
        static_cast<void>(std::fprintf(stderr, "%s%s\n", prefix_, lines_.back().c_str()));
    }
}

std::string escapeControlBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string cutForMessage(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The count is raised before the test, so the cut falls in front of the first character
        // over the limit: for 201 letters, at is 200 and 200 letters are kept.
        if (++characters > kQuotedCharacters) {
            return std::string(text.substr(0, at)) + "...";
        }
        // A lead byte says how many continuation bytes follow; only those that do are taken.
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::size_t last = std::min(text.size(), at + length);
        for (++at; at < last && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; ++at) {
        }
    }
    return std::string(text);
}

std::string excerpt(std::string_view text) {
    // Cutting first counts characters of the source and cannot split an escape: a newline counts
    // as one, though it prints as the four characters \x0a.
    return escapeControlBytes(cutForMessage(text));
}

}  // namespace platform
