#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

class WayBack;

// What follows the tile that finishes a picture: the view glides out to the whole picture (the
// way back's glide, so the detail switch and its save happen as for a pinch), the finished
// picture shows alone for a moment, then the rate prompt comes over it when it is due. Once the
// prompt has closed, or at once for a picture opened finished, the "Next picture" control shows
// while the category has an unfinished picture loaded. A reset hides it and starts over.
class PictureFinish : public platform::ComponentOf<PictureFinish> {
public:
    // The finished picture alone on the screen, from the end of the glide to the prompt.
    static constexpr double kShowSeconds = 1.2;

    enum class Stage { colouring, gliding, showing, asking, done };

    platform::Ref<WayBack> glide;
    platform::ObjectRef nextControl;

    // Bound to GameUi::onPictureComplete.
    void begin(bool askForRating);

    Stage stage() const { return stage_; }
    // The picture "Next picture" opens; none before the finish is over or when every loaded
    // picture of the category is finished.
    std::optional<int> nextPicture() const { return next_; }

private:
    void update() override;
    void finish();

    Stage stage_ = Stage::colouring;
    bool askForRating_ = false;
    double showUntil_ = 0;
    std::optional<int> next_;
};

const char* stageName(PictureFinish::Stage stage);
