// Walks the committed picture set under assets/Resources the way the game reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "colouring/palette.hpp"
#include "platform/image/resources.hpp"
#include "platform/image/texture.hpp"

namespace {

struct Category {
    int number;
    std::string colouredFolder;
    std::string greyFolder;
    int fileOffset;
    int pictures;
};

const std::vector<Category> kCategories = {
    {1, "Topcoloredimages/", "Topgrayscaleimages/", 0, 300},
    {2, "coloredimages1/", "grayscaleimages1/", 300, 300},
    {3, "coloredimages2/", "grayscaleimages2/", 600, 300},
    {4, "Dailyimages/", "Dailygrayscaleimages/", 0, 241},
};

constexpr int kMaxPalette = 16;

struct ManifestRow {
    int category = 0;
    int picture = 0;
    int file = 0;
    std::string sourceSet;
    std::string emojiName;
    int paletteSize = 0;
    int tileCount = 0;
};

std::vector<ManifestRow> readManifest() {
    std::ifstream in(std::filesystem::path(TILEPAINT_ASSETS) / "Resources" / "manifest.csv");
    std::vector<ManifestRow> rows;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "category,picture,file,source_set,emoji_name,palette_size,tile_count");
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string field[7];
        for (std::string& f : field) {
            std::getline(fields, f, ',');
        }
        rows.push_back({std::stoi(field[0]), std::stoi(field[1]), std::stoi(field[2]), field[3],
                        field[4], std::stoi(field[5]), std::stoi(field[6])});
    }
    return rows;
}

// The progress image the game starts from: the grey image encoded and read back into a 24-bit
// RGB texture, as a first visit does.
platform::Texture progressImage(const platform::Texture& grey) {
    platform::Texture progress(grey.width(), grey.height(), platform::TextureFormat::RGB24);
    progress.loadImage(grey.encodeToPng());
    return progress;
}

const std::vector<ManifestRow>& manifest() {
    static const std::vector<ManifestRow> rows = readManifest();
    return rows;
}

TEST(PictureSetTest, ManifestListsEveryPictureInNumberOrder) {
    std::size_t row = 0;
    for (const Category& category : kCategories) {
        for (int n = 0; n < category.pictures; ++n, ++row) {
            ASSERT_LT(row, manifest().size()) << "manifest ends in category " << category.number;
            const ManifestRow& entry = manifest()[row];
            EXPECT_EQ(entry.category, category.number) << "row " << row;
            EXPECT_EQ(entry.picture, n) << "row " << row;
            EXPECT_EQ(entry.file, n + category.fileOffset) << "row " << row;
            EXPECT_FALSE(entry.sourceSet.empty() || entry.emojiName.empty()) << "row " << row;
        }
    }
    EXPECT_EQ(manifest().size(), 1141u);
}

TEST(PictureSetTest, EveryPictureIsColourableAsTheGameReadsIt) {
    const platform::Resources resources(TILEPAINT_ASSETS);
    std::unordered_set<std::string> seen;
    std::size_t row = 0;
    for (const Category& category : kCategories) {
        for (int n = 0; n < category.pictures; ++n, ++row) {
            const std::string file = std::to_string(n + category.fileOffset);
            const std::string name = category.colouredFolder + file;
            SCOPED_TRACE(name);
            const auto coloured = resources.loadSprite(name)->texture();
            const auto grey = resources.loadSprite(category.greyFolder + file + "-" + file);
            ASSERT_EQ(coloured->width(), grey->texture()->width());
            ASSERT_EQ(coloured->height(), grey->texture()->height());
            const platform::Texture progress = progressImage(*grey->texture());

            const std::vector<platform::Color> palette =
                buildPalette(coloured->width(), coloured->height(),
                             [&coloured](int x, int y) { return coloured->getPixel(x, y); });
            EXPECT_GE(palette.size(), 2u);
            EXPECT_LE(palette.size(), static_cast<std::size_t>(kMaxPalette));

            int tiles = 0;
            int opaque = 0;
            int startColoured = 0;
            for (int x = 0; x < coloured->width(); ++x) {
                for (int y = 0; y < coloured->height(); ++y) {
                    const platform::Color c = coloured->getPixel(x, y);
                    opaque += c.a == 1.0f;
                    if (!isTilePixel(c)) {
                        continue;
                    }
                    ++tiles;
                    const int entry = matchPaletteEntry(palette, c);
                    startColoured += entry >= 0 && matchesWithinTolerance(progress.getPixel(x, y),
                                                                          palette[entry]);
                }
            }
            EXPECT_EQ(opaque, coloured->width() * coloured->height());
            EXPECT_EQ(startColoured, 0);
            if (row < manifest().size()) {
                EXPECT_EQ(static_cast<int>(palette.size()), manifest()[row].paletteSize);
                EXPECT_EQ(tiles, manifest()[row].tileCount);
            }
            const auto& pixels = coloured->pixels();
            EXPECT_TRUE(seen.emplace(pixels.begin(), pixels.end()).second)
                << "same picture as an earlier one";
        }
    }
}

}  // namespace
