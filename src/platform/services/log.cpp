#include "platform/services/log.hpp"

#include <utf8.h>

#include <csignal>
#include <cstdio>

namespace platform {

Log::Log(bool echoToStderr) : echo_(echoToStderr) {
    if (echo_) {
        std::signal(SIGPIPE, SIG_IGN);
    }
}

void Log::write(const std::string& line) {
    lines_.push_back(utf8::is_valid(line.begin(), line.end()) ? line : utf8::replace_invalid(line));
    if (echo_) {
        // A failed echo (the reader of standard error is gone) loses only the echo.
        static_cast<void>(std::fprintf(stderr, "%s\n", lines_.back().c_str()));
    }
}

namespace {

void appendEscaped(std::string& out, char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    } else {
        out += c;
    }
}

// Whether the byte at `at` is the second or later byte of a character (UTF-8's 10xxxxxx after
// another byte of 1xxxxxxx).
bool continuesCharacter(std::string_view text, std::size_t at) {
    return at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80 &&
           static_cast<unsigned char>(text[at - 1]) >= 0x80;
}

}  // namespace

std::string escapeControlBytes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        appendEscaped(escaped, c);
    }
    return escaped;
}

std::string excerpt(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t before = shown.size();
        appendEscaped(shown, text[at]);
        if (shown.size() > kExcerptBytes) {
            shown.resize(before);
            // Leave out the start of a character cut in half: its bytes, never escaped, are
            // one byte each in `shown`.
            for (; continuesCharacter(text, at); --at) {
                shown.pop_back();
            }
            return shown + "...";
        }
    }
    return shown;
}

}  // namespace platform
