#pragma once

#include <functional>
#include <string>

#include "platform/services/web_bridge.hpp"

namespace platform {

// The page the game runs in, reached through web_bridge.js (linked with --js-library); the store
// was loaded by web_store_pre.js before the program started. Only a browser build has it.
class BrowserBridge : public WebBridge {
public:
    BrowserBridge();
    ~BrowserBridge() override;
    BrowserBridge(const BrowserBridge&) = delete;
    BrowserBridge& operator=(const BrowserBridge&) = delete;

    void openTab(const std::string& url) override;
    bool canVibrate() const override;
    void vibrate(const std::vector<long long>& onOff) override;
    void vibrateRepeating(const std::vector<long long>& first,
                          const std::vector<long long>& again) override;
    void stopVibration() override;
    void offerFile(const std::string& name, const std::string& mimeType,
                   std::span<const std::uint8_t> bytes) override;
    void copyToStore(std::function<void(const std::string& problem)> done) override;

    // How loading the store went before the start.
    StoreLoad storeLoad() const;
    // Called when the page is hidden (true: visibilitychange, pagehide) or shown again (false).
    // A hidden page gets no animation frames, so the handler runs the game's pause at once.
    void onVisibility(std::function<void(bool hidden)> handler);
};

}  // namespace platform
