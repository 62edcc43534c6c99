/*
 * Loads pictures by name through Resources from a temporary asset folder that each test fills with
 * its own files. A name such as Topcoloredimages/17 stands for Resources/Topcoloredimages/17.png
 * below that folder. Failures are told apart by exception type: a file that is absent or far too
 * large, a PNG that is broken or has too many pixels, and a path that leaves the folder. The
 * messages are checked as well, because they have to lead back to the picture at fault.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/resources.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Gives each test its own asset folder and a Resources that reads from it; the folder goes away
// with the test.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() : assets(makeTempFolder("tilepaint-resources")), resources(assets) {
        std::filesystem::create_directories(assets / "Resources" / "Topcoloredimages");
    }
    ~ResourcesTest() override { std::filesystem::remove_all(assets); }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded straight after. The name is joined on as it is, which lets a test climb out of
    // Resources with "..".
    void put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(assets / "Resources" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // Declared before resources, which is built from this path; members are initialised in the
    // order of their declaration.
    std::filesystem::path assets;
    platform::Resources resources;
};

// Catches Error and what derives from it; another exception type passes through and fails the
// test. When nothing is thrown the fixed text comes back, so the caller's search fails with a
// readable reason.
template <typename Error>
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

}  // namespace

TEST_F(ResourcesTest, LoadsAWholeImageAsACentredRgbaSprite) {
    // 3 x 2, top row red, bottom row blue, as a PNG holds rows top to bottom.
    put("Topcoloredimages/17.png",
        platform::encodePng(
            {3, 2, 3, {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255}}));
    const platform::SpritePtr sprite = resources.loadSprite("Topcoloredimages/17");
    const auto& texture = *sprite->texture();
    EXPECT_EQ(texture.format(), platform::TextureFormat::RGBA32);
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    // Row 0 of a texture is the bottom one, so (0, 0) is blue and (2, 1), the top right corner, is
    // red. Their alpha of 1 is filled in, as the file has three channels.
    EXPECT_EQ(texture.getPixel(0, 0), (platform::Color{0, 0, 1, 1}));
    EXPECT_EQ(texture.getPixel(2, 1), (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(sprite->rect(), (platform::Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->pivot(), (platform::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);
}

TEST_F(ResourcesTest, MissingAndBrokenImagesNameTheirPath) {
    const std::string missing = messageOf<platform::MissingResourceError>(
        [&] { resources.loadSprite("Topcoloredimages/99"); });
    EXPECT_NE(missing.find("Topcoloredimages/99"), std::string::npos) << missing;

    // The file exists but ends before the 8-byte signature is complete, so this is a decoding
    // error and not a missing resource.
    put("Topcoloredimages/5.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    const std::string broken =
        messageOf<platform::PngError>([&] { resources.loadSprite("Topcoloredimages/5"); });
    EXPECT_NE(broken.find("Topcoloredimages/5"), std::string::npos) << broken;

    // A folder where an image should be is missing too, not a read error.
    std::filesystem::create_directories(assets / "Resources" / "Topcoloredimages" / "6.png");
    EXPECT_THROW(resources.loadSprite("Topcoloredimages/6"), platform::MissingResourceError);

    // A sparse file far larger than any asset is refused before it is read.
    const auto huge = assets / "Resources" / "Topcoloredimages" / "7.png";
    // resize_file needs a file that already exists, hence the empty one.
    std::ofstream(huge).close();
    // The shift is done in uintmax_t because 100 << 30, about 107 billion bytes, does not fit a
    // 32-bit int.
    std::filesystem::resize_file(huge, std::uintmax_t{100} << 30);
    const std::string tooLarge = messageOf<platform::MissingResourceError>(
        [&] { resources.loadSprite("Topcoloredimages/7"); });
    EXPECT_NE(tooLarge.find(huge.string()), std::string::npos) << tooLarge;
    EXPECT_NE(tooLarge.find("more than the"), std::string::npos) << tooLarge;
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheResourceFolder) {
    // This lands beside the Resources folder, still inside assets, and is a good PNG. The first
    // two paths below would find it if they were followed, so their refusal cannot be put down to
    // a missing file.
    put("../outside.png", platform::encodePng({1, 1, 3, {1, 2, 3}}));
    for (const char* path : {"../outside", "Topcoloredimages/../../outside", "/etc/passwd", ""}) {
        EXPECT_THROW(resources.loadSprite(path), std::invalid_argument) << path;
    }
}

TEST_F(ResourcesTest, PicturesPastTheSizeLimitAreRefusedFromTheHeaderAlone) {
    // The product is computed in int before the cast; the largest use, 4096 * 4096 * 3 =
    // 50,331,648, fits.
    const auto plain = [](int width, int height) {
        platform::PixelBuffer pixels{width, height, 3, {}};
        pixels.bytes.assign(static_cast<std::size_t>(width * height * 3), 90);
        return platform::encodePng(pixels);
    };
    // 256 x 256 is the largest size allowed, so the limit itself must still load.
    put("Topcoloredimages/1.png", plain(256, 256));
    EXPECT_EQ(resources.imageSize("Topcoloredimages/1"), (platform::PngSize{256, 256}));
    EXPECT_EQ(resources.loadSprite("Topcoloredimages/1")->texture()->width(), 256);

    // Only the signature and the header of a 4096 x 4096 picture: refused for its size, not
    // for the pixels it lacks.
    std::vector<std::uint8_t> headerOnly = plain(4096, 4096);
    // 33 bytes are the 8 of the signature and the 25 of the header chunk: length 4, type 4, data
    // 13, CRC 4.
    headerOnly.resize(33);
    // One side past the limit is enough: 257 x 4 has far fewer pixels than 256 x 256 and is still
    // refused.
    const struct {
        const char* name;
        std::vector<std::uint8_t> png;
        const char* size;
    } tooLarge[] = {{"2", plain(257, 4), "257 x 4"},
                    {"3", plain(4, 257), "4 x 257"},
                    {"4", headerOnly, "4096 x 4096"}};
    for (const auto& picture : tooLarge) {
        put(std::string("Topcoloredimages/") + picture.name + ".png", picture.png);
        const std::string path = std::string("Topcoloredimages/") + picture.name;
        // Both ways in must give the same message. The lambdas have different types, so each is
        // wrapped in std::function to let the braced list have a single element type.
        for (const std::function<void()>& load :
             {std::function<void()>([&] { resources.loadSprite(path); }),
              std::function<void()>([&] { resources.imageSize(path); })}) {
            const std::string message = messageOf<platform::PngError>(load);
            EXPECT_NE(
                message.find((assets / "Resources" / (path + ".png")).string() + ") is " +
                             picture.size + " pixels, more than the 256 x 256 a picture may have"),
                std::string::npos)
                << message;
        }
    }
}
