#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/image/texture.hpp"
#include "platform/ui/ui_text.hpp"
#include "widgets/progress_bar_behaviour.hpp"

// The replay of a finished picture: the order its tiles were coloured in (store/open_picture)
// played back on a copy of the whole picture in front of the tiles, and the same replay written
// as an animated GIF into the pictures folder the share uses. The player's progress image is
// only read. Sits beside GameUi on the colouring scene's controller.
class PictureReplay : public platform::ComponentOf<PictureReplay> {
public:
    // The Replay and Export controls. Once a replay is available and the progress bar has come
    // to rest (its "Done!" has shown), they take the bar's place.
    platform::ObjectRef card;
    platform::Ref<ProgressBar::ProgressBarBehaviour> bar;
    // The notice that says where the last export went, or that it failed; it hides itself
    // after noticeSeconds.
    platform::Ref<platform::UiText> message;
    float noticeSeconds = 4;
    // The world object the replay is drawn on, hidden between replays.
    platform::ObjectRef stage;
    // How long the tiles take to appear, and how long the finished picture stays after them.
    float seconds = 5;
    float holdSeconds = 0.5f;

    // Every tile is coloured and the picture's whole colouring order is known.
    bool available() const;
    bool playing() const { return playing_; }
    // Where the last export went; nothing before the first that succeeded.
    const std::optional<std::filesystem::path>& lastExport() const { return lastExport_; }

    // Bound to the Replay control: shows the whole picture and plays the colouring back.
    void Replay();
    // Bound to the Export control: writes the replay as "<picture>-replay.gif" and says where.
    void Export();

private:
    void update() override;
    // The bar has stopped at its target.
    bool barArrived() const;
    // The picture before its first recorded tile, or nothing without a category or start image.
    std::optional<platform::Texture> startImage() const;
    void finishReplay();
    void tell(const std::string& words);

    bool playing_ = false;
    double startedAt_ = 0;
    double noticeHidesAt_ = 0;
    std::size_t shown_ = 0;
    std::shared_ptr<platform::Texture> frame_;
    std::optional<std::filesystem::path> lastExport_;
};
