#include "platform/core/name.hpp"

#include <mutex>
#include <unordered_set>

namespace platform {

namespace {

// Transparent lookups: a name is found from its view without making a string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

struct Names {
    std::mutex lock;
    // Nodes never move, so the pointers handed out stay good.
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};

Names& names() {
    static Names* const all = new Names();  // never destroyed: names outlive every object
    return *all;
}

}  // namespace

Name::Name(std::string_view text) {
    Names& all = names();
    const std::lock_guard<std::mutex> held(all.lock);
    auto found = all.texts.find(text);
    if (found == all.texts.end()) {
        found = all.texts.emplace(text).first;
    }
    text_ = &*found;
}

const std::string& Name::empty() {
    static const std::string& none = *Name("").text_;
    return none;
}

}  // namespace platform
