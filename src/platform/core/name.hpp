#pragma once

#include <string>
#include <string_view>

namespace platform {

// An object's name or tag: the text kept once for the whole program and shared by every
// object that carries it, so the thousands of copies of a template pay a pointer each.
// Names are never forgotten; a game has a few hundred.
class Name {
public:
    Name() : text_(&empty()) {}
    explicit Name(std::string_view text);

    const std::string& str() const { return *text_; }
    friend bool operator==(Name a, Name b) { return a.text_ == b.text_; }

private:
    static const std::string& empty();
    const std::string* text_;
};

}  // namespace platform
