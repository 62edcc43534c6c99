/*
 * Tests the picture that is handed from scene to scene as one object owned by the engine. A test
 * fills its public fields, or leaves them empty, and then asks for numbers, textures and the
 * colouring order. The order goes from record through saveOrder to a file, which is decoded again
 * to see what was really written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"
#include "store/open_picture.hpp"
#include "support/engine_fixture.hpp"

namespace {

class OpenPictureOwnerTest : public EngineFixture {
protected:
    // Picture 7 of category 2 (file number 307), 3 x 2 pixels, handed over as the launch would.
    OpenPicture& handOver() {
        // This is a reference to the engine's own object, so what is set here is seen by later
        // calls of openPictureOf on the same engine.
        OpenPicture& open = openPictureOf(*engine);
        open.category = &categoryNumbered(2);
        open.levelNo = 7;
        auto texture = std::make_shared<platform::Texture>(3, 2, platform::TextureFormat::RGB24);
        open.coloredImage = platform::Sprite::create(texture, {0, 0, 3, 2}, {0.5f, 0.5f});
        open.grayScaleImage = platform::Sprite::create(texture, {0, 0, 3, 2}, {0.5f, 0.5f});
        return open;
    }
    std::filesystem::path orderFile() const {
        // The number is written out instead of asked from the picture, so a wrong fileNumber
        // cannot hide a wrong path. Category 2 starts at 300, and 300 + 7 = 307.
        return colouringOrderPath(services->files(), categoryNumbered(2), 307);
    }
};

TEST_F(OpenPictureOwnerTest, OneEngineHasOneOpenPictureThroughSceneLoads) {
    OpenPicture& open = handOver();
    engine->setBuildList({[](platform::Engine&) {}, [](platform::Engine&) {}});
    engine->loadScene(1);
    frames(1);
    EXPECT_EQ(&openPictureOf(*engine), &open);
    EXPECT_EQ(openPictureOf(*engine).levelNo, 7);
    EXPECT_EQ(open.fileNumber(), 307);
    EXPECT_EQ(open.colouredTexture().width(), 3);
}

TEST_F(OpenPictureOwnerTest, NothingHandedOverIsAMissingReferenceNotACrash) {
    const OpenPicture& open = openPictureOf(*engine);
    EXPECT_EQ(open.category, nullptr);
    EXPECT_THROW(open.fileNumber(), platform::MissingReferenceError);
    EXPECT_THROW(open.colouredTexture(), platform::MissingReferenceError);
    EXPECT_THROW(open.progressTexture(), platform::MissingReferenceError);
}

TEST_F(OpenPictureOwnerTest, AWholeOrderIsKeptAndWrittenAPartialOneNeither) {
    OpenPicture& open = handOver();
    open.record(2, 1);
    open.record(0, 0);
    open.saveOrder(*services);
    EXPECT_EQ(decodeColouringOrder(services->files().readAllBytes(orderFile()), 3, 2),
              (std::vector<TileAt>{{2, 1}, {0, 0}}));

    open.loseOrder();
    // Once the order is lost, a new tile does not make it whole again; only startOrder does.
    open.record(1, 1);
    EXPECT_FALSE(open.orderWhole());
    EXPECT_TRUE(open.order().empty());
    open.saveOrder(*services);
    EXPECT_EQ(decodeColouringOrder(services->files().readAllBytes(orderFile()), 3, 2),
              (std::vector<TileAt>{{2, 1}, {0, 0}}))
        << "the file keeps the last whole order";

    open.startOrder();
    // The list now holds this tile alone, which shows that startOrder drops (2, 1) and (0, 0).
    open.record(1, 1);
    EXPECT_TRUE(open.orderWhole());
    EXPECT_EQ(open.order(), (std::vector<TileAt>{{1, 1}}));
}

TEST_F(OpenPictureOwnerTest, WithoutACategoryNoOrderIsWritten) {
    OpenPicture& open = handOver();
    // The level number and both images stay set, so the missing category alone must stop the
    // write, and without an exception.
    open.category = nullptr;
    open.record(0, 0);
    open.saveOrder(*services);
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder));
}

}  // namespace
