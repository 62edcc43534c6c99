/*
 * Builds the colouring scene's on-screen controls under one canvas and wires their presses and
 * drags to the game. Small helpers place, paint and label an element, and larger builders combine
 * them into the bars, prompts and panels. buildColouringUi runs the builders in order and stores
 * the results in the GameUi, where later builders and the game find them. The hint and
 * next-picture controls are added by separate calls, which need the control panel to exist.
 * Several places find an element by its child index, so the order in which children are made is
 * part of the contract.
 */
#include "scenes/colouring_ui.hpp"

#include <string>

#include "colouring/game_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/drag_events.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/colouring_progress.hpp"
#include "scenes/night_look.hpp"
#include "scenes/replay_controls.hpp"
#include "scenes/scene_sprites.hpp"
#include "scenes/ui_parts.hpp"
#include "share/share_screenshot.hpp"
#include "store/translation.hpp"
#include "view/camera_control.hpp"
#include "view/hint.hpp"
#include "view/picture_finish.hpp"

namespace {

using platform::Vec2;

// With a side of 58 and a gap of 8, a full row is 8 * 66 - 8 = 520 units wide.
constexpr int kButtonsPerRow = 8;
constexpr float kButtonSide = 58;
constexpr float kButtonGap = 8;
// Material Icons' "check".
constexpr const char* kCheckIcon = "\ue5ca";

// Also serves as a key: textButton gives a button the night panel look when its fill equals this
// value, so another fill with the same numbers would be treated alike.
constexpr platform::Color kBarColour{0.95f, 0.95f, 0.97f, 1};
constexpr platform::Color kVeil{0, 0, 0, 0.45f};
constexpr platform::Color kCard = platform::Color::white();
constexpr platform::Color kAccent{0.20f, 0.52f, 0.95f, 1};
// label() compares inks with this and kQuietInk by value to pick the night ink, so the two must
// stay different from each other and from inks that should not change.
constexpr platform::Color kInk{0.13f, 0.13f, 0.16f, 1};
constexpr platform::Color kQuietInk{0.40f, 0.40f, 0.45f, 1};
// The ink of an answer that clears the player's work, by day and by night.
constexpr platform::Color kDanger{0.75f, 0.12f, 0.12f, 1};
constexpr platform::Color kNightDanger{1, 0.55f, 0.55f, 1};

constexpr Vec2 kCentre{0.5f, 0.5f};

// Adds a new LayoutRect, so it is for objects fresh from createObject. Elements made by element()
// or filling() already have one, which is reached with component<>().
platform::LayoutRect& layout(platform::ObjectRef target) {
    return target->addComponent<platform::LayoutRect>();
}

// An element anchored at one point of its parent.
platform::ObjectRef element(platform::Engine& engine, const std::string& name,
                            platform::ObjectRef parent, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
    return ui_parts::pinned(engine, name, parent, anchor, size, offset);
}

// An element covering its parent.
platform::ObjectRef filling(platform::Engine& engine, const std::string& name,
                            platform::ObjectRef parent) {
    return ui_parts::spanning(engine, name, parent, {0, 0}, {1, 1});
}

// An element as wide as its parent, against its top or bottom edge.
platform::ObjectRef strip(platform::Engine& engine, const std::string& name,
                          platform::ObjectRef parent, float edge, float height) {
    platform::ObjectRef made = engine.createObject(name, parent);
    auto& rect = layout(made);
    // Both anchors share the edge's height and span the full width, so size.x is an addition to
    // the parent's width and 0 means equally wide. With the pivot on the same edge, the height
    // extends inwards: edge 0 grows up, edge 1 grows down.
    rect.anchorMin = {0, edge};
    rect.anchorMax = {1, edge};
    rect.pivot = {0.5f, edge};
    rect.size = {0, height};
    return made;
}

// Adds the element's UiImage, so call it once for an element and make later changes through
// component<platform::UiImage>().
void paint(platform::ObjectRef target, platform::Color colour, bool rounded) {
    auto& image = target->addComponent<platform::UiImage>();
    image.color = colour;
    image.rounded = rounded;
}

// The panel's inks turn light in the night look, unless the label is painted to suit a colour of
// the picture (NightInk::Keep).
enum class NightInk { Follow, Keep };

// Returns nothing; callers that need the label afterwards fetch it as a child of the parent, by
// its place in the order of creation.
void label(platform::Engine& engine, const std::string& name, platform::ObjectRef parent, Vec2 size,
           Vec2 offset, const std::string& text, float fontSize, platform::Color ink,
           platform::UiFont font = platform::UiFont::Regular, NightInk night = NightInk::Follow) {
    platform::ObjectRef made = element(engine, name, parent, kCentre, size, offset);
    auto& uiText = made->addComponent<platform::UiText>();
    uiText.text = text;
    uiText.fontSize = fontSize;
    uiText.color = ink;
    uiText.font = font;
    // Inks other than these two, such as white on the accent or kDanger, get no night ink here; a
    // caller that wants one registers it itself, as answerButton does.
    if (night == NightInk::Follow && (ink == kInk || ink == kQuietInk)) {
        nightText(made, ink == kInk ? kNightInk : kNightQuietInk);
    }
}

platform::ObjectRef textButton(platform::Engine& engine, const std::string& name,
                               platform::ObjectRef parent, Vec2 size, Vec2 offset,
                               const std::string& text, platform::Color fill, platform::Color ink,
                               std::function<void()> action) {
    platform::ObjectRef made = element(engine, name, parent, kCentre, size, offset);
    paint(made, fill, true);
    // Only the quiet fill is given a night colour. A button in the accent has none registered and
    // relies on its white label.
    if (fill == kBarColour) {
        nightImage(made, kNightPanel);
    }
    made->addComponent<platform::Button>().onClick.addListener(std::move(action));
    // The label is the button's first child, and answerButton reaches it as child(0).
    label(engine, "Label", made, size, {}, text, 26, ink, platform::UiFont::Bold);
    return made;
}

// A veil over the whole screen with a card in the middle, hidden: the look of the prompts.
platform::ObjectRef modal(platform::Engine& engine, const std::string& name,
                          platform::ObjectRef canvas, Vec2 cardSize) {
    // The card is the veil's only child when this returns, so callers take it with child(0) and
    // put their content there. They do so while the veil is already hidden, and showing the prompt
    // later takes one setActive(true) on the veil.
    platform::ObjectRef veil = filling(engine, name, canvas);
    paint(veil, kVeil, false);
    platform::ObjectRef card = element(engine, "Card", veil, kCentre, cardSize);
    paint(card, kCard, true);
    nightImage(card, kNightCard);
    veil->setActive(false);
    return veil;
}

std::vector<platform::ObjectRef> buildColourBar(platform::Engine& engine,
                                                platform::ObjectRef canvas,
                                                platform::Ref<GameUi> ui) {
    platform::ObjectRef bar = strip(engine, "ColourBar", canvas, 0, kColourBarHeight);
    paint(bar, kBarColour, false);
    nightImage(bar, kNightPanel);
    // Division rounded up, so a part-filled last row still counts: 20 buttons would give (20 + 7)
    // / 8 = 3 rows.
    constexpr int kRows = (kColourButtonCount + kButtonsPerRow - 1) / kButtonsPerRow;
    constexpr float kPitch = kButtonSide + kButtonGap;
    // The last column and row have no gap after them, hence one kButtonGap less each way. This
    // keeps the buttons centred in the bar.
    platform::ObjectRef grid =
        element(engine, "Buttons", bar, kCentre,
                {kButtonsPerRow * kPitch - kButtonGap, kRows * kPitch - kButtonGap});
    std::vector<platform::ObjectRef> buttons;
    for (int i = 0; i < kColourButtonCount; ++i) {
        // Colour numbers start at 1 while the list starts at 0, so colour n is at index n - 1 of
        // the returned list.
        const int colourNumber = i + 1;
        // The centre of the button, measured from the grid's upper-left corner with y going down
        // as negative. For i = 9 the column and row are both 1, which gives {66 + 29, -66 - 29} =
        // {95, -95}.
        const Vec2 place{static_cast<float>(i % kButtonsPerRow) * kPitch + kButtonSide / 2,
                         -static_cast<float>(i / kButtonsPerRow) * kPitch - kButtonSide / 2};
        platform::ObjectRef button = element(engine, "Colour " + std::to_string(colourNumber), grid,
                                             {0, 1}, {kButtonSide, kButtonSide}, place);
        // place is a centre, so the pivot has to be the centre too; any other pivot would shift
        // the button off its cell.
        button->component<platform::LayoutRect>().pivot = kCentre;
        paint(button, platform::Color::white(), true);
        // The reference and the number are captured by value, because the listener runs after this
        // loop's variables are gone.
        button->addComponent<platform::Button>().onClick.addListener(
            [ui, colourNumber] { ui->Select(colourNumber); });
        // Number must be made first and Done second: the line that hides the tick and the
        // snapshot's "mark" both expect the tick at child(1).
        label(engine, "Number", button, {kButtonSide, kButtonSide}, {},
              std::to_string(colourNumber), 24, kInk, platform::UiFont::Bold, NightInk::Keep);
        // The tick's centre is 29 - 12 = 17 units right of and above the button's centre. Its box
        // of 22 then ends at 28, one unit inside the button's edge.
        label(engine, "Done", button, {22, 22}, {kButtonSide / 2 - 12, kButtonSide / 2 - 12},
              kCheckIcon, 20, kInk, platform::UiFont::Icons, NightInk::Keep);
        button->child(1)->setActive(false);
        // The build shows one button per palette colour.
        button->setActive(false);
        buttons.push_back(button);
    }
    return buttons;
}

// How an answer of a prompt is drawn: the one to take in the accent, the other quietly, or, for
// an answer that throws the player's work away, in red on the quiet fill.
enum class AnswerLook { Prominent, Quiet, Destructive };

// A prompt's answer. Either answer hides the prompt, then runs its action.
struct Answer {
    // name is the object's name and text is what the player reads. Both are borrowed pointers,
    // which have to stay valid until answerButton has passed them on as strings.
    const char* name;
    const char* text;
    // May be empty, for an answer that does nothing beyond hiding the prompt.
    std::function<void()> action;
    AnswerLook look;
};

// Takes the listener as a separate argument and does not look at answer.action, which choicePrompt
// has already moved out by the time this runs.
platform::ObjectRef answerButton(platform::Engine& engine, platform::ObjectRef card, Vec2 offset,
                                 const Answer& answer, std::function<void()> action) {
    constexpr Vec2 kSize{180, 64};
    if (answer.look == AnswerLook::Prominent) {
        return textButton(engine, answer.name, card, kSize, offset, answer.text, kAccent,
                          platform::Color::white(), std::move(action));
    }
    const bool destructive = answer.look == AnswerLook::Destructive;
    platform::ObjectRef made =
        textButton(engine, answer.name, card, kSize, offset, answer.text, kBarColour,
                   destructive ? kDanger : kInk, std::move(action));
    // kDanger is neither of the inks label() knows, so the night ink has to be registered here, on
    // the label at child(0).
    if (destructive) {
        nightText(made->child(0), kNightDanger);
    }
    return made;
}

// A hidden modal prompt with a title, a line of message and two answers side by side.
platform::ObjectRef choicePrompt(platform::Engine& engine, const std::string& name,
                                 platform::ObjectRef canvas, const std::string& title,
                                 const std::string& message, Answer left, Answer right) {
    platform::ObjectRef prompt = modal(engine, name, canvas, {440, 280});
    platform::ObjectRef card = prompt->child(0);
    label(engine, "Title", card, {400, 60}, {0, 80}, title, 30, kInk, platform::UiFont::Bold);
    label(engine, "Message", card, {400, 60}, {0, 25}, message, 22, kQuietInk);
    // Wraps an action so that the prompt is already hidden when it runs; an action that shows the
    // prompt again would therefore keep its effect. The test is needed because calling an empty
    // std::function throws.
    auto answering = [prompt](std::function<void()> action) {
        return [prompt, action = std::move(action)] {
            prompt->setActive(false);
            if (action) {
                action();
            }
        };
    };
    // The buttons are 180 wide and their centres 200 apart, which leaves a gap of 20 between them
    // and 30 to each side of the 440 wide card. Only the action is moved out of the answer; its
    // name, text and look are still read.
    answerButton(engine, card, {-100, -75}, left, answering(std::move(left.action)));
    answerButton(engine, card, {100, -75}, right, answering(std::move(right.action)));
    return prompt;
}

platform::ObjectRef buildRatePrompt(platform::Engine& engine, platform::ObjectRef canvas,
                                    platform::Ref<GameUi> ui) {
    // "Not now" has an empty action, so it closes the prompt and does nothing more, while "Rate"
    // closes it and then calls GameUi::RateUs.
    return choicePrompt(
        engine, "RatePrompt", canvas, tr("Picture complete!"), tr("Enjoying tilepaint? Rate it!"),
        {"Rate", tr("Rate"), platform::bindMethod(ui, &GameUi::RateUs), AnswerLook::Prominent},
        {"Close", tr("Not now"), {}, AnswerLook::Quiet});
}

platform::ObjectRef buildInstruction(platform::Engine& engine, platform::ObjectRef canvas) {
    platform::ObjectRef overlay = modal(engine, "Instruction", canvas, {460, 380});
    platform::ObjectRef card = overlay->child(0);
    label(engine, "Title", card, {420, 60}, {0, 130}, tr("How to colour"), 34, kInk,
          platform::UiFont::Bold);
    label(engine, "Text", card, {400, 150}, {0, 20},
          tr("Pick a colour in the bar below, then tap the tiles with its number. Hold a tile "
             "for a moment and sweep to colour many at once."),
          22, kQuietInk);
    // Needs no controller: the listener holds the overlay itself and hides it.
    textButton(engine, "Ok", card, {200, 64}, {0, -120}, tr("Got it"), kAccent,
               platform::Color::white(), [overlay] { overlay->setActive(false); });
    return overlay;
}

platform::ObjectRef buildLoading(platform::Engine& engine, platform::ObjectRef canvas) {
    // Unlike the prompts, this is left active when built, so it shows until something else hides
    // it.
    platform::ObjectRef loading = filling(engine, "Loading", canvas);
    paint(loading, platform::Color::white(), false);
    nightImage(loading, kNightBackground);
    label(engine, "Text", loading, {400, 60}, {}, tr("Loading..."), 30, kQuietInk);
    return loading;
}

// A round icon control on the control panel, against its left or right edge.
platform::ObjectRef panelIcon(platform::Engine& engine, const std::string& name,
                              platform::ObjectRef panel, float anchorX, float offsetX,
                              const char* icon, std::function<void()> action) {
    constexpr float kSide = 56;
    platform::ObjectRef made =
        element(engine, name, panel, {anchorX, 0.5f}, {kSide, kSide}, {offsetX, 0});
    // With a centred pivot offsetX gives the icon's centre. Back at 44 covers 16 to 72 from the
    // left edge and Reset at 108 covers 80 to 136, so 8 units lie between them.
    made->component<platform::LayoutRect>().pivot = kCentre;
    paint(made, kCard, true);
    nightImage(made, kNightCard);
    // Half the side as the radius turns the square into a circle, so the two must change together.
    made->component<platform::UiImage>().cornerRadius = kSide / 2;
    made->addComponent<platform::Button>().onClick.addListener(std::move(action));
    label(engine, "Icon", made, {kSide, kSide}, {}, icon, 34, kInk, platform::UiFont::Icons);
    return made;
}

// The way back to the menu at the panel's left and the publisher's other games towards its
// right, beside the capture control at the right end.
void buildLeaveControls(platform::Engine& engine, platform::ObjectRef panel,
                        platform::Ref<GameUi> ui) {
    // Material Icons' "arrow_back" and "apps".
    panelIcon(engine, "Back", panel, 0, 44, "\ue5c4", platform::bindMethod(ui, &GameUi::Back));
    // Anchored to the right edge, so the offset is negative: the circle covers 80 to 136 units in
    // from that edge.
    panelIcon(engine, "MoreGames", panel, 1, -108, "\ue5c3",
              platform::bindMethod(ui, &GameUi::MoreGames));
}

// Sharing: the capture control at the right end of the control panel, the share panel with the
// screenshot and its share and back controls, and the notice that says where a share went.

// Material Icons' "photo_camera", "share" and "arrow_back".
constexpr const char* kCameraIcon = "\ue412";
constexpr const char* kShareIcon = "\ue80d";
constexpr const char* kBackIcon = "\ue5c4";
// Equal to the side panelIcon uses. buildHintControl works out its offset from this constant for a
// control made by panelIcon, so keep the two sizes the same.
constexpr float kIconButtonSide = 56;
constexpr float kPanelMargin = 12;

// The accent counterpart of panelIcon: any anchor, a white icon and no night look. It leaves the
// pivot as element() set it.
platform::ObjectRef iconButton(platform::Engine& engine, const std::string& name,
                               platform::ObjectRef parent, Vec2 anchor, Vec2 offset,
                               const char* icon, std::function<void()> action) {
    platform::ObjectRef made =
        element(engine, name, parent, anchor, {kIconButtonSide, kIconButtonSide}, offset);
    paint(made, kAccent, true);
    made->addComponent<platform::Button>().onClick.addListener(std::move(action));
    label(engine, "Icon", made, {kIconButtonSide, kIconButtonSide}, {}, icon, 32,
          platform::Color::white(), platform::UiFont::Icons);
    return made;
}

platform::ObjectRef buildSharePanel(platform::Engine& engine, platform::ObjectRef canvas,
                                    platform::Ref<ShareScreenShot> share, GameUi& ui) {
    platform::ObjectRef panel = filling(engine, "SharePanel", canvas);
    paint(panel, kVeil, false);
    // The screenshot is sized in screen pixels (half the capture): the frame undoes the
    // canvas's scale, so the picture takes half the screen's width on any screen.
    platform::ObjectRef frame = element(engine, "Frame", panel, kCentre, {0, 0}, {0, 40});
    // The inverse of the canvas's scale: at a scale of 2 a pixel is 0.5 units, and the two
    // multiply back to 1. It is worked out once, from the screen size at the time of building.
    const float unitsPerPixel =
        1 / platform::Canvas::scaleFor(engine.screenWidth(), engine.screenHeight());
    frame->setLocalScale({unitsPerPixel, unitsPerPixel, 1});
    // Starts at size {0, 0} with no sprite set, so it needs both a size and an image before there
    // is a picture to see.
    ui.screenShot = element(engine, "Screenshot", frame, kCentre, {0, 0});
    ui.screenShot->addComponent<platform::UiImage>();
    // The controls stand kPanelMargin above the height of the colour bar, so the two do not
    // overlap.
    platform::ObjectRef controls = element(engine, "Controls", panel, {0.5f, 0}, {200, 80},
                                           {0, kColourBarHeight + kPanelMargin});
    iconButton(engine, "Share", controls, kCentre, {50, 0}, kShareIcon,
               platform::bindMethod(share, &ShareScreenShot::ShareMethode));
    iconButton(engine, "Back", controls, kCentre, {-50, 0}, kBackIcon,
               platform::bindMethod(share, &ShareScreenShot::clickOnBackButton));
    panel->setActive(false);
    return panel;
}

platform::ObjectRef buildNotice(platform::Engine& engine, platform::ObjectRef canvas) {
    platform::ObjectRef notice = element(engine, "Notice", canvas, {0.5f, 1}, {500, 48},
                                         {0, -kControlPanelHeight - kPanelMargin});
    paint(notice, kInk, true);
    // The text is on the notice object itself and not on a child label, because the snapshot reads
    // it with notice->component<platform::UiText>().
    auto& text = notice->addComponent<platform::UiText>();
    text.fontSize = 18;
    text.color = platform::Color::white();
    // The notice lies over the picture area, and its image must not catch presses meant for what
    // is beneath.
    notice->component<platform::UiImage>().takesPointer = false;
    return notice;
}

void buildSharing(platform::Engine& engine, platform::ObjectRef canvas, GameUi& ui) {
    // Goes on the GameUi's own object, which is where the snapshot looks for it.
    auto& share = ui.sceneObject().addComponent<ShareScreenShot>();
    // Binding a method takes a Ref, so one is made from the owning object and the address of the
    // new component.
    const platform::Ref<ShareScreenShot> shareRef(ui.object(), &share);
    share.subject = "tilepaint";
    share.notice = buildNotice(engine, canvas);
    share.notice->setActive(false);
    // ui.gamePlayPanel must exist by now, as the capture control becomes its child.
    iconButton(engine, "Capture", ui.gamePlayPanel, {1, 0.5f}, {-kPanelMargin, 0}, kCameraIcon,
               platform::bindMethod(shareRef, &ShareScreenShot::TakeScreenShot));
    ui.screenShotPanel = buildSharePanel(engine, canvas, shareRef, ui);
}

// Progress: the bar in the middle of the control panel with its "Done!" badge, and a ring with
// the count still to colour on every colour button.

constexpr Vec2 kProgressBarSize{220, 26};
constexpr float kProgressFillInset = 4;
constexpr int kProgressBarSpeed = 220;  // the whole bar in a second
constexpr float kRingSide = 16;
constexpr float kRingSpeed = 1;
constexpr platform::Color kTrack{1, 1, 1, 0.7f};

ProgressBar::ProgressBarBehaviour& buildProgressBar(platform::Engine& engine,
                                                    platform::ObjectRef panel) {
    platform::ObjectRef bar = element(engine, "ProgressBar", panel, kCentre, kProgressBarSize);
    paint(bar, kBarColour, true);
    nightImage(bar, kNightPanel);
    // The inset is taken off on both sides, so the fill measures 220 - 8 = 212 by 26 - 8 = 18.
    platform::ObjectRef fill = element(
        engine, "Fill", bar, kCentre,
        {kProgressBarSize.x - 2 * kProgressFillInset, kProgressBarSize.y - 2 * kProgressFillInset});
    paint(fill, kAccent, true);
    // Half the fill's height of 18, which rounds its ends fully. Adjust it if the bar's height or
    // the inset changes.
    fill->component<platform::UiImage>().cornerRadius = 9;
    label(engine, "Text", bar, kProgressBarSize, {}, "", 16, kInk, platform::UiFont::Bold);
    // label() returns nothing, so the text is fetched by index: Fill was made first and is child
    // 0, Text is child 1.
    auto& widget = bar->addComponent<ProgressBar::ProgressBarBehaviour>(
        fill->getComponent<platform::LayoutRect>(),
        bar->child(1)->getComponent<platform::UiText>());
    widget.ProgressSpeed = kProgressBarSpeed;
    widget.TriggerOnComplete = true;
    return widget;
}

platform::ObjectRef buildDoneBadge(platform::Engine& engine, platform::ObjectRef panel) {
    platform::ObjectRef badge =
        element(engine, "DoneBadge", panel, {0.5f, 0}, {120, 40}, {0, -kPanelMargin});
    // The badge is anchored to the panel's bottom edge; with its pivot at its own top it hangs
    // below the panel, kPanelMargin down.
    badge->component<platform::LayoutRect>().pivot = {0.5f, 1};
    paint(badge, kAccent, true);
    label(engine, "Text", badge, {120, 40}, {}, tr("Done!"), 22, platform::Color::white(),
          platform::UiFont::Bold);
    badge->setActive(false);
    return badge;
}

// The ring in the button's upper-left corner, over a light track, and the count under the
// number.
void addColourRing(platform::Engine& engine, platform::ObjectRef button, ColouringProgress& view) {
    // Works out to {-29 + 8 + 5, 29 - 8 - 5} = {-16, 16} from the button's centre. The track of 16
    // then covers -24 to -8 across, five units in from the button's left and top edges.
    const Vec2 corner{-kButtonSide / 2 + kRingSide / 2 + 5, kButtonSide / 2 - kRingSide / 2 - 5};
    platform::ObjectRef track =
        element(engine, "Track", button, kCentre, {kRingSide, kRingSide}, corner);
    auto& trackImage = track->addComponent<platform::UiImage>();
    trackImage.sprite = discSprite();
    trackImage.color = kTrack;
    // The disc covers part of the button, so it lets presses through; otherwise a tap on that
    // corner would not select the colour. The ring on top does the same.
    trackImage.takesPointer = false;
    // A child of the track and 4 units smaller, so a rim of 2 units of the light track stays
    // visible all round.
    platform::ObjectRef ring =
        element(engine, "Ring", track, kCentre, {kRingSide - 4, kRingSide - 4});
    auto& image = ring->addComponent<platform::UiImage>();
    image.sprite = discSprite();
    image.color = kInk;
    image.fillMethod = platform::FillMethod::Radial360;
    // Nothing of the ring is drawn until its fill grows from 0.
    image.fillAmount = 0;
    image.takesPointer = false;
    auto& widget = ring->addComponent<ProgressBar::ProgressRadialBehaviour>();
    widget.ProgressSpeed = kRingSpeed;
    view.rings.push_back(ring->getComponent<ProgressBar::ProgressRadialBehaviour>());
    // Centred at -29 + 10 = -19 and 16 high, so it covers -27 to -11, within the lower part of the
    // button. The text is empty until a count is written to it.
    label(engine, "Remaining", button, {kButtonSide, 16}, {0, -kButtonSide / 2 + 10}, "", 12, kInk,
          platform::UiFont::Bold, NightInk::Keep);
    // The label just made is the button's last child. Track and Remaining come after Number and
    // Done, which leaves the tick at child(1).
    view.remaining.push_back(
        button->child(button->childCount() - 1)->getComponent<platform::UiText>());
}

// Has to run after the control panel and the colour buttons are stored in ui, since it adds to
// both. With an empty colorButtons there would be no rings.
void buildProgress(platform::Engine& engine, GameUi& ui) {
    auto& view = ui.sceneObject().addComponent<ColouringProgress>();
    auto& bar = buildProgressBar(engine, ui.gamePlayPanel);
    view.bar = platform::Ref<ProgressBar::ProgressBarBehaviour>(bar.object(), &bar);
    view.doneBadge = buildDoneBadge(engine, ui.gamePlayPanel);
    // Going through the buttons in order keeps index i the same colour in colorButtons, view.rings
    // and view.remaining.
    for (const platform::ObjectRef& button : ui.colorButtons) {
        addColourRing(engine, button, view);
    }
}

// Material Icons' "refresh", beside the way back; it asks first (see buildResetPrompt).
void buildResetControl(platform::Engine& engine, platform::ObjectRef panel,
                       platform::ObjectRef prompt) {
    // The prompt is captured here, so it has to be built before this control. The press itself
    // clears nothing.
    panelIcon(engine, "Reset", panel, 0, 108, "\ue5d5", [prompt] { prompt->setActive(true); });
}

// Asks before the picture is cleared; only Confirm resets it, and Cancel is the answer that
// stands out.
platform::ObjectRef buildResetPrompt(platform::Engine& engine, platform::ObjectRef canvas,
                                     platform::Ref<GameUi> ui) {
    // Confirm comes first and so stands on the left. Cancel has an empty action, so it just hides
    // the prompt.
    return choicePrompt(engine, "ResetPrompt", canvas, tr("Start this picture again?"),
                        tr("Its colours will be cleared."),
                        {"Confirm", tr("Start again"), platform::bindMethod(ui, &GameUi::Reset),
                         AnswerLook::Destructive},
                        {"Cancel", tr("Cancel"), {}, AnswerLook::Prominent});
}

// The band between the colour bar and the control panel: it takes no presses itself, so taps
// reach the tiles, and its drags pan the camera.
void buildPictureArea(platform::Engine& engine, platform::ObjectRef canvas,
                      platform::Ref<CameraControl> pan) {
    platform::ObjectRef area = filling(engine, "PictureArea", canvas);
    auto& rect = area->component<platform::LayoutRect>();
    // The anchors already span the canvas, so a negative size takes both strips' heights off its
    // full height.
    rect.size = {0, -(kColourBarHeight + kControlPanelHeight)};
    // Moves the centre by half the difference of the strips. With a bar of 200, a panel of 100 and
    // a canvas of 1000, the area is 700 high and centred 50 above the middle, so it covers 200 to
    // 900.
    rect.anchoredPosition = {0, (kColourBarHeight - kControlPanelHeight) / 2};
    auto& drag = area->addComponent<platform::DragEvents>();
    drag.passesPresses = true;
    drag.onBeginDrag.addListener(platform::bindMethod(pan, &CameraControl::DragStart));
    drag.onDrag.addListener(platform::bindMethod(pan, &CameraControl::Drag));
}

}  // namespace

