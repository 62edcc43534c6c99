#pragma once

#include <string>

#include "conversion/photo_header.hpp"

// Whether this build decodes the format: SDL2_image's loaders as it was built (the browser's
// has PNG and JPEG alone), GIF through giflib and BMP through SDL itself.
bool photoFormatDecodes(PhotoFormat format);

// The answer to a file of a format the game does not read here, naming the ones it does.
std::string unreadableFormatMessage();
