#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// What the page found as it loaded the browser's store (IndexedDB) before the game started.
struct StoreLoad {
    // Why it could not load (no IndexedDB, private mode), or empty.
    std::string problem{};
    // Lines for the game's log: what came back from the copy a page that went before the store
    // had its saves left in localStorage, or why it did not.
    std::vector<std::string> notes{};
    // Files came back that the store has not got yet.
    bool putBack = false;
};

// What the browser's page does for the game's services: the JavaScript side of a browser build
// (web_bridge.js), or a recording page in tests. Every call returns at once; what the browser
// finishes later (a store copy) answers through its callback on the game's thread.
class WebBridge {
public:
    virtual ~WebBridge() = default;

    // Opens the address in a new tab that cannot reach back into the game's page.
    virtual void openTab(const std::string& url) = 0;

    // Whether the browser has navigator.vibrate.
    virtual bool canVibrate() const = 0;
    // navigator.vibrate's pattern: on and off durations in milliseconds, starting with on.
    virtual void vibrate(const std::vector<long long>& onOff) = 0;
    // Plays `first`, then `again` over and over until stopVibration (both as vibrate's): the
    // browser's vibrator has no repeat of its own.
    virtual void vibrateRepeating(const std::vector<long long>& first,
                                  const std::vector<long long>& again) = 0;
    virtual void stopVibration() = 0;

    // Hands a file to the player: the system's share sheet where the browser shares files (the
    // Web Share API), else a download under the name.
    virtual void offerFile(const std::string& name, const std::string& mimeType,
                           std::span<const std::uint8_t> bytes) = 0;

    // Copies the folders kept in the browser's store (IndexedDB) there. done(empty) once the
    // copy is kept, else done(the browser's reason).
    virtual void copyToStore(std::function<void(const std::string& problem)> done) = 0;
};

}  // namespace platform
