// Save-file loading against any save file: loadProgress must never crash and always hands the
// colouring scene a progress image of the picture's size; the PNG decoder must take or refuse a
// save file of that size alike whether its caller asks for RGB or RGBA.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "fuzz_support.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/resources.hpp"
#include "platform/image/texture.hpp"
#include "platform/services/services.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"
#include "support/test_services.hpp"

namespace {

// A small picture keeps each run fast: file 0 of category 1, 8 x 6 pixels.
constexpr int kFile = 0;
constexpr int kWidth = 8;
constexpr int kHeight = 6;

// An assets folder holding the picture's grey start image, and a data folder for its save file.
class PictureFolders {
public:
    PictureFolders() : assets_("assets"), data_("data"), resources_(assets_.path()) {
        platform::Texture grey(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float level = 0.5f + 0.05f * static_cast<float>(x + y);
                grey.setPixel(x, y, {level, level, level, 1});
            }
        }
        const std::filesystem::path greyFile =
            assets_.path() / "Resources" / (greyImagePath(category(), kFile) + ".png");
        std::filesystem::create_directories(greyFile.parent_path());
        placeFile(greyFile, grey.encodeToPng());
    }
    static const Category& category() { return categoryNumbered(1); }
    const std::filesystem::path& dataFolder() const { return data_.path(); }
    const platform::Resources& resources() const { return resources_; }

private:
    FuzzFolder assets_;
    FuzzFolder data_;
    platform::Resources resources_;
};

std::optional<std::pair<int, int>> decodedSize(std::span<const std::uint8_t> png, int channels) {
    try {
        const platform::PixelBuffer pixels = platform::decodePng(png, channels);
        return std::pair{pixels.width, pixels.height};
    } catch (const platform::PngError&) {
        return std::nullopt;
    }
}

// Only files the loader would decode are decoded again: one whose header claims a huge image
// would spend the run on allocating its pixels.
bool isPictureSized(std::span<const std::uint8_t> png) {
    try {
        return platform::readPngSize(png) == platform::PngSize{kWidth, kHeight};
    } catch (const platform::PngError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PictureFolders folders;
    const std::span bytes(data, size);
    const std::unique_ptr<platform::Services> services = servicesForTests(folders.dataFolder());
    placeFile(saveFilePath(services->files(), PictureFolders::category(), kFile), bytes);

    const ProgressImage progress = loadProgress(*services, folders.resources(),
                                                PictureFolders::category(), kFile, kWidth, kHeight);
    if (progress.texture->width() != kWidth || progress.texture->height() != kHeight ||
        progress.texture->format() != platform::TextureFormat::RGB24 ||
        progress.sprite->texture() != progress.texture) {
        fuzzFailure("loadProgress gave an image that is not the picture's progress image");
    }
    if (isPictureSized(bytes) && decodedSize(bytes, 3) != decodedSize(bytes, 4)) {
        fuzzFailure("the PNG decodes as RGB and as RGBA differently");
    }
    return 0;
}
