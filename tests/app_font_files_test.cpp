/*
 * Checks where each font face is read from: the system's font package or the assets folder, as a
 * flag chooses. It then compares the two copies byte for byte where a package is installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/font_files.hpp"
#include "platform/core/resource_file.hpp"

using platform::FontFace;

namespace {

struct PackagedFace {
    FontFace face;
    const char* packageFolder;  // under /usr/share/fonts/truetype/
};

// Both tests walk this table, so a new face is covered only once it has a row here.
constexpr PackagedFace kPackagedFaces[] = {
    {FontFace::Regular, "comfortaa"},
    {FontFace::Bold, "comfortaa"},
    {FontFace::Numbers, "dejavu"},
    {FontFace::Icons, "material-design-icons-iconfont"},
};

TEST(FontFilesTest, EveryFaceIsReadFromItsOwnFileInTheBuildsChosenPlace) {
    const std::filesystem::path bundled = "/somewhere/assets/fonts";
    for (const auto& [face, packageFolder] : kPackagedFaces) {
        const std::string name = platform::fontFileName(face);
        SCOPED_TRACE(name);
        const std::filesystem::path packaged =
            std::filesystem::path("/usr/share/fonts/truetype") / packageFolder / name;
        EXPECT_EQ(packagedFontFile(face), packaged);
        EXPECT_EQ(fontFileFor(bundled, face, true), packaged);
        EXPECT_EQ(fontFileFor(bundled, face, false), bundled / name);
    }
}

// The bundled copies are the font packages' files, so the packaged program draws exactly what
// the source tree's does; a font package that changed its file would show here first.
TEST(FontFilesTest, AnInstalledFontPackageHoldsTheBundledFile) {
    int compared = 0;
    for (const auto& [face, packageFolder] : kPackagedFaces) {
        // Dereferencing relies on every face in the table having a packaged path, which the test
        // above checks.
        const std::filesystem::path packaged = *packagedFontFile(face);
        if (!std::filesystem::exists(packaged)) {
            continue;
        }
        const std::filesystem::path bundled =
            std::filesystem::path(TILEPAINT_ASSETS) / "fonts" / platform::fontFileName(face);
        EXPECT_EQ(platform::readResourceFile(packaged, "font"),
                  platform::readResourceFile(bundled, "font"))
            << packaged << " differs from " << bundled;
        ++compared;
    }
    // With nothing compared the test reports itself as skipped, so a machine without the packages
    // does not show a pass that means nothing.
    if (compared == 0) {
        GTEST_SKIP() << "none of the font packages is installed";
    }
}

}  // namespace