// The panel must be built already. The result goes into hint.control, and a press calls
// Hint::FindTile on the same component.
void buildHintControl(platform::Engine& engine, platform::ObjectRef panel, Hint& hint) {
    // Material Icons' "search". The panel's row is full, so it hangs just below the panel's
    // right end, under the capture control, where the thumb finds it.
    hint.control =
        panelIcon(engine, "Hint", panel, 1, -kPanelMargin - kIconButtonSide / 2, "\ue8b6",
                  platform::bindMethod(platform::Ref<Hint>(hint.object(), &hint), &Hint::FindTile));
    // panelIcon anchors halfway up the panel, so the anchor is moved to its lower-right corner
    // here and the offset set again in both directions. The centre ends up 12 + 28 = 40 units left
    // of and below that corner, which leaves 12 units of space on each side.
    auto& rect = hint.control->component<platform::LayoutRect>();
    rect.anchorMin = rect.anchorMax = {1, 0};
    rect.anchoredPosition = {-kPanelMargin - kIconButtonSide / 2,
                             -kPanelMargin - kIconButtonSide / 2};
}

void buildNextPictureControl(platform::Engine& engine, GameUi& ui, PictureFinish& finish) {
    constexpr Vec2 kSize{240, 60};
    // The canvas is reached as the control panel's parent, so buildColouringUi has to run first.
    const platform::ObjectRef canvas = ui.gamePlayPanel->parent();
    finish.nextControl = textButton(
        engine, "NextPicture", canvas, kSize, {}, tr("Next picture"), kAccent,
        platform::Color::white(),
        platform::bindMethod(platform::Ref<GameUi>(ui.object(), &ui), &GameUi::NextPicture));
    // Just above the colour bar, whose colours are all done by then.
    auto& rect = finish.nextControl->component<platform::LayoutRect>();
    // Replaces the centre anchor that textButton gives. With anchor and pivot both at the bottom
    // middle, the offset is the distance from the canvas's lower edge to the button's.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.anchoredPosition = {0, kColourBarHeight + kPanelMargin};
    // Built hidden; the snapshot reports its state as "shown" under "nextPicture".
    finish.nextControl->setActive(false);
}

