#include "view/picture_framing.hpp"

#include <algorithm>

#include "platform/ui/canvas.hpp"
#include "view/pinch_zoom.hpp"

namespace {

// Space around the picture, in tiles.
constexpr float kPictureMargin = 1;

// The camera position that puts the picture's centre in the band's middle at this size.
platform::Vec3 centredAt(const PictureOnScreen& view, float size) {
    const auto width = static_cast<float>(view.pictureWidth);
    const auto height = static_cast<float>(view.pictureHeight);
    // The band's middle lies above the screen's middle; move the view down by the difference.
    const float bandMiddle = (view.band.top + view.band.bottom) / 2;
    return {(width - 1) / 2, (height - 1) / 2 - (bandMiddle - 0.5f) * 2 * size, view.cameraZ};
}

}  // namespace

PictureBand pictureBand(int screenWidth, int screenHeight, float bottomUnits, float topUnits) {
    const float canvasHeight = platform::Canvas::sizeFor(screenWidth, screenHeight).y;
    return {bottomUnits / canvasHeight, 1 - topUnits / canvasHeight};
}

Framing wholePictureFraming(const PictureOnScreen& view) {
    const float aspect =
        static_cast<float>(view.screenWidth) / static_cast<float>(view.screenHeight);
    const float band = view.band.top - view.band.bottom;
    const float size =
        std::max({(static_cast<float>(view.pictureHeight) + 2 * kPictureMargin) / (2 * band),
                  (static_cast<float>(view.pictureWidth) + 2 * kPictureMargin) / (2 * aspect),
                  PinchZoom::kMinSize});
    return {centredAt(view, size), size};
}

float readableSize(int screenWidth, int screenHeight) {
    // The size is half the view's height in tiles.
    const auto height = static_cast<float>(std::max(1, screenHeight));
    const auto shortSide = static_cast<float>(std::max(1, std::min(screenWidth, screenHeight)));
    return kTilesAcrossShortSide / 2 * height / shortSide;
}

Framing startFraming(const PictureOnScreen& view) {
    const float size =
        std::min(wholePictureFraming(view).size, readableSize(view.screenWidth, view.screenHeight));
    return {centredAt(view, size), size};
}
