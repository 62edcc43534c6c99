/*
 * Leads a finished picture through its stages by polling. begin() starts the glide, and update()
 * moves on once WayBack, the clock or the rate panel shows that its part is over. GameUi's count
 * of filled colours overrules the stage: when it falls short, update() returns to colouring and
 * hides the control. finish() is the one way into done and decides what the control offers.
 */
#include "view/picture_finish.hpp"

#include "catalogue/create_ui.hpp"
#include "colouring/game_ui.hpp"
#include "colouring/next_picture.hpp"
#include "platform/core/engine.hpp"
#include "store/open_picture.hpp"
#include "view/way_back.hpp"

// The count of filled colours has to be complete by the next update(). Otherwise the stage falls
// back to colouring, and the full count then leads straight to finish(), without the show or the
// prompt.
void PictureFinish::begin(bool askForRating) {
    askForRating_ = askForRating;
    stage_ = Stage::gliding;
    glide->ShowWholePicture();
}

void PictureFinish::update() {
    const GameUi* ui = GameUi::o.get();
    if (ui == nullptr || ui->colors.empty()) {
        return;  // the grid is not built yet
    }
    platform::Engine& engine = sceneObject().engine();
    if (ui->numOfColorsCompletelyFilled != static_cast<int>(ui->colors.size())) {
        // Still colouring, or started again.
        stage_ = Stage::colouring;
        next_.reset();
        nextControl->setActive(false);
        return;
    }
    switch (stage_) {
        case Stage::colouring:  // opened finished: nothing to celebrate again
            finish();
            break;
        case Stage::gliding:
            // A pinch ends the glide as well, so the show also starts when the player takes over
            // the zoom.
            if (!glide->gliding()) {
                stage_ = Stage::showing;
                showUntil_ = engine.time() + kShowSeconds;
                engine.wakeAt(showUntil_);
            }
            break;
        case Stage::showing:
            if (engine.time() < showUntil_) {
                // A frame before the deadline asks for the wake-up again. A glide that ends at
                // 10.0 keeps this stage until 11.2.
                engine.wakeAt(showUntil_);
            } else if (askForRating_) {
                ui->rateUsPanel->setActive(true);
                stage_ = Stage::asking;
            } else {
                finish();
            }
            break;
        case Stage::asking:
            if (!ui->rateUsPanel->activeSelf()) {
                finish();
            }
            break;
        case Stage::done:
            break;
    }
}

void PictureFinish::finish() {
    stage_ = Stage::done;
    const OpenPicture& open = openPictureOf(sceneObject().engine());
    // The search runs once, on entering done; without the catalogue's UI or an open category,
    // next_ stays as it was.
    if (CreateUI::o && open.category != nullptr) {
        next_ = nextUnfinishedPicture(*CreateUI::o, open.category->number, open.levelNo);
    }
    nextControl->setActive(next_.has_value());
}

const char* stageName(PictureFinish::Stage stage) {
    switch (stage) {
        case PictureFinish::Stage::gliding:
            return "gliding";
        case PictureFinish::Stage::showing:
            return "showing";
        case PictureFinish::Stage::asking:
            return "asking";
        case PictureFinish::Stage::done:
            return "done";
        case PictureFinish::Stage::colouring:
            break;
    }
    return "colouring";
}
