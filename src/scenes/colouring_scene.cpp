#include "scenes/colouring_scene.hpp"

#include <algorithm>

#include "colouring/game_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring/read_image.hpp"
#include "colouring/tile.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "scenes/colouring_ui.hpp"
#include "scenes/scene_sprites.hpp"

namespace {

constexpr float kCameraDistance = 10;
// The fade overlay sits just in front of the camera and is large enough to fill any zoom.
constexpr float kFadeDistance = 1;
constexpr float kFadeSide = 10000;
// Drawing order among objects at the same depth: tile, then its border, then its number.
constexpr int kBorderOrder = 1;
constexpr int kNumberOrder = 2;
constexpr platform::Color kNumberInk{0.25f, 0.25f, 0.28f, 1};
constexpr float kNumberSize = 0.55f;
// Space around the picture, in tiles.
constexpr float kPictureMargin = 1;

// Points the camera at the picture so that all of it shows between the colour bar and the
// control panel.
void fitCamera(platform::SceneObject& cameraObject, platform::Camera& camera,
               const platform::Engine& engine) {
    if (!Manager::o || !Manager::o->coloredImage) {
        return;
    }
    const platform::Texture& picture = Manager::o->colouredTexture();
    const auto width = static_cast<float>(picture.width());
    const auto height = static_cast<float>(picture.height());
    const float aspect =
        static_cast<float>(engine.screenWidth()) / static_cast<float>(engine.screenHeight());
    const PictureBand free = pictureBandFor(engine.screenWidth(), engine.screenHeight());
    const float band = free.top - free.bottom;
    const float halfHeight = std::max((height + 2 * kPictureMargin) / (2 * band),
                                      (width + 2 * kPictureMargin) / (2 * aspect));
    camera.orthographicSize = halfHeight;
    // The band's middle lies above the screen's middle; move the view down to put the
    // picture's centre there.
    const float bandMiddle = (free.top + free.bottom) / 2;
    const float centreX = (width - 1) / 2;
    const float centreY = (height - 1) / 2 - (bandMiddle - 0.5f) * 2 * halfHeight;
    cameraObject.setPosition({centreX, centreY, -kCameraDistance});
}

platform::ObjectRef makeCamera(platform::Engine& engine) {
    platform::ObjectRef cameraObject = engine.createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    auto& camera = cameraObject->addComponent<platform::Camera>();
    camera.orthographic = true;
    fitCamera(*cameraObject, camera, engine);
    return cameraObject;
}

platform::Ref<platform::SpriteRenderer> makeFadeOverlay(platform::Engine& engine,
                                                        platform::ObjectRef camera) {
    platform::ObjectRef fade = engine.createObject("Fade", camera);
    fade->setLocalPosition({0, 0, kFadeDistance});
    fade->setLocalScale({kFadeSide, kFadeSide, 1});
    auto& renderer = fade->addComponent<platform::SpriteRenderer>();
    renderer.sprite = whiteSquareSprite();
    renderer.color = {1, 1, 1, 0};
    return fade->getComponent<platform::SpriteRenderer>();
}

platform::ObjectRef makeTileTemplate(platform::Engine& engine) {
    platform::ObjectRef tile = engine.createTemplate("Tile");
    // Tile and renderer first: the build looks both up on each of thousands of copies.
    tile->addComponent<Tile>();
    auto& renderer = tile->addComponent<platform::SpriteRenderer>();
    renderer.sprite = whiteSquareSprite();
    renderer.color = platform::Color::white();
    tile->addComponent<platform::HitArea>();
    return tile;
}

platform::ObjectRef makeBorderTemplate(platform::Engine& engine) {
    platform::ObjectRef border = engine.createTemplate("Border");
    auto& renderer = border->addComponent<platform::SpriteRenderer>();
    renderer.sprite = tileBorderSprite();
    renderer.sortingOrder = kBorderOrder;
    return border;
}

platform::ObjectRef makeNumberTemplate(platform::Engine& engine) {
    platform::ObjectRef number = engine.createTemplate("Number");
    auto& label = number->addComponent<platform::TextLabel3D>();
    label.characterSize = kNumberSize;
    label.color = kNumberInk;
    label.alignment = platform::TextAlignment::Center;
    label.bold = true;
    label.sortingOrder = kNumberOrder;
    return number;
}

platform::ObjectRef makePictureObject(platform::Engine& engine) {
    platform::ObjectRef picture = engine.createObject("Picture");
    picture->addComponent<platform::SpriteRenderer>();
    // The tile view comes first; zooming far out swaps the picture in.
    picture->setActive(false);
    return picture;
}

}  // namespace

void setUpColouringScene(platform::Engine& engine) {
    const platform::ObjectRef camera = makeCamera(engine);

    platform::ObjectRef controller = engine.createObject("Colouring");
    auto& readImage = controller->addComponent<ReadImage>();
    readImage.tile = makeTileTemplate(engine);
    readImage.tile1 = makeBorderTemplate(engine);
    readImage.text = makeNumberTemplate(engine);

    auto& ui = controller->addComponent<GameUi>();
    ui.readImage = controller->getComponent<ReadImage>();
    ui.tilesParent = engine.createObject("Tiles");
    ui.linedTiles = engine.createObject("Borders");
    ui.numberParent = engine.createObject("Numbers");
    ui.image = makePictureObject(engine);
    ui.FadingAnimation = makeFadeOverlay(engine, camera);
    ui.cam = camera->getComponent<platform::Camera>();
    buildColouringUi(engine, ui);
}
