/*
 * Builds a small interactive scene in code: a 4 by 4 grid of grey numbered tiles under a camera,
 * and a canvas with a title, a progress ring and a button. A painter component holds the tiles in
 * the order they were created. Each click on the button runs its method, which colours the next
 * tile and updates the button's label and the ring, until no grey tile is left.
 */
#include "app/demo_scene.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"

namespace {

using platform::Color;
using platform::ObjectRef;
using platform::Vec2;

constexpr int kSide = 4;
constexpr std::array<Color, 3> kPalette{
    {{0.95f, 0.45f, 0.35f, 1}, {0.35f, 0.7f, 0.45f, 1}, {0.3f, 0.5f, 0.9f, 1}}};
constexpr Color kGrey{0.85f, 0.85f, 0.85f, 1};

// Colours the tiles one by one and shows how far it has come.
class DemoPainter : public platform::ComponentOf<DemoPainter> {
public:
    // Filled by the scene's setup; the order here is the order of colouring. Each object must
    // carry a SpriteRenderer.
    std::vector<ObjectRef> tiles;
    // The label needs a UiText and the ring a UiImage, and both must be set before the first
    // click, since the painter uses them unchecked.
    ObjectRef label;
    ObjectRef ring;

    void colourNext() {
        // Clicks after the last tile do nothing. An empty list also ends here, which keeps the
        // division below from dividing by zero.
        if (next_ >= static_cast<int>(tiles.size())) {
            return;
        }
        auto& renderer =
            tiles[static_cast<std::size_t>(next_)]->component<platform::SpriteRenderer>();
        // The colour follows the tile's index, not its number. The two agree because a row holds 4
        // tiles and 4 leaves remainder 1 when divided by 3: tile (0,1) has index 4, so colour 1,
        // and number 2, the second colour. Another kSide or palette size can break the match.
        renderer.color = kPalette[static_cast<std::size_t>(next_) % kPalette.size()];
        ++next_;
        label->component<platform::UiText>().text = "Coloured " + std::to_string(next_);
        // With 16 tiles the first click fills 1/16 of the ring and the last fills it whole.
        ring->component<platform::UiImage>().fillAmount =
            static_cast<float>(next_) / static_cast<float>(tiles.size());
        platform::logLine("demo: coloured tile " + std::to_string(next_));
    }

private:
    int next_ = 0;
};

// Both anchors are the same point, so the size is the element's own and does not stretch with the
// parent. The offset counts from that point, with y upwards: -70 from the top edge, 130 from the
// bottom.
platform::LayoutRect& placeUi(ObjectRef object, Vec2 anchor, Vec2 size, Vec2 offset) {
    auto& rect = object->addComponent<platform::LayoutRect>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.size = size;
    rect.anchoredPosition = offset;
    return rect;
}

}  // namespace

void setUpDemoScene(platform::Engine& engine) {
    ObjectRef camera = engine.createObject("Main Camera");
    camera->setTag("MainCamera");
    // Centred across columns 0 to 3 but half a unit below the rows' centre of 1.5, which lifts the
    // grid above the middle of the view.
    camera->setLocalPosition({1.5f, 1.0f, -10});
    auto& view = camera->addComponent<platform::Camera>();
    view.orthographicSize = 4;
    view.backgroundColor = {0.98f, 0.96f, 0.92f, 1};

    auto white = std::make_shared<platform::Texture>(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            white->setPixel(x, y, Color::white());
        }
    }
    white->apply();
    // At 4.4 pixels per unit the 4-pixel square is about 0.91 units wide, so tiles one unit apart
    // show a thin gap.
    const auto tileSprite = platform::Sprite::create(white, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.4f);

    ObjectRef canvasObject = engine.createObject("Canvas");
    canvasObject->addComponent<platform::Canvas>();
    ObjectRef painterObject = engine.createObject("Painter");
    auto& painter = painterObject->addComponent<DemoPainter>();

    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Numbers run from 1 to 3 along the diagonals: tile (3,3) gets 6 % 3 + 1 = 1.
            const int number = (x + y) % static_cast<int>(kPalette.size()) + 1;
            ObjectRef tile =
                engine.createObject("Tile " + std::to_string(x) + "," + std::to_string(y));
            tile->setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
            auto& renderer = tile->addComponent<platform::SpriteRenderer>();
            renderer.sprite = tileSprite;
            renderer.color = kGrey;
            ObjectRef numberObject = engine.createObject("Number", tile);
            // Slightly nearer the camera at z -10 than the tile, so the number lies in front of
            // it.
            numberObject->setLocalPosition({0, 0, -0.1f});
            auto& label = numberObject->addComponent<platform::TextLabel3D>();
            label.text = std::to_string(number);
            label.characterSize = 0.5f;
            label.color = {0.25f, 0.25f, 0.3f, 1};
            painter.tiles.push_back(tile);
        }
    }

    ObjectRef title = engine.createObject("Title", canvasObject);
    placeUi(title, {0.5f, 1}, {500, 80}, {0, -70});
    auto& titleText = title->addComponent<platform::UiText>();
    titleText.text = "tilepaint";
    titleText.font = platform::UiFont::Bold;
    titleText.fontSize = 48;
    titleText.color = {0.2f, 0.2f, 0.25f, 1};

    ObjectRef ring = engine.createObject("Ring", canvasObject);
    placeUi(ring, {0.5f, 0}, {110, 110}, {-170, 130});
    auto& ringImage = ring->addComponent<platform::UiImage>();
    ringImage.color = {0.95f, 0.6f, 0.2f, 1};
    ringImage.fillMethod = platform::FillMethod::Radial360;
    ringImage.fillAmount = 0;
    ringImage.takesPointer = false;

    ObjectRef button = engine.createObject("DemoButton", canvasObject);
    placeUi(button, {0.5f, 0}, {260, 90}, {70, 130});
    auto& buttonImage = button->addComponent<platform::UiImage>();
    buttonImage.color = {0.26f, 0.55f, 0.85f, 1};
    buttonImage.rounded = true;
    // Half the button's height of 90, which makes its ends semicircles.
    buttonImage.cornerRadius = 45;
    auto& control = button->addComponent<platform::Button>();
    ObjectRef buttonLabel = engine.createObject("Label", button);
    auto& labelRect = buttonLabel->addComponent<platform::LayoutRect>();
    // Anchors at opposite corners with zero extra size make the label cover the whole button.
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    labelRect.size = {0, 0};
    auto& labelText = buttonLabel->addComponent<platform::UiText>();
    labelText.text = "Colour a tile";
    labelText.fontSize = 30;
    labelText.color = Color::white();

    painter.label = buttonLabel;
    painter.ring = ring;
    control.onClick.addListener(
        platform::bindMethod(painterObject->getComponent<DemoPainter>(), &DemoPainter::colourNext));
}
