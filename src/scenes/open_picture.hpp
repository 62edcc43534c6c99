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

// Opens the picture at "C/N" straight in the colouring scene: hands it over in Manager.o as the
// menu's launch would (its number, its coloured image, and its save file as progress image, or
// its grey start image when it has none) and loads the scene. Throws OpenPictureError for an
// address that names no picture, MissingResourceError when its images are not there.
void openPicture(platform::Engine& engine, const std::string& address);
