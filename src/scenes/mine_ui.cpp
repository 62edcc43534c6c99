/*
 * Builds what the Mine view adds to a finished menu: a message for an empty view, a control that
 * adds pictures, a notice, a delete prompt and a detail picker. buildMineUi hangs the message and
 * the add control on the category's scroll view and the rest on the menu object, then hands the
 * handles to CreateUI, AddPicture and DetailPicker, which react to the presses. The message, the
 * prompt and the picker start inactive. Elements are painted first and given their night colour
 * afterwards, because the night look keeps the colour it finds as the day colour.
 */
#include "scenes/mine_ui.hpp"

#include "catalogue/create_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/add_picture.hpp"
#include "scenes/detail_picker.hpp"
#include "scenes/night_look.hpp"
#include "scenes/ui_parts.hpp"
#include "store/translation.hpp"

namespace {

using platform::Color;
using platform::ObjectRef;

constexpr Color kInk{0.16f, 0.15f, 0.20f, 1};
constexpr Color kQuietInk{0.45f, 0.43f, 0.50f, 1};
constexpr Color kAccent{0.45f, 0.30f, 0.80f, 1};
constexpr Color kDestructive{0.75f, 0.15f, 0.15f, 1};
constexpr Color kQuietButton{0.92f, 0.91f, 0.94f, 1};
// An alpha of 0.55 lets the menu show through, darkened, around a card.
constexpr Color kVeil{0.10f, 0.10f, 0.12f, 0.55f};

// A control's fill and ink by day and at night.
struct ControlLook {
    // A night colour equal to its day colour means that part never changes, and the helpers below
    // then attach no night look for it.
    Color fill;
    Color ink;
    Color nightFill;
    Color nightInk;
};
// Cancel and the detail choices: pale by day, a dark panel on the dark card at night. The
// destructive Delete keeps its red and white in both looks.
constexpr ControlLook kQuietLook{kQuietButton, kInk, kNightPanel, kNightInk};
constexpr ControlLook kDestructiveLook{kDestructive, Color::white(), kDestructive, Color::white()};

// The fill has to come before nightImage, which reads the image's current colour and remembers it
// as the day colour. In the other order the control would not return to look.fill by day.
void paintControl(ObjectRef control, const ControlLook& look, float cornerRadius) {
    ui_parts::fill(control, look.fill, cornerRadius);
    if (look.nightFill != look.fill) {
        nightImage(control, look.nightFill);
    }
}

// Works like paintControl, for the words: they are made in the day ink and get a night look only
// if the night ink differs. The white on Delete is the same in both, so it needs none.
ObjectRef controlText(platform::Engine& engine, const char* name, ObjectRef control,
                      platform::Vec2 size, platform::Vec2 offset, const std::string& words,
                      float fontSize, const ControlLook& look) {
    ObjectRef made = ui_parts::text(engine, name, control, size, offset, words, fontSize, look.ink,
                                    platform::UiFont::Bold);
    if (look.nightInk != look.ink) {
        nightText(made, look.nightInk);
    }
    return made;
}

// The offset is measured from the parent's centre. The corner radius of 32 is half the height of
// 64, so the ends are fully round.
ObjectRef textButton(platform::Engine& engine, const char* name, ObjectRef parent,
                     platform::Vec2 offset, const std::string& words, const ControlLook& look,
                     std::function<void()> action) {
    ObjectRef made = ui_parts::pinned(engine, name, parent, {0.5f, 0.5f}, {180, 64}, offset);
    paintControl(made, look, 32);
    ui_parts::clickable(made, std::move(action));
    controlText(engine, "Text", made, {170, 56}, {}, words, 24, look);
    return made;
}

// Over the whole menu, hidden: Delete (drawn as the destructive choice) or Cancel.
ObjectRef buildDeletePrompt(platform::Engine& engine, ObjectRef root,
                            const platform::Ref<CreateUI>& menu) {
    ObjectRef prompt = ui_parts::spanning(engine, "DeletePrompt", root, {0, 0}, {1, 1});
    ui_parts::fill(prompt, kVeil);
    ObjectRef card = ui_parts::pinned(engine, "Card", prompt, {0.5f, 0.5f}, {440, 280});
    ui_parts::fill(card, Color::white(), 28);
    nightImage(card, kNightCard);
    nightText(ui_parts::text(engine, "Title", card, {400, 60}, {0, 80}, tr("Delete this picture?"),
                             30, kInk, platform::UiFont::Bold),
              kNightInk);
    nightText(ui_parts::text(engine, "Message", card, {400, 60}, {0, 25},
                             tr("Its colours go with it."), 22, kQuietInk),
              kNightQuietInk);
    // Centres 200 apart and buttons 180 wide leave a gap of 20: Cancel covers x from -190 to -10
    // and Delete from 10 to 190, within the card's half width of 220.
    textButton(engine, "Cancel", card, {-100, -75}, tr("Cancel"), kQuietLook,
               platform::bindMethod(menu, &CreateUI::DeleteCancelled));
    textButton(engine, "Delete", card, {100, -75}, tr("Delete"), kDestructiveLook,
               platform::bindMethod(menu, &CreateUI::DeleteConfirmed));
    prompt->setActive(false);
    return prompt;
}

// Over the whole menu, hidden: one choice a detail, each with the picture it makes, and Cancel.
// The card's children are the title, the text, the choices in kOfferedDetails' order and
// Cancel (see DetailPicker).
void buildDetailPicker(platform::Engine& engine, ObjectRef root, DetailPicker& picker) {
    // The choices' callbacks copy this handle, so they do not depend on the reference parameter
    // after the function has returned.
    const platform::Ref<DetailPicker> answers(picker.object(), &picker);
    ObjectRef panel = ui_parts::spanning(engine, "DetailPicker", root, {0, 0}, {1, 1});
    ui_parts::fill(panel, kVeil);
    ObjectRef card = ui_parts::pinned(engine, "Card", panel, {0.5f, 0.5f}, {500, 600});
    ui_parts::fill(card, Color::white(), 28);
    nightImage(card, kNightCard);
    nightText(ui_parts::text(engine, "Title", card, {460, 50}, {0, 255}, tr("How much detail?"), 30,
                             kInk, platform::UiFont::Bold),
              kNightInk);
    nightText(ui_parts::text(engine, "Text", card, {460, 40}, {0, 215},
                             tr("More tiles, more to colour."), 20, kQuietInk),
              kNightQuietInk);
    constexpr float kOption = 148;
    // Choice k becomes the card's child k + 2, after the title and the text. Another child made
    // before this loop would shift the positions DetailPicker relies on.
    for (std::size_t k = 0; k < kOfferedDetails.size(); ++k) {
        // Three in the first row, the rest centred under them.
        const float row = k < 3 ? 0 : 1;
        // One column is 156 wide, an option and a gap of 8. The first row takes columns -1, 0 and
        // 1, so x is -156, 0 and 156; choices 3 and 4 take -0.5 and 0.5, so x is -78 and 78. The
        // 3.5 centres a second row of exactly two, so another number of choices needs another
        // value.
        const float column = k < 3 ? static_cast<float>(k) - 1 : static_cast<float>(k) - 3.5f;
        const std::string detail = std::to_string(kOfferedDetails[k]);
        ObjectRef option =
            ui_parts::pinned(engine, "Detail " + detail, card, {0.5f, 0.5f}, {kOption, 176},
                             {column * (kOption + 8), 95 - row * 190});
        paintControl(option, kQuietLook, 16);
        // Choose receives the position in kOfferedDetails, not the number of tiles that the label
        // shows.
        ui_parts::clickable(option, [answers, k] { answers->Choose(static_cast<int>(k)); });
        ObjectRef preview =
            ui_parts::pinned(engine, "Preview", option, {0.5f, 1}, {128, 128}, {0, -8});
        // The image is left without a picture here, and it ignores the pointer so that a press on
        // it reaches the option beneath.
        preview->addComponent<platform::UiImage>().takesPointer = false;
        controlText(engine, "Label", option, {kOption, 30}, {0, -68}, tr("%s tiles", detail), 20,
                    kQuietLook);
    }
    textButton(engine, "Cancel", card, {0, -250}, tr("Cancel"), kQuietLook,
               platform::bindMethod(answers, &DetailPicker::Cancel));
    panel->setActive(false);
    picker.panel = panel;
}

}  // namespace

