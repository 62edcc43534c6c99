/*
 * Bridges the browser page and the running game through one record that connectToPage fills and
 * the exported functions read. When the page hides, the bridge's callback queues a window-hidden
 * event, steps the frame loop if the page is due, then copies the data folder to the store. The
 * exports answer from the same record and give null or 0 until it exists.
 */
#include "app/web_exports.hpp"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.hpp"
#include "platform/backend/frame_loop.hpp"
#include "platform/backend/headless/snapshot.hpp"
#include "platform/backend/web/web_page.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/web_bridge_browser.hpp"
#include "platform/services/web_store.hpp"

namespace {

struct Connected {
    platform::Engine& engine;
    platform::FrameLoop& loop;
    platform::WebPage& page;
    platform::WebStore& store;
    std::string snapshot;  // the text the last tilepaint_snapshot returned
};

Connected* connected = nullptr;

// The page's hiding as the window's: the game pauses and saves in the frame run here.
void pauseNow() {
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    SDL_PushEvent(&hidden);
    // The event is pushed before this step so that the frame can handle it, and the copy comes
    // last to take in what that frame saved.
    if (connected->page.due()) {
        connected->loop.step();
    }
    connected->store.copy();
}

}  // namespace

void connectToPage(platform::Engine& engine, platform::FrameLoop& loop, platform::WebPage& page,
                   platform::BrowserBridge& bridge, platform::WebStore& store) {
    connected = new Connected{engine, loop, page, store, {}};
    bridge.onVisibility([](bool hidden) {
        if (hidden) {
            pauseNow();
        }
    });
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tilepaint_snapshot() {
    if (connected == nullptr) {
        return "null";
    }
    nlohmann::json snapshot = platform::engineSnapshot(connected->engine);
    addGameState(snapshot);
    // The page's test maps the snapshot's screen points onto the page with it.
    snapshot["screen"] = {connected->engine.screenWidth(), connected->engine.screenHeight()};
    // Kept in the record because the returned pointer must outlive this call; the next call
    // replaces the text, so the caller has to read it before then.
    connected->snapshot = snapshot.dump();
    return connected->snapshot.c_str();
}

EMSCRIPTEN_KEEPALIVE int tilepaint_store_settled() {
    return connected != nullptr && connected->store.settled() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double tilepaint_frame_milliseconds(int frames, int shown) {
    constexpr double kFrameSeconds = 1.0 / 60;
    if (connected == nullptr || frames <= 0) {
        return 0;
    }
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        // A frame for which runFrame returns false is not presented but still counts in the mean:
        // 60 frames in 300 ms give 5.
        if (connected->engine.runFrame({}, kFrameSeconds, platform::FrameDraw::Always) &&
            shown != 0) {
            connected->page.present();
        }
    }
    return (emscripten_get_now() - start) / frames;
}
}
