/*
 * Picks a path and an identifier for each page, joins them into an https address and hands that to
 * the system to open. Only the identifier is escaped; host and path go in as given.
 */
#include "store/store_pages.hpp"

#include <cstdio>

#include "platform/services/system.hpp"

namespace {

constexpr std::string_view kDetailsPath = "/store/apps/details";
constexpr std::string_view kDeveloperPath = "/store/apps/developer";

// Explicit ASCII ranges keep the answer independent of the current locale.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string percentEncoded(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would otherwise reach the format as a negative
        // number.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            // Room for the percent sign, two hex digits and the terminator: a space becomes %20.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        }
    }
    return encoded;
}

}  // namespace

std::string storeUrl(std::string_view host, std::string_view path, std::string_view id) {
    std::string url = "https://";
    url += host;
    url += path;
    url += "?id=";
    url += percentEncoded(id);
    return url;
}

std::string storePageUrl(StorePage page) {
    switch (page) {
        case StorePage::GameDetails:
            return storeUrl(TILEPAINT_STORE_HOST, kDetailsPath, TILEPAINT_PACKAGE_ID);
        case StorePage::MenuRateTarget:
            return storeUrl(TILEPAINT_STORE_HOST, kDetailsPath, TILEPAINT_MENU_RATE_ID);
        case StorePage::PublisherGames:
            return storeUrl(TILEPAINT_STORE_HOST, kDeveloperPath, TILEPAINT_PUBLISHER_ID);
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

void openStorePage(platform::System& system, StorePage page) {
    system.openUrl(storePageUrl(page));
}
