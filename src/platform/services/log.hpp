#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Plain lines, to standard error and to an in-memory list that tests and snapshots read. On a
// terminal each echoed line starts with "tilepaint: ", as other programs' messages do there;
// elsewhere (a file, a pipe to a driver) it stays as written. Lines often quote what files hold;
// bytes that are not UTF-8 become U+FFFD, so every line is valid text for a terminal and for a
// snapshot's JSON.
//
// Standard error may be a pipe whose reader has gone (a closed pager or terminal): writing
// to it would raise SIGPIPE and end the program before it saves. An echoing log therefore has
// the program ignore SIGPIPE, and a line that cannot be echoed is still kept in the list.
class Log {
public:
    explicit Log(bool echoToStderr = true);
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool echo_;
    const char* prefix_;
    std::vector<std::string> lines_;
};

// The text with every control byte written as \xNN, so it prints whole on one line.
std::string escapeControlBytes(std::string_view text);

// The most characters of outside text that a message quotes.
inline constexpr std::size_t kQuotedCharacters = 200;

// The text cut after kQuotedCharacters characters, with "..." after it when it was longer, so a
// message about a long line stays short. A UTF-8 sequence is one character and is kept whole, as
// is any other byte.
std::string cutForMessage(std::string_view text);

// Outside bytes as a line quotes them: cut as cutForMessage cuts, then with control bytes
// escaped, so that a file's whole contents never go into a line and a line stays one line.
std::string excerpt(std::string_view text);

}  // namespace platform
