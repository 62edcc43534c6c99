#pragma once

#include <stdexcept>
#include <string>

namespace platform {
class Engine;
}

// A --open request that names no picture of the catalogue.
class OpenPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PictureAddress {
    int category = 1;  // 1 to 4
    int n = 0;         // picture number within the category
};

// "C/N": category C (1 to 4) and picture number N of that category. Throws OpenPictureError
// saying what is wrong.
PictureAddress parsePictureAddress(const std::string& text);

// Opens the picture through the menu, as a player would: switches to its category, lets the
// catalogue load the batches in order (moving the content past each batch's threshold) and
// launches the picture with PlayLevel once its button is laid out. Call once the menu scene
// is set up.
void openFromMenu(platform::Engine& engine, PictureAddress picture);
