#include "platform/core/name.hpp"

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/errors.hpp"

namespace platform {

namespace {

// Transparent lookups: a name is found from its view without making a string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// The texts by number in pages that never move, so a name is read without the lock: the page
// and the entry were written before its number was handed out. Number 0 is the empty text.
constexpr std::size_t kPageBits = 10;
constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
constexpr std::size_t kPages = 4096;
using Page = std::array<const std::string*, kPageSize>;

struct Names {
    Names() { add(""); }
    std::uint32_t add(std::string_view text) {
        const std::size_t number = numbers.size();
        if (number == kPages * kPageSize) {
            throw IndexOutOfRangeError("more than " + std::to_string(number) + " names");
        }
        std::unique_ptr<Page>& page = pages[number >> kPageBits];
        if (page == nullptr) {
            page = std::make_unique<Page>();
        }
        // Nodes never move, so the texts' addresses stay good.
        const auto made = numbers.emplace(text, static_cast<std::uint32_t>(number)).first;
        (*page)[number & (kPageSize - 1)] = &made->first;
        return made->second;
    }

    std::mutex lock;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> numbers;
    std::array<std::unique_ptr<Page>, kPages> pages;
};

Names& names() {
    static Names* const all = new Names();  // never destroyed: names outlive every object
    return *all;
}

}  // namespace

Name::Name(std::string_view text) {
    Names& all = names();
    const std::lock_guard<std::mutex> held(all.lock);
    const auto found = all.numbers.find(text);
    number_ = found != all.numbers.end() ? found->second : all.add(text);
}

const std::string& Name::str() const {
    return *(*names().pages[number_ >> kPageBits])[number_ & (kPageSize - 1)];
}

}  // namespace platform
