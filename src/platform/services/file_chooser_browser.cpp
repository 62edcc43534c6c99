// The browser page's file input as the game's file chooser. The page writes the files the player
// picks (or drops on the page) into its own file system (web_bridge_pre.js), and they reach the
// game as files dropped on the window, so the chooser itself never waits for an answer.

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/services/file_chooser.hpp"

extern "C" {
// web_bridge.js
void tilepaint_choose_images();
// The next file the page has written, with malloc, for the caller to free; null for none.
char* tilepaint_next_image();

// The page has written files for the game.
EMSCRIPTEN_KEEPALIVE void tilepaint_images_arrived() {
    while (char* path = tilepaint_next_image()) {
        SDL_Event dropped{};
        dropped.type = SDL_DROPFILE;
        // The window's input frees it, as SDL's own.
        dropped.drop.file = SDL_strdup(path);
        std::free(path);
        SDL_PushEvent(&dropped);
    }
}
}

namespace platform {

namespace {

class PageFileInput : public FileChooser {
public:
    // The browser's file picker takes no title.
    bool open(const std::string&) override {
        tilepaint_choose_images();
        return true;
    }
    std::vector<std::string> poll() override { return {}; }
    bool asking() const override { return false; }
    bool failed() const override { return false; }
};

}  // namespace

std::unique_ptr<FileChooser> makeFileChooser(Log&) {
    return std::make_unique<PageFileInput>();
}

}  // namespace platform
