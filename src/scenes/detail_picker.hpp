#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "conversion/picture_from_photo.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

// Asks how much detail an image gets before it becomes a picture, showing the picture each
// choice would make. Images wait their turn; one that cannot become a picture at any detail is
// handed on at once, so that its reason is told as for any import. It sits on the kept menu,
// over either scene.
class DetailPicker : public platform::ComponentOf<DetailPicker> {
public:
    // What a choice does: make the picture (set by the app).
    std::function<void(const std::filesystem::path& file, int detail)> import;
    platform::ObjectRef panel;  // (scene) hidden while nothing is asked; child 0 its card

    // An image to ask about, after those already waiting.
    void offer(std::filesystem::path file);
    // The answers: option k (0 for kOfferedDetails' first), or none.
    void Choose(int option);
    void Cancel();

    // What it asks about now, each option's picture and what waits: the snapshot's
    // `detailPicker`.
    nlohmann::json state() const;

private:
    struct Option {
        bool available = false;  // the image makes a picture at this detail
        int width = 0;
        int height = 0;
        int colours = 0;
        int tiles = 0;
    };
    void askNext();
    // Shows option k's preview and words, or shows it unavailable.
    void showOption(std::size_t k, const PicturePair* picture);

    std::deque<std::filesystem::path> waiting_;
    std::optional<std::filesystem::path> asking_;
    std::array<Option, kOfferedDetails.size()> options_{};
};

// The kept menu's picker, or null before the first menu.
platform::Ref<DetailPicker> keptDetailPicker();
