#include "scenes/colouring_scene.hpp"

#include "colouring/colour_button.hpp"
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
#include "scenes/night_look.hpp"
#include "scenes/scene_sprites.hpp"
#include "store/open_picture.hpp"
#include "view/camera_control.hpp"
#include "view/hint.hpp"
#include "view/picture_finish.hpp"
#include "view/pinch_zoom.hpp"
#include "view/way_back.hpp"

namespace {

constexpr float kCameraDistance = 10;
// The fade overlay sits just in front of the camera and is large enough to fill any zoom.
constexpr float kFadeDistance = 1;
constexpr float kFadeSide = 10000;
// Drawing order among objects at the same depth: tile, then its border, then its number.
constexpr int kBorderOrder = 1;
constexpr int kNumberOrder = 2;

// Points the camera at the picture: centred between the colour bar and the control panel, as
// near as keeps the numbers readable (see startFraming).
void placeCamera(platform::SceneObject& cameraObject, platform::Camera& camera,
                 const platform::Engine& engine) {
    const OpenPicture& open = openPictureOf(engine);
    if (!open.coloredImage) {
        return;
    }
    const platform::Texture& picture = open.colouredTexture();
    const Framing start = startFraming(
        {picture.width(), picture.height(), engine.screenWidth(), engine.screenHeight(),
         pictureBandFor(engine.screenWidth(), engine.screenHeight()), -kCameraDistance});
    camera.orthographicSize = start.size;
    cameraObject.setPosition(start.position);
}

platform::ObjectRef makeCamera(platform::Engine& engine) {
    platform::ObjectRef cameraObject = engine.createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    auto& camera = cameraObject->addComponent<platform::Camera>();
    camera.orthographic = true;
    placeCamera(*cameraObject, camera, engine);
    nightBackground(cameraObject, kNightBackground);
    cameraObject->addComponent<CameraControl>();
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

platform::ObjectRef makeTileTemplate(platform::Engine& engine, const TileLook& look) {
    platform::ObjectRef tile = engine.createTemplate("Tile");
    // Tile (its own hit area) and renderer first: the build looks both up on each of
    // thousands of copies.
    tile->addComponent<Tile>();
    auto& renderer = tile->addComponent<platform::SpriteRenderer>();
    renderer.sprite = whiteSquareSprite();
    renderer.color = look.paper;
    return tile;
}

platform::ObjectRef makeBorderTemplate(platform::Engine& engine, const TileLook& look) {
    platform::ObjectRef border = engine.createTemplate("Border");
    auto& renderer = border->addComponent<platform::SpriteRenderer>();
    renderer.sprite = tileBorderSprite();
    renderer.color = look.lineTint;
    renderer.sortingOrder = kBorderOrder;
    return border;
}

platform::ObjectRef makeNumberTemplate(platform::Engine& engine, const TileLook& look) {
    platform::ObjectRef number = engine.createTemplate("Number");
    auto& label = number->addComponent<platform::TextLabel3D>();
    label.characterSize = kTileNumberSize;
    label.color = look.ink;
    label.alignment = platform::TextAlignment::Center;
    label.centreInk = true;
    label.inkSquare = 1;  // the tile's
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

// Zoom and the way back, on the camera. Added after the controller, whose start the zoom's
// needs first.
void addZoom(platform::ObjectRef camera) {
    auto& zoom = camera->addComponent<PinchZoom>();
    zoom.cam = camera->getComponent<platform::Camera>();
    auto& wayBack = camera->addComponent<WayBack>();
    wayBack.zoom = camera->getComponent<PinchZoom>();
    wayBack.bottomUnits = kColourBarHeight;
    wayBack.topUnits = kControlPanelHeight;
}

// The hint glides with the way back's glide; its control sits on the control panel.
void addHint(platform::Engine& engine, platform::ObjectRef camera, const GameUi& ui) {
    auto& hint = camera->addComponent<Hint>();
    hint.glide = camera->getComponent<WayBack>();
    hint.bottomUnits = kColourBarHeight;
    hint.topUnits = kControlPanelHeight;
    buildHintControl(engine, ui.gamePlayPanel, hint);
}

// The finish of the picture glides with the way back's glide; it brings the rate prompt and
// then "Next picture".
void addFinish(platform::Engine& engine, platform::ObjectRef camera, GameUi& ui) {
    auto& finish = camera->addComponent<PictureFinish>();
    finish.glide = camera->getComponent<WayBack>();
    buildNextPictureControl(engine, ui, finish);
    const platform::Ref<PictureFinish> ref(finish.object(), &finish);
    ui.onPictureComplete = [ref](bool askForRating) { ref->begin(askForRating); };
}

}  // namespace

void setUpColouringScene(platform::Engine& engine) {
    const platform::ObjectRef camera = makeCamera(engine);

    // The tiles are built in the look that shows; NightTiles repaints them when it changes.
    const TileLook& look = tileLookShown(engine);
    platform::ObjectRef controller = engine.createObject("Colouring");
    auto& readImage = controller->addComponent<ReadImage>();
    readImage.tile = makeTileTemplate(engine, look);
    readImage.tile1 = makeBorderTemplate(engine, look);
    readImage.text = makeNumberTemplate(engine, look);

    auto& ui = controller->addComponent<GameUi>();
    ui.tileLook = look;
    controller->addComponent<NightTiles>();
    ui.readImage = controller->getComponent<ReadImage>();
    ui.tilesParent = engine.createObject("Tiles");
    ui.linedTiles = engine.createObject("Borders");
    ui.numberParent = engine.createObject("Numbers");
    ui.image = makePictureObject(engine);
    ui.FadingAnimation = makeFadeOverlay(engine, camera);
    ui.cam = camera->getComponent<platform::Camera>();
    buildColouringUi(engine, ui, camera->getComponent<CameraControl>());
    addZoom(camera);
    addHint(engine, camera, ui);
    addFinish(engine, camera, ui);
}
