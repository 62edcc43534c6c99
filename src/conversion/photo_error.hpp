#pragma once

#include <stdexcept>

// A photo that cannot become a picture; the message says why in words for the player
// ("This file is not an image the game reads (PNG, JPEG, WebP, GIF, BMP or TIFF)").
class PhotoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
