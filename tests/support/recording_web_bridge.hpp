#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/web_bridge.hpp"

namespace platform {

// A page that does nothing and keeps every call. Store copies wait in `copies` until the test
// finishes them (finishCopy), as the browser's IndexedDB answers later.
class RecordingWebBridge : public WebBridge {
public:
    struct OfferedFile {
        std::string name;
        std::string mimeType;
        std::vector<std::uint8_t> bytes;
    };
    struct Vibration {
        std::vector<long long> first;
        std::vector<long long> again;  // empty for a pattern that plays once
        friend bool operator==(const Vibration&, const Vibration&) = default;
    };

    void openTab(const std::string& url) override { tabs.push_back(url); }
    bool canVibrate() const override { return vibrator; }
    void vibrate(const std::vector<long long>& onOff) override {
        vibrations.push_back({onOff, {}});
    }
    void vibrateRepeating(const std::vector<long long>& first,
                          const std::vector<long long>& again) override {
        vibrations.push_back({first, again});
    }
    void stopVibration() override { ++stops; }
    void offerFile(const std::string& name, const std::string& mimeType,
                   std::span<const std::uint8_t> bytes) override {
        offered.push_back({name, mimeType, {bytes.begin(), bytes.end()}});
    }
    void copyToStore(std::function<void(const std::string&)> done) override {
        copies.push_back(std::move(done));
    }

    // Answers the oldest copy still waiting: kept (no problem) or refused with the reason.
    void finishCopy(const std::string& problem = {}) {
        auto done = std::move(copies.front());
        copies.erase(copies.begin());
        ++finished;
        done(problem);
    }

    bool vibrator = true;
    std::vector<std::string> tabs;
    std::vector<Vibration> vibrations;
    int stops = 0;
    std::vector<OfferedFile> offered;
    std::vector<std::function<void(const std::string&)>> copies;
    int finished = 0;
};

}  // namespace platform
