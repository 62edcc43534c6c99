#include "platform/gui/font_face.hpp"

namespace platform {

const char* fontFileName(FontFace face) {
    switch (face) {
        case FontFace::Regular:
            return "Comfortaa-Regular.ttf";
        case FontFace::Bold:
            return "Comfortaa-Bold.ttf";
        case FontFace::Numbers:
            return "DejaVuSans-Bold.ttf";
        case FontFace::Icons:
            return "MaterialIcons-Regular.ttf";
    }
    return "";
}

}  // namespace platform
