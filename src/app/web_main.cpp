// The game in a browser page: the assets and translations come preloaded at /assets and
// /locale, the data folder is /data, kept in the browser's IndexedDB (WebStore), and the browser
// runs the frames (platform/backend/web).
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/assets_folder.hpp"
#include "app/game_setup.hpp"
#include "app/locale_folder.hpp"
#include "app/web_exports.hpp"
#include "platform/backend/frame_loop.hpp"
#include "platform/backend/web/web_page.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "platform/services/web_bridge_browser.hpp"
#include "platform/services/web_store.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "store/translation.hpp"

namespace {

const std::filesystem::path kAssetsFolder = "/assets";
const std::filesystem::path kDataFolder = "/data";
// Shares wait here for the page to take them; the browser's store does not keep them.
const std::filesystem::path kShareFolder = "/tmp/shares";

// Everything one run holds; it lives as long as the page.
struct WebGame {
    platform::BrowserBridge bridge;
    std::unique_ptr<platform::Services> services =
        platform::Services::forWeb(kDataFolder, kShareFolder, bridge);
    platform::WebStore store{bridge, services->files(), services->log(), bridge.storeLoad()};
    platform::Resources resources{kAssetsFolder};
    platform::Engine engine{*services, resources};
    std::unique_ptr<platform::WebPage> page;
    std::unique_ptr<platform::FrameLoop> loop;
};

void start() {
    checkAssetFonts(kAssetsFolder);
    auto game = std::make_unique<WebGame>();
    platform::installUiPointer(game->engine);
    setUpGame(game->engine, {});
    game->page = platform::openWebPage(game->engine, {kAssetsFolder});
    game->loop = std::make_unique<platform::FrameLoop>(game->engine, *game->page);
    connectToPage(game->engine, *game->loop, *game->page, game->bridge, game->store);
    platform::runAtAnimationFrames(*game->loop, *game->page);
    // The page holds the game from here on.
    game.release();
}

}  // namespace

int main() {
    // The browser's language comes as LANG (navigator.language).
    startTranslation(localeFolder());
    try {
        start();
    } catch (const std::exception& error) {
        platform::showPageFault(std::string("tilepaint could not start: ") + error.what());
        return 1;
    }
    return 0;
}
