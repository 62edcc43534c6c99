/*
 * Runs the colouring scene without a window: pictures are drawn from text, handed over as an open
 * picture, and driven by made-up touches one frame at a time. A test first opens a picture, which
 * loads the scene; the accessors for the grid, the finish and the screen points depend on what
 * that load creates. The engine, its services and two temporary folders belong to the fixture,
 * while the Manager, GameUi and CreateUI statics are shared by the whole process and are reset for
 * each test.
 */
#include "colouring_fixture.hpp"

#include <fstream>

#include "catalogue/create_ui.hpp"
#include "colouring/manager.hpp"
#include "platform/core/camera.hpp"
#include "platform/image/sprite.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/colouring_scene.hpp"
#include "store/open_picture.hpp"
#include "store/settings_keys.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_services.hpp"

using platform::InputEvents;
using TouchKind = platform::InputEvents::TouchKind;

// The width comes from the first row, so there must be at least one. A later row that is shorter,
// or a key the legend lacks, throws out_of_range through at(); extra characters in a longer row
// are ignored.
std::shared_ptr<platform::Texture> drawPicture(const std::vector<std::string>& rows,
                                               const Legend& legend,
                                               platform::TextureFormat format) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    auto texture = std::make_shared<platform::Texture>(width, height, format);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const char key = rows[static_cast<std::size_t>(row)].at(static_cast<std::size_t>(x));
            // Texture rows count from the bottom and text rows from the top: of two rows, row 0
            // lands at y = 1. '.' is tested before the legend and so needs no entry there.
            texture->setPixel(x, height - 1 - row,
                              key == '.' ? platform::Color::white() : legend.at(key));
        }
    }
    return texture;
}

// The index is split into three digits, green fastest, then blue, then red. Index 5, key 'f',
// gives red 0, green 1/3 and blue 0.5. Index 16 would give the colour of 'a' again, hence the
// limit of 16.
std::pair<std::string, Legend> distinctColourRow(int count) {
    std::string row;
    Legend legend;
    for (int i = 0; i < count; ++i) {
        const char key = static_cast<char>('a' + i);
        // Two reds, four greens and two blues: every pair differs by more than the match limit.
        legend[key] = {static_cast<float>((i / 8) % 2) / 2, static_cast<float>(i % 4) / 3,
                       static_cast<float>((i / 4) % 2) / 2, 1};
        row += key;
    }
    return {row, legend};
}

std::shared_ptr<platform::Texture> blankProgress(int width, int height) {
    auto texture =
        std::make_shared<platform::Texture>(width, height, platform::TextureFormat::RGB24, true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture->setPixel(x, y, grey8(240));
        }
    }
    return texture;
}

// Values are not clamped, so callers keep them within 0 to 255; 204 becomes 0.8.
platform::Color rgb8(int r, int g, int b, int a) {
    auto channel = [](int value) { return static_cast<float>(value) / 255.0f; };
    return {channel(r), channel(g), channel(b), channel(a)};
}

platform::Color grey8(int value) {
    return rgb8(value, value, value);
}

// Members are built in the order the class declares them, so assetsFolder must stay declared
// before resources, which reads from it.
ColouringFixture::ColouringFixture(bool editor)
    : dataFolder(makeTempFolder("tilepaint-colouring-data")),
      assetsFolder(makeTempFolder("tilepaint-colouring-assets")),
      resources(assetsFolder) {
    std::filesystem::create_directories(assetsFolder / "Resources");
    services = servicesForTests(dataFolder, editor);
    engine = std::make_unique<platform::Engine>(*services, resources);
    uiPointer.install(*engine);
    engine->setBuildList({[](platform::Engine&) {}, setUpColouringScene});
    services->settings().setInt(kInstructionSetting, 1);
    // These statics outlive a test, so anything an earlier one left in them is cleared before a
    // scene can find it.
    Manager::o = nullptr;
    GameUi::o = nullptr;
    CreateUI::o = nullptr;
    CreateUI::a = 0;
}

ColouringFixture::~ColouringFixture() {
    // The engine works on the services and goes first. uiPointer, installed in the engine, is a
    // member and is destroyed only after this body, so it outlives the engine too. The folders go
    // last, when nothing that uses them is left.
    engine.reset();
    services.reset();
    std::filesystem::remove_all(dataFolder);
    std::filesystem::remove_all(assetsFolder);
}

void ColouringFixture::frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->runFrame({}, kFrame);
    }
}

// The finish sits on the main camera's object, so a picture must be open before this is called.
PictureFinish& ColouringFixture::finish() {
    return *platform::Camera::main()->sceneObject().getComponent<PictureFinish>();
}

// Returns at once when the finish is in neither stage. The frame limit, 3 seconds more than the
// show time, keeps a stuck finish from hanging the run; reaching it raises no failure here, so
// callers check the stage themselves.
void ColouringFixture::runFinish() {
    // The glide takes well under a second of frames, the finished picture then shows alone.
    const int most = static_cast<int>((3 + PictureFinish::kShowSeconds) / kFrame);
    for (int i = 0; i < most && (finish().stage() == PictureFinish::Stage::gliding ||
                                 finish().stage() == PictureFinish::Stage::showing);
         ++i) {
        frames(1);
    }
}

