#pragma once

#include <optional>

#include "platform/image/texture.hpp"

class CreateUI;

// Whether every tile of the picture shows its colour in the progress image, as the colouring
// scene would find it when the picture opens: a tile counts as coloured when its pixel holds
// its palette colour.
bool pictureFinished(const platform::Texture& coloured, const platform::Texture& progress);

// The first picture of category c after picture `after`, going on past the last picture the menu
// has loaded to its first, that is not finished; none when every loaded picture other than
// `after` is, or a picture's images are missing.
std::optional<int> nextUnfinishedPicture(CreateUI& menu, int c, int after);