// The controller's scroll views have to exist before this call, because the Mine view is looked up
// among them.
void buildMineUi(platform::Engine& engine, CreateUI& menu) {
    const platform::Ref<CreateUI> controller(menu.object(), &menu);
    const ObjectRef root = menu.object();
    // Categories count from 1 and the scroll views from 0, hence the subtraction.
    const ObjectRef view = menu.scrollview.at(kMineCategory - 1);

    ObjectRef empty = ui_parts::pinned(engine, "Empty", view, {0.5f, 1}, {440, 240}, {0, -40});
    nightText(ui_parts::text(engine, "Title", empty, {440, 50}, {0, 70}, tr("Your own pictures"),
                             30, kInk, platform::UiFont::Bold),
              kNightInk);
    nightText(ui_parts::text(engine, "Text", empty, {420, 130}, {0, -30},
                             tr("Drop a photo or any image on the window and it becomes a "
                                "picture to colour, or choose one with +."),
                             22, kQuietInk),
              kNightQuietInk);
    empty->setActive(false);
    menu.mineEmpty = empty;

    ObjectRef notice = ui_parts::timedNotice(engine, "MineNotice", root,
                                             tr("Drop an image on the window to add it"), 22, 120);

    // Material Icons' "add", in the view's lower right corner over the pictures.
    constexpr float kSide = 76;
    // Pinned to the view itself, so it keeps its corner while the content scrolls. Half the side
    // as corner radius, 38 of 76, makes it a circle, and without a night look it keeps its accent
    // colour in both looks.
    ObjectRef add = ui_parts::pinned(engine, "Add", view, {1, 0}, {kSide, kSide}, {-24, 24});
    ui_parts::fill(add, kAccent, kSide / 2);
    auto& chooser = add->addComponent<AddPicture>();
    chooser.notice = notice;
    ui_parts::clickable(
        add, platform::bindMethod(platform::Ref<AddPicture>(add, &chooser), &AddPicture::Open));
    ui_parts::text(engine, "Icon", add, {kSide, kSide}, {}, "\ue145", 44, Color::white(),
                   platform::UiFont::Icons);

    // The prompt's handle goes to the controller, whose methods answer its buttons. The picker is
    // a component on the root and receives its own panel inside the call.
    menu.deletePrompt = buildDeletePrompt(engine, root, controller);
    buildDetailPicker(engine, root, root->addComponent<DetailPicker>());
}
