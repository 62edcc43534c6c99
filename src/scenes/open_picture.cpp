/*
 * Turns a "C/N" request into a picture launched through the menu. parsePictureAddress rejects bad
 * text and numbers out of range, so the opener can use the address as an index without checking it
 * again. openFromMenu puts the opener on an object of its own, where its update switches category
 * once, then waits over the following frames for the picture's button, moving the content on when
 * another batch is needed. It ends by launching the picture or logging that it did not load, and
 * destroys its object either way.
 */
#include "scenes/open_picture.hpp"

#include <array>
#include <charconv>

#include "catalogue/create_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "store/category.hpp"

namespace {

// Accepts only text that is a number to its last character: "12" passes, while "12x" leaves stop
// short of the end and fails. Empty text, signs and numbers too large for an int fail too. The
// value may have been written even when the result is false.
bool parseNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && text.front() != '-' &&
           text.front() != '+';
}

// Content y, in screen pixels, just past the point at which the catalogue loads batch 2 and
// batch 3.
constexpr std::array<float, 2> kPastThresholds{3501, 8001};

// Drives the menu to one picture, one step a frame, and removes itself when it has launched
// it, or found that it did not load.
class MenuPictureOpener : public platform::ComponentOf<MenuPictureOpener> {
public:
    PictureAddress picture;

private:
    void update() override {
        // Until the menu's controller exists there is nothing to drive, so the next frame tries
        // again.
        if (!CreateUI::o) {
            return;
        }
        CreateUI& menu = *CreateUI::o;
        // The table follows category order, so category 3 picks index 2, third_cata. The flag
        // keeps later frames from switching again.
        if (!switched_) {
            const std::array<void (CreateUI::*)(), kCategoryCount> switches{
                &CreateUI::first_cata, &CreateUI::second_cata, &CreateUI::third_cata,
                &CreateUI::four_cata};
            (menu.*switches.at(static_cast<std::size_t>(picture.category - 1)))();
            switched_ = true;
            return;
        }
        platform::SceneObject& content = *menu.contentOf(picture.category);
        // Picture n is child n of the content, so picture 250 needs at least 251 children.
        if (content.childCount() > static_cast<std::size_t>(picture.n)) {
            const platform::Ref<platform::Button> button =
                content.child(static_cast<std::size_t>(picture.n))
                    ->getComponentInChildren<platform::Button>();
            if (button && button->interactable) {
                menu.PlayLevel(picture.n);
            } else {
                sceneObject().engine().log().write(
                    "--open " + std::to_string(picture.category) + "/" + std::to_string(picture.n) +
                    ": the picture did not load; staying in the menu");
            }
            sceneObject().engine().destroy(object());
            return;
        }
        // Batch b + 1 is due once batch b is laid out and the content is past its threshold.
        const std::size_t laidOutBatches = content.childCount() / 100;
        // For picture 250, 100 children give 1 and move the content to 3501; 200 give 2 and move
        // it to 8001; at 300 the picture is there. The content is only ever moved up to a
        // threshold, never back from beyond it.
        if (laidOutBatches >= 1 && laidOutBatches <= kPastThresholds.size()) {
            const float wanted = kPastThresholds.at(laidOutBatches - 1);
            platform::Vec3 at = content.position();
            if (at.y < wanted) {
                at.y = wanted;
                content.setPosition(at);
            }
        }
    }

    bool switched_ = false;
};

}  // namespace

PictureAddress parsePictureAddress(const std::string& text) {
    const std::size_t slash = text.find('/');
    PictureAddress address;
    const std::string_view whole(text);
    // The split is at the first slash, so "2/3/4" fails on the leftover "3/4". The missing slash
    // is tested first, before its position is used.
    if (slash == std::string::npos || !parseNumber(whole.substr(0, slash), address.category) ||
        !parseNumber(whole.substr(slash + 1), address.n)) {
        throw OpenPictureError("--open takes C/N, a category 1 to 4 and a picture number, not \"" +
                               text + "\"");
    }
    // The range is checked before categoryNumbered is asked for the category.
    if (address.category < 1 || address.category > kCategoryCount) {
        throw OpenPictureError("--open " + text + ": there is no category " +
                               std::to_string(address.category) + "; categories are 1 to 4");
    }
    const Category& category = categoryNumbered(address.category);
    // parseNumber refuses a minus sign, so only the upper bound is left to test: with 120
    // pictures, 119 is the last one accepted.
    if (address.n >= category.pictureCount) {
        throw OpenPictureError("--open " + text + ": category " + std::to_string(address.category) +
                               " has pictures 0 to " + std::to_string(category.pictureCount - 1));
    }
    return address;
}

void openFromMenu(platform::Engine& engine, PictureAddress picture) {
    engine
        .createObject("Open " + std::to_string(picture.category) + "/" + std::to_string(picture.n))
        ->addComponent<MenuPictureOpener>()
        .picture = picture;
}
