/*
 * Follows a picture's progress from texture to save file and back. saveAndDecode writes a PNG and
 * returns a fresh image, decodeProgress accepts only a PNG of the right size, and loadProgress
 * picks the save file or, when that is unusable, the grey image. The rule behind the tests is that
 * bad files never stop the player: a failed write is reported in the result, and a rejected file
 * costs one log line. Tests share the fixture's grey picture, stored as a resource so that the
 * fallback has something to load.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "colouring_fixture.hpp"
#include "platform/core/errors.hpp"
#include "platform/image/png_codec.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"
#include "support/engine_fixture.hpp"
#include "support/raw_png.hpp"

namespace {

// The store's files, against a data folder and an assets folder holding one picture of
// category 1: picture 3, 3 x 2 pixels.
class ProgressImageTest : public ColouringFixture {
protected:
    // category is set by its member initialiser before this body runs, and the path of the grey
    // image depends on it.
    ProgressImageTest() {
        grey = drawPicture({"ggg", "ggg"}, {{'g', grey8(200)}});
        writeResource(greyImagePath(category, 3), *grey);
    }
    std::filesystem::path saveFile() const { return saveFilePath(services->files(), category, 3); }
    // Compares the sizes first, so that the loop stays inside both textures. Colours must match
    // exactly, but formats may differ, so an RGB24 result can be compared with a drawing of
    // another format.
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

TEST_F(ProgressImageTest, SavedProgressDecodesToTheSamePixels) {
    auto progress = drawPicture({"rgb", "bgr"}, {{'r', kRed}, {'g', grey8(200)}, {'b', kBlue}},
                                platform::TextureFormat::RGB24);
    for (const DecodeFrom from : {DecodeFrom::WrittenBytes, DecodeFrom::SaveFile}) {
        // Without this, the second round could pass on the file that the first one left behind.
        std::filesystem::remove(saveFile());
        const SavedProgress saved =
            saveAndDecode(services->files(), category, 3, *progress, 3, 2, from);
        EXPECT_EQ(saved.problem, "");
        // Whichever source the image is decoded from, the file must hold exactly the bytes of the
        // encoded texture.
        EXPECT_EQ(services->files().readAllBytes(saveFile()), progress->encodeToPng());
        // This stops the test if there is no image, because the next line dereferences it.
        ASSERT_TRUE(saved.image);
        const ProgressImage& decoded = *saved.image;
        EXPECT_EQ(decoded.texture->format(), platform::TextureFormat::RGB24);
        EXPECT_TRUE(decoded.texture->mipmaps());
        EXPECT_TRUE(samePixels(*decoded.texture, *progress));
        // The sprite covers the whole picture and turns about its centre.
        EXPECT_EQ(decoded.sprite->rect(), (platform::Rect{0, 0, 3, 2}));
        EXPECT_EQ(decoded.sprite->pivot(), (platform::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(decoded.sprite->pixelsPerUnit(), 100);
    }
}

TEST_F(ProgressImageTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndDecodesFromMemory) {
    // A folder where the save file should be: the rename over it fails.
    std::filesystem::create_directories(saveFile() / "kept");
    // The folder in the way is not empty, so it cannot be replaced, and the entry inside it later
    // proves that it was left alone.
    auto progress = drawPicture({"rgb", "bgr"}, {{'r', kRed}, {'g', grey8(200)}, {'b', kBlue}},
                                platform::TextureFormat::RGB24);
    for (const DecodeFrom from : {DecodeFrom::WrittenBytes, DecodeFrom::SaveFile}) {
        const SavedProgress saved =
            saveAndDecode(services->files(), category, 3, *progress, 3, 2, from);
        // The failure comes back as text naming the path, not as an exception. The image is still
        // there even when the save file was asked for as the source, since no file can be read
        // back.
        EXPECT_NE(saved.problem.find(saveFile().string()), std::string::npos) << saved.problem;
        ASSERT_TRUE(saved.image);
        EXPECT_TRUE(samePixels(*saved.image->texture, *progress));
        EXPECT_TRUE(std::filesystem::exists(saveFile() / "kept"));
    }
    // The new bytes go to a temporary file that is then renamed, so a failed rename must also
    // clean up that file.
    const std::vector<std::string> left = services->files().listDataFolder();
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& name) {
        return name.find(".tmp") != std::string::npos;
    })) << "no temporary file is left behind";
}

TEST_F(ProgressImageTest, OnlyAPngOfThePicturesSizeDecodes) {
    const std::vector<std::uint8_t> png = grey->encodeToPng();
    EXPECT_TRUE(decodeProgress(png, 3, 2));
    // A 2 x 3 picture has the same 6 pixels as a 3 x 2 one, so width and height must each be
    // compared; a pixel count would not do.
    EXPECT_FALSE(decodeProgress(png, 2, 3));
    EXPECT_FALSE(decodeProgress(png, 3, 3));
    const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(decodeProgress(garbage, 3, 2));
    // The closing chunk of a PNG takes its last 12 bytes, so cutting 20 also takes 8 from the
    // chunk before it. A file cut short must be refused whole, not shown in part.
    EXPECT_FALSE(decodeProgress(std::vector<std::uint8_t>(png.begin(), png.end() - 20), 3, 2));
}

TEST_F(ProgressImageTest, LoadingProgressFallsBackToTheGreyImageForABadSaveFile) {
    auto saved = drawPicture({"rgg", "ggb"}, {{'r', kRed}, {'g', grey8(200)}, {'b', kBlue}});
    // A perfectly readable PNG of 2 x 2 pixels, so only its size can be the reason to refuse it.
    const auto wrongSize = drawPicture({"rr", "rr"}, {{'r', kRed}});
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
        std::filesystem::remove(saveFile());
        if (!c.file.empty()) {
            services->files().writeAllBytes(saveFile(), c.file);
        }
        // The log runs on through all the cases, so each case counts only the lines added after
        // this point.
        const std::size_t logBefore = services->log().lines().size();

        const ProgressImage progress = loadProgress(*services, resources, category, 3, 3, 2);

        // The format is the same whether the pixels come from the save file or from the grey
        // image, so callers need not know which one was used.
        EXPECT_EQ(progress.texture->format(), platform::TextureFormat::RGB24);
        EXPECT_TRUE(samePixels(*progress.texture, c.usesSave ? *saved : *grey));
        EXPECT_EQ(progress.sprite->texture(), progress.texture);
        const auto& lines = services->log().lines();
        // A missing file is the normal state of a new picture and is not logged; only a file that
        // exists and is refused gets a line.
        const bool rejected = !c.file.empty() && !c.usesSave;
        ASSERT_EQ(lines.size() - logBefore, rejected ? 1u : 0u);
        if (rejected) {
            EXPECT_NE(lines.back().find(saveFile().string()), std::string::npos) << lines.back();
            EXPECT_EQ(services->files().readAllBytes(saveFile()), c.file)
                << "the file is left for the next save to replace";
        }
    }
}

TEST_F(ProgressImageTest, ASaveFileOfAnyPngKindRestoresItsProgress) {
    auto saved = drawPicture({"rgg", "ggb"}, {{'r', kRed}, {'g', grey8(200)}, {'b', kBlue}});
    // The pixels as a PNG holds them, rows from the top, three bytes a pixel.
    const std::vector<std::uint8_t> rgb = platform::decodePng(saved->encodeToPng(), 3).bytes;
    // Each byte is doubled to make a 16-bit sample: 200 (c8) becomes c8c8, which is 51400 = 200 x
    // 257 and scales back to exactly 200. Since both halves are equal, byte order cannot matter.
    std::vector<std::uint8_t> rgb16;
    std::vector<std::uint8_t> rgba16;
    for (std::size_t at = 0; at < rgb.size(); ++at) {
        rgb16.insert(rgb16.end(), {rgb[at], rgb[at]});
        rgba16.insert(rgba16.end(), {rgb[at], rgb[at]});
        // After each third byte, the blue one, comes a 16-bit alpha of ffff, fully opaque, so that
        // alpha cannot change the colours.
        if (at % 3 == 2) {
            rgba16.insert(rgba16.end(), {0xff, 0xff});
        }
    }
    // The braces zero the struct, so the palette starts with no entries, and the search below
    // depends on that count.
    spng_plte palette{};
    std::vector<std::uint8_t> indices;
    for (std::size_t at = 0; at < rgb.size(); at += 3) {
        const spng_plte_entry entry{rgb[at], rgb[at + 1], rgb[at + 2], 255};
        std::uint32_t index = 0;
        // Looks for the colour among the entries so far. If the loop runs to the end, index equals
        // n_entries and the colour is appended at that very place, so index is right in both
        // cases.
        while (index < palette.n_entries && (palette.entries[index].red != entry.red ||
                                             palette.entries[index].green != entry.green ||
                                             palette.entries[index].blue != entry.blue)) {
            ++index;
        }
        if (index == palette.n_entries) {
            palette.entries[palette.n_entries++] = entry;
        }
        // Six pixels need at most six entries, so the index always fits one byte, which is what an
        // 8-bit palette image stores per pixel.
        indices.push_back(static_cast<std::uint8_t>(index));
    }
    const struct {
        const char* name;
        std::vector<std::uint8_t> png;
    } cases[] = {
        {"16-bit truecolour", encodeRaw(pngHeader(3, 2, 16, SPNG_COLOR_TYPE_TRUECOLOR), rgb16)},
        {"16-bit with alpha",
         encodeRaw(pngHeader(3, 2, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA), rgba16)},
        {"interlaced", encodeRaw(pngHeader(3, 2, 8, SPNG_COLOR_TYPE_TRUECOLOR, true), rgb)},
        {"interlaced 16-bit with alpha",
         encodeRaw(pngHeader(3, 2, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, true), rgba16)},
        {"palette", encodeRaw(pngHeader(3, 2, 8, SPNG_COLOR_TYPE_INDEXED), indices, &palette)},
    };
    // Every case holds the same picture in another PNG form, so all must give the same pixels.
    // Each write replaces the file of the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->files().writeAllBytes(saveFile(), c.png);
        const ProgressImage progress = loadProgress(*services, resources, category, 3, 3, 2);
        EXPECT_TRUE(samePixels(*progress.texture, *saved));
    }
    // A fallback to the grey image would have logged a line. The message after << is evaluated
    // only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(services->log().lines().empty()) << services->log().lines().front();
}

TEST_F(ProgressImageTest, ASaveFileThatIsNoRegularFileFallsBackWithALogLineSayingWhy) {
    const auto outside = makeTempFolder("tilepaint-outside");
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // link points to it.
    std::ofstream(outside / "3.png", std::ios::binary) << "a picture of someone else's";
    // Each case puts something else at the save path and names the words its log line must
    // contain. The FIFO matters most: a plain open for reading waits until someone writes, so the
    // kind of file has to be known before it is read.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder", [](const auto& path) { std::filesystem::create_directory(path); },
         "it is a folder"},
        {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "it is a FIFO"},
        {"a link out of the data folder",
         [&](const auto& path) { std::filesystem::create_symlink(outside / "3.png", path); },
         "out of the data folder"},
        {"a dangling link",
         [](const auto& path) { std::filesystem::create_symlink("gone.png", path); },
         "leads nowhere"},
        {"over a megabyte",
         [](const auto& path) {
             // The file has to exist before it can be resized. 2 << 20 is 2097152 bytes, twice the
             // limit of 1048576 named in the expected message.
             std::ofstream(path).close();
             std::filesystem::resize_file(path, std::uintmax_t{2} << 20);
         },
         "more than the 1048576"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path must be free, or creating the next folder, FIFO or link would fail. remove_all
        // also takes folders, and it removes a link itself, not its target.
        std::filesystem::remove_all(saveFile());
        c.make(saveFile());
        const std::size_t logBefore = services->log().lines().size();

        const ProgressImage progress = loadProgress(*services, resources, category, 3, 3, 2);

        EXPECT_TRUE(samePixels(*progress.texture, *grey));
        const auto& lines = services->log().lines();
        // One line exactly, so a refusal is neither silent nor reported twice. It also guards the
        // back() calls below.
        ASSERT_EQ(lines.size() - logBefore, 1u);
        EXPECT_NE(lines.back().find(saveFile().string()), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.reason), std::string::npos) << lines.back();
    }
    std::filesystem::remove_all(saveFile());
    // This folder lies outside the fixture's data folder, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

}  // namespace