void ColouringFixture::frame(const InputEvents& events) {
    engine->runFrame(events, kFrame);
}

void ColouringFixture::openPicture(std::shared_ptr<platform::Texture> coloured,
                                   std::shared_ptr<platform::Texture> progress) {
    // The blank image takes its size from the coloured one, so this has to come before that
    // pointer is moved away below.
    if (!progress) {
        progress = blankProgress(coloured->width(), coloured->height());
    }
    platform::ObjectRef record = engine->createObject("Manager");
    auto& manager = record->addComponent<Manager>();
    // Loading the colouring scene would otherwise drop the record along with the old scene.
    // Record, static and open picture must all be in place before loadScene.
    engine->keepThroughLoads(record);
    Manager::o = platform::Ref<Manager>(record, &manager);
    // As PlayLevel hands picture 0 of the kept menu's category over.
    OpenPicture& open = openPictureOf(*engine);
    open.category = CreateUI::o ? categoryForLaunch(CreateUI::o->flags()) : nullptr;
    open.levelNo = 0;
    open.coloredImage = platform::Sprite::wholeOf(std::move(coloured));
    open.grayScaleImage = platform::Sprite::wholeOf(std::move(progress));
    engine->loadScene(kColouringSceneIndex);
    frames(2);
}

// Call this before openPicture, which takes the category from the menu's flags. A category outside
// 1 to 4 leaves every flag unset.
CreateUI& ColouringFixture::keepMenu(int category) {
    platform::ObjectRef object = engine->createObject("Menu");
    auto& menu = object->addComponent<CreateUI>();
    object->setActive(false);
    engine->keepThroughLoads(object);
    menu.one = category == 1;
    menu.two = category == 2;
    menu.three = category == 3;
    menu.four = category == 4;
    // As in the menu scene: the catalogue and the loading overlay, which the colouring scene
    // hides, then the notice.
    engine->createObject("Catalogue", object);
    engine->createObject("Loading", object);
    menu.saveNotice = engine->createObject("SaveNotice", object);
    menu.saveNotice->setActive(false);
    CreateUI::o = platform::Ref<CreateUI>(object, &menu);
    return menu;
}

// The path is relative to Resources and has no extension: "a/b" is written to Resources/a/b.png.
// The stream is a temporary, so the file is closed by the time this returns.
void ColouringFixture::writeResource(const std::string& path, const platform::Texture& image) {
    const std::filesystem::path file = assetsFolder / "Resources" / (path + ".png");
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint8_t> png = image.encodeToPng();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

GameUi& ColouringFixture::ui() {
    return *GameUi::o;
}

// Searches the grid by coordinates, y counting from the bottom. A position without a tile throws,
// which fails the test at the wrong coordinate instead of handing back some other tile.
Tile& ColouringFixture::tileAt(int x, int y) {
    for (const platform::Ref<Tile>& tile : ui().tiles) {
        if (tile->x == x && tile->y == y) {
            return *tile;
        }
    }
    throw std::out_of_range("no tile at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

// Tiles lie one world unit apart with their centres on whole coordinates. The answer holds for the
// camera as it is now, so ask again after a zoom or a move.
platform::Vec2 ColouringFixture::screenOf(int x, int y) {
    const platform::Vec3 screen =
        platform::Camera::main()->worldToScreen({static_cast<float>(x), static_cast<float>(y), 0});
    return {screen.x, screen.y};
}

// Each touch helper runs exactly one frame, so tests can count time in touches; a tap takes two
// frames.
void ColouringFixture::touchDown(platform::Vec2 at, int finger) {
    InputEvents events;
    events.touches.push_back({TouchKind::Down, finger, at});
    frame(events);
}

void ColouringFixture::touchMove(platform::Vec2 at, int finger) {
    InputEvents events;
    events.touches.push_back({TouchKind::Move, finger, at});
    frame(events);
}

void ColouringFixture::touchUp(int finger) {
    InputEvents events;
    events.touches.push_back({TouchKind::Up, finger, {}});
    frame(events);
}

void ColouringFixture::tap(int x, int y) {
    touchDown(screenOf(x, y));
    touchUp();
}

void ColouringFixture::tapElement(platform::ObjectRef element) {
    const std::optional<platform::Rect> rect = platform::screenRectOf(*engine, element);
    // A failed ASSERT returns from this helper only; the calling test goes on without the tap.
    ASSERT_TRUE(rect) << element->name() << " is not laid out";
    touchDown({rect->x + rect->width / 2, rect->y + rect->height / 2});
    touchUp();
}

platform::RecordingVibration& ColouringFixture::vibration() {
    // The reference cast throws bad_cast if the test services ever hold another kind of vibration.
    return dynamic_cast<platform::RecordingVibration&>(services->vibration());
}

platform::Texture& ColouringFixture::progressTexture() {
    return openPictureOf(*engine).progressTexture();
}
