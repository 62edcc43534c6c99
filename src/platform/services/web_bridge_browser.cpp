/*
 * Calls from the game go straight to the page's JavaScript functions, and the page answers through
 * two exported functions, tilepaint_store_copied and tilepaint_page_visibility. Both look up their
 * C++ handler in one heap object that exists exactly as long as the single BrowserBridge, so an
 * answer arriving outside that time is dropped. A store copy is matched to its callback by a
 * number that goes out with the request and comes back with the result.
 */
#include "platform/services/web_bridge_browser.hpp"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

extern "C" {
// web_bridge.js
void tilepaint_open_tab(const char* url);
int tilepaint_can_vibrate();
void tilepaint_vibrate(const double* first, int firstCount, const double* again, int againCount);
void tilepaint_stop_vibration();
void tilepaint_offer_file(const char* name, const char* mimeType, const std::uint8_t* bytes,
                          int size);
void tilepaint_copy_to_store(int copy);
// A string made by the page with malloc, for the caller to free; empty for none.
char* tilepaint_store_load_problem();
// The same, the lines one after another.
char* tilepaint_store_notes();
int tilepaint_store_put_back();
}

namespace {

// The one page's callbacks: the JavaScript side calls back by number into these.
struct PageCallbacks {
    // Callbacks of copies not yet answered, by the number sent to the page. An entry leaves the
    // map before it is called, so a second answer with the same number does nothing.
    std::map<int, std::function<void(const std::string&)>> copies;
    int nextCopy = 1;
    std::function<void(bool)> visibility;
};

PageCallbacks* callbacks = nullptr;

// Takes ownership of text: it is copied, then freed here, so the caller must not use it again.
// Null gives an empty string, and free accepts null.
std::string takePageString(char* text) {
    std::string taken = text != nullptr ? text : "";
    std::free(text);
    return taken;
}

std::vector<double> milliseconds(const std::vector<long long>& pattern) {
    // The iterators do not convert to double, so the braces select the range constructor, which
    // converts each element.
    return {pattern.begin(), pattern.end()};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tilepaint_store_copied(int copy, const char* problem) {
    if (callbacks == nullptr) {
        return;
    }
    const auto found = callbacks->copies.find(copy);
    if (found == callbacks->copies.end()) {
        return;
    }
    // The callback is moved out and its entry erased before the call, because done may start
    // another copy and so insert into this same map. problem must not be null, since it becomes a
    // std::string.
    auto done = std::move(found->second);
    callbacks->copies.erase(found);
    done(problem);
}

EMSCRIPTEN_KEEPALIVE void tilepaint_page_visibility(int hidden) {
    if (callbacks != nullptr && callbacks->visibility) {
        callbacks->visibility(hidden != 0);
    }
}
}

namespace platform {

BrowserBridge::BrowserBridge() {
    if (callbacks != nullptr) {
        throw std::logic_error("a browser page runs one game");
    }
    callbacks = new PageCallbacks;
}

BrowserBridge::~BrowserBridge() {
    // Callbacks still waiting are destroyed without being called.
    delete callbacks;
    callbacks = nullptr;
}

void BrowserBridge::openTab(const std::string& url) {
    tilepaint_open_tab(url.c_str());
}

bool BrowserBridge::canVibrate() const {
    return tilepaint_can_vibrate() != 0;
}

void BrowserBridge::vibrate(const std::vector<long long>& onOff) {
    const std::vector<double> first = milliseconds(onOff);
    tilepaint_vibrate(first.data(), static_cast<int>(first.size()), nullptr, 0);
}

void BrowserBridge::vibrateRepeating(const std::vector<long long>& first,
                                     const std::vector<long long>& again) {
    const std::vector<double> once = milliseconds(first);
    const std::vector<double> loop = milliseconds(again);
    tilepaint_vibrate(once.data(), static_cast<int>(once.size()), loop.data(),
                      static_cast<int>(loop.size()));
}

void BrowserBridge::stopVibration() {
    tilepaint_stop_vibration();
}

void BrowserBridge::offerFile(const std::string& name, const std::string& mimeType,
                              std::span<const std::uint8_t> bytes) {
    tilepaint_offer_file(name.c_str(), mimeType.c_str(), bytes.data(),
                         static_cast<int>(bytes.size()));
}

void BrowserBridge::copyToStore(std::function<void(const std::string& problem)> done) {
    const int copy = callbacks->nextCopy++;
    // Stored before the page is called, so that an answer given during that call already finds it.
    callbacks->copies.emplace(copy, std::move(done));
    tilepaint_copy_to_store(copy);
}

StoreLoad BrowserBridge::storeLoad() const {
    StoreLoad load{.problem = takePageString(tilepaint_store_load_problem()),
                   .putBack = tilepaint_store_put_back() != 0};
    std::istringstream lines(takePageString(tilepaint_store_notes()));
    // Empty text gives no notes, and a final newline adds no empty one. Moving from line is fine
    // because getline clears it before the next read.
    for (std::string line; std::getline(lines, line);) {
        load.notes.push_back(std::move(line));
    }
    return load;
}

void BrowserBridge::onVisibility(std::function<void(bool hidden)> handler) {
    callbacks->visibility = std::move(handler);
}

}  // namespace platform
