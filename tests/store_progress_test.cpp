/*
 * Exercises saving, decoding, creating and loading a picture's progress image, with real files in
 * a data folder. Small images are built from rows of letters, and the bytes or folder a test needs
 * are put at the save path. What comes back is then compared pixel by pixel with the source image.
 * The tests also check what is left on disk and in the log, since a failed save or an unreadable
 * file must leave the earlier data in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colouring_fixture.hpp"
#include "platform/core/errors.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"

namespace {

const platform::Color kRed = rgb8(204, 26, 26);
const platform::Color kBlue = rgb8(26, 51, 230);

// The store's files, against a data folder and an assets folder holding one picture of
// category 1: picture 3, 3 x 2 pixels.
class ProgressStore : public ColouringFixture {
protected:
    ProgressStore() {
        grey = drawPicture({"ggg", "ggg"}, {{'g', grey8(200)}});
        // Only number 3 gets a grey image, which is why asking for picture 4 further down ends in
        // a missing resource.
        writeResource(greyImagePath(category, 3), *grey);
    }
    std::filesystem::path saveFile() const { return saveFilePath(services->files(), category, 3); }
    // Compares sizes first, so that a's coordinates are also valid in b. The formats are not
    // compared: tests that care about one check format() themselves.
    static bool samePixels(const platform::Texture& a, const platform::Texture& b) {
        if (a.width() != b.width() || a.height() != b.height()) {
            return false;
        }
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.getPixel(x, y) != b.getPixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    const Category& category = categoryNumbered(1);
    std::shared_ptr<platform::Texture> grey;
};

TEST_F(ProgressStore, SavedProgressDecodesToTheSamePixels) {
    // The pattern changes when mirrored along either axis: upside down, the rows would read "bgr",
    // "rgb".
    auto progress = drawPicture({"rgb", "bgr"}, {{'r', kRed}, {'g', grey8(200)}, {'b', kBlue}},
                                platform::TextureFormat::RGB24);
    for (const DecodeFrom from : {DecodeFrom::WrittenBytes, DecodeFrom::SaveFile}) {
        // Without this the second pass could succeed on the file the first one wrote. Removing a
        // file that does not exist is no error, so the first pass is fine too.
        std::filesystem::remove(saveFile());
        const SavedProgress saved =
            saveAndDecode(services->files(), category, 3, *progress, 3, 2, from);
        EXPECT_EQ(saved.problem, "");
        // Whichever source is decoded, the file on disk must hold exactly the bytes of a fresh
        // encoding.
        EXPECT_EQ(services->files().readAllBytes(saveFile()), progress->encodeToPng());
        // An ASSERT, because the next line dereferences the image.
        ASSERT_TRUE(saved.image);
        const ProgressImage& decoded = *saved.image;
        EXPECT_EQ(decoded.texture->format(), platform::TextureFormat::RGB24);
        EXPECT_TRUE(decoded.texture->mipmaps());
        EXPECT_TRUE(samePixels(*decoded.texture, *progress));
        EXPECT_EQ(decoded.sprite->rect(), (platform::Rect{0, 0, 3, 2}));
        EXPECT_EQ(decoded.sprite->pivot(), (platform::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(decoded.sprite->pixelsPerUnit(), 100);
    }
}

TEST_F(ProgressStore, ASaveThatCannotBeWrittenKeepsTheOldFileAndDecodesFromMemory) {
    // A folder where the save file should be: the rename over it fails.
    std::filesystem::create_directories(saveFile() / "kept");
    auto progress = drawPicture({"rgb", "bgr"}, {{'r', kRed}, {'g', grey8(200)}, {'b', kBlue}},
                                platform::TextureFormat::RGB24);
    for (const DecodeFrom from : {DecodeFrom::WrittenBytes, DecodeFrom::SaveFile}) {
        // Both modes must still give an image. Even with DecodeFrom::SaveFile there is no readable
        // file at that path, so the pixels can only come from memory.
        const SavedProgress saved =
            saveAndDecode(services->files(), category, 3, *progress, 3, 2, from);
        EXPECT_NE(saved.problem.find(saveFile().string()), std::string::npos) << saved.problem;
        ASSERT_TRUE(saved.image);
        EXPECT_TRUE(samePixels(*saved.image->texture, *progress));
        // The entry inside the folder shows that the failed save did not clear away what stood at
        // its path.
        EXPECT_TRUE(std::filesystem::exists(saveFile() / "kept"));
    }
    const std::vector<std::string> left = services->files().listDataFolder();
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& name) {
        return name.find(".tmp") != std::string::npos;
    })) << "no temporary file is left behind";
}

TEST_F(ProgressStore, OnlyAPngOfThePicturesSizeDecodes) {
    const std::vector<std::uint8_t> png = grey->encodeToPng();
    EXPECT_TRUE(decodeProgress(png, 3, 2));
    // 2 x 3 has the same six pixels as 3 x 2, so a check of the pixel count alone would let it
    // through; each side has to match.
    EXPECT_FALSE(decodeProgress(png, 2, 3));
    EXPECT_FALSE(decodeProgress(png, 3, 3));
    const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(decodeProgress(garbage, 3, 2));
    // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes also takes 8 from the chunk before
    // it: the file starts correctly but is incomplete.
    EXPECT_FALSE(decodeProgress(std::vector<std::uint8_t>(png.begin(), png.end() - 20), 3, 2));
}

TEST_F(ProgressStore, EnsuringASaveFileCopiesTheGreyImageOnlyWhenThereIsNone) {
    const std::vector<std::uint8_t> created =
        ensureSaveFile(services->files(), services->resources(), category, 3);
    ASSERT_TRUE(services->files().exists(saveFile()));
    const auto decoded = decodeProgress(created, 3, 2);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(samePixels(*decoded->texture, *grey));

    // A file already there is read as it is, even when it does not decode.
    const std::vector<std::uint8_t> broken{1, 2, 3};
    services->files().writeAllBytes(saveFile(), broken);
    // Three bytes are shorter than a PNG's 8-byte signature, so getting them back unchanged shows
    // that the existing file is neither checked nor replaced by the grey image.
    EXPECT_EQ(ensureSaveFile(services->files(), services->resources(), category, 3), broken);
    EXPECT_EQ(services->files().readAllBytes(saveFile()), broken);

    EXPECT_THROW(ensureSaveFile(services->files(), services->resources(), category, 4),
                 platform::MissingResourceError);
}

TEST_F(ProgressStore, LoadingProgressFallsBackToTheGreyImageForABadSaveFile) {
    auto saved = drawPicture({"rgg", "ggb"}, {{'r', kRed}, {'g', grey8(200)}, {'b', kBlue}});
    const auto wrongSize = drawPicture({"rr", "rr"}, {{'r', kRed}});
    // One state of the save file before loading. usesSave tells whether the loaded pixels must be
    // the file's; otherwise they must be the grey image's.
    struct Case {
        std::string name;
        std::vector<std::uint8_t> file;  // empty: no save file
        bool usesSave;
    };
    const std::vector<Case> cases{
        {"no save file", {}, false},
        {"a valid save file", saved->encodeToPng(), true},
        {"a file that is not a PNG", {'j', 'u', 'n', 'k'}, false},
        {"a PNG of another size", wrongSize->encodeToPng(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a save file. The one with empty bytes writes nothing, so it
        // depends on this.
        std::filesystem::remove(saveFile());
        if (!c.file.empty()) {
            services->files().writeAllBytes(saveFile(), c.file);
        }
        // The log keeps growing from case to case, so only the lines added after this point count.
        const std::size_t logBefore = services->log().lines().size();

        const ProgressImage progress = loadProgress(*services, category, 3, 3, 2);

        EXPECT_EQ(progress.texture->format(), platform::TextureFormat::RGB24);
        EXPECT_TRUE(samePixels(*progress.texture, c.usesSave ? *saved : *grey));
        // The sprite has to draw from the very texture that is returned, not from an equal copy.
        EXPECT_EQ(progress.sprite->texture(), progress.texture);
        const auto& lines = services->log().lines();
        // A missing file is normal and logs nothing; a file that is there but unusable logs one
        // line. So "no save file" expects 0 lines and "a file that is not a PNG" expects 1.
        const bool rejected = !c.file.empty() && !c.usesSave;
        // Stops the test on a wrong count, so lines.back() below is not called on a log that may
        // be empty.
        ASSERT_EQ(lines.size() - logBefore, rejected ? 1u : 0u);
        if (rejected) {
            EXPECT_NE(lines.back().find(saveFile().string()), std::string::npos) << lines.back();
            EXPECT_EQ(services->files().readAllBytes(saveFile()), c.file)
                << "the file is left for the next save to replace";
        }
    }
}

}  // namespace
