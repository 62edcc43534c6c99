#pragma once

#include <string_view>

#include "platform/gui/font_face.hpp"

// What the game draws with each bundled font, checked at start-up so that a broken font is an
// error naming its file instead of blank text or buttons. Every text of the game is printable
// ASCII ('?' stands in for a character a font lacks); the tile numbers are figures; the icons
// are the Material Icons code points the scenes put on their controls.
inline constexpr std::u32string_view kTextGlyphs =
    U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    U"abcdefghijklmnopqrstuvwxyz{|}~";
inline constexpr std::u32string_view kNumberGlyphs = U"0123456789";
inline constexpr std::u32string_view kIconGlyphs =
    U"\ue3f4"   // loading card: image
    U"\ue145"   // add a picture: add
    U"\ue412"   // capture: camera
    U"\ue413"   // mine: photo library
    U"\ue56c"   // food: restaurant
    U"\ue5c3"   // more games: apps
    U"\ue5c4"   // back: arrow back
    U"\ue5ca"   // done: check
    U"\ue5d5"   // reset: refresh
    U"\ue872"   // delete
    U"\ue80d"   // share
    U"\ue838"   // popular and rate: star
    U"\ue8b6"   // hint: search
    U"\ue8b8"   // settings
    U"\ue8df"   // daily: today
    U"\ue91d";  // animals: pets

inline constexpr std::u32string_view drawnGlyphs(platform::FontFace face) {
    switch (face) {
        case platform::FontFace::Regular:
        case platform::FontFace::Bold:
            return kTextGlyphs;
        case platform::FontFace::Numbers:
            return kNumberGlyphs;
        case platform::FontFace::Icons:
            return kIconGlyphs;
    }
    return {};
}
