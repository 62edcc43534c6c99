# Where the rate and more-games controls lead: build settings, so a release can point them
# at the published listing without touching the code.
set(TILEPAINT_STORE_HOST "play.google.com" CACHE STRING "Host of the app store's web site")
set(TILEPAINT_PACKAGE_ID "com.tilepaint.game" CACHE STRING "The game's package identifier")
set(TILEPAINT_MENU_RATE_ID "com.tilepaint.stickers" CACHE STRING
    "Package identifier the menu's rate control opens")
set(TILEPAINT_PUBLISHER_ID "tilepaint" CACHE STRING "The publisher's account name")

set(TILEPAINT_STORE_DEFINITIONS
  TILEPAINT_STORE_HOST="${TILEPAINT_STORE_HOST}"
  TILEPAINT_PACKAGE_ID="${TILEPAINT_PACKAGE_ID}"
  TILEPAINT_MENU_RATE_ID="${TILEPAINT_MENU_RATE_ID}"
  TILEPAINT_PUBLISHER_ID="${TILEPAINT_PUBLISHER_ID}")