// Uses the same two strip heights as buildPictureArea, so the band and the area that takes drags
// change together when a height does.
PictureBand pictureBandFor(int screenWidth, int screenHeight) {
    return pictureBand(screenWidth, screenHeight, kColourBarHeight, kControlPanelHeight);
}

// Call once for a GameUi, as it adds components to its object. The order below matters: the panel
// comes before the controls placed on it, the colour buttons before their rings, and the reset
// prompt before the control that opens it. A step that reads a field of ui has to stay after the
// step that fills it.
void buildColouringUi(platform::Engine& engine, GameUi& ui, platform::Ref<CameraControl> pan) {
    const platform::Ref<GameUi> controller(ui.object(), &ui);
    platform::ObjectRef canvas = engine.createObject("Canvas");
    canvas->addComponent<platform::Canvas>();
    // Made first, so the picture area is the canvas's first child and the bars, prompts and panels
    // come after it.
    buildPictureArea(engine, canvas, std::move(pan));
    ui.gamePlayPanel = strip(engine, "Controls", canvas, 1, kControlPanelHeight);
    buildLeaveControls(engine, ui.gamePlayPanel, controller);
    ui.colorButtons = buildColourBar(engine, canvas, controller);
    ui.rateUsPanel = buildRatePrompt(engine, canvas, controller);
    ui.resetPrompt = buildResetPrompt(engine, canvas, controller);
    buildResetControl(engine, ui.gamePlayPanel, ui.resetPrompt);
    ui.instruction = buildInstruction(engine, canvas);
    buildSharing(engine, canvas, ui);
    buildProgress(engine, ui);
    buildReplayControls(engine, ui);
    // Made after the other elements built here, which puts the loading cover behind none of them
    // in the canvas's list of children.
    ui.loading = buildLoading(engine, canvas);
}
