#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace platform {
class FileChooser;
}

// The Mine catalogue's "+": opens the system's file chooser (the desktop's, or the browser page's
// file input) and hands the images chosen to the detail picker. Where no chooser opens (no
// session bus, no portal) the notice says to drop an image on the window instead.
class AddPicture : public platform::ComponentOf<AddPicture> {
public:
    platform::ObjectRef notice;  // (scene) says to drop an image on the window

    void Open();

private:
    void update() override;

    std::shared_ptr<platform::FileChooser> chooser_;
    bool told_ = false;  // the notice shows for this question's failure
};
