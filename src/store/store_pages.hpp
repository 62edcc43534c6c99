#pragma once

#include <string>
#include <string_view>

namespace platform {
class System;
}

// The app store pages the rate and more-games controls open. Host and identifiers are build
// settings (TILEPAINT_STORE_HOST, TILEPAINT_PACKAGE_ID, TILEPAINT_MENU_RATE_ID,
// TILEPAINT_PUBLISHER_ID).
enum class StorePage {
    GameDetails,     // the game's own details page
    MenuRateTarget,  // the details page the menu's rate control opens
    PublisherGames,  // the publisher's developer page
};

// https://<host><path>?id=<id>, the id percent-encoded so that any account name stays one
// query value.
std::string storeUrl(std::string_view host, std::string_view path, std::string_view id);

std::string storePageUrl(StorePage page);
void openStorePage(platform::System& system, StorePage page);
