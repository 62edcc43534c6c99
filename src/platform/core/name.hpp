#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An object's name or tag: the text kept once for the whole program and shared by every
// object that carries it, so the thousands of copies of a template pay four bytes each, the
// text's number in the program's list of names. Names are never forgotten; a game has a few
// hundred, and more than four million are refused (IndexOutOfRangeError).
class Name {
public:
    Name() = default;  // the empty name
    explicit Name(std::string_view text);

    const std::string& str() const;
    friend bool operator==(Name a, Name b) { return a.number_ == b.number_; }

private:
    std::uint32_t number_ = 0;
};

}  // namespace platform
