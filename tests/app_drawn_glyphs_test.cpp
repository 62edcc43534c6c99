#include <gtest/gtest.h>

#include <string>

#include <utf8.h>

#include "app/drawn_glyphs.hpp"
#include "colouring_fixture.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/menu_scene.hpp"

// The glyphs the start-up font check loads are those the scenes draw: every text of both
// scenes, shown or hidden, is made of the glyphs listed for its font.

namespace {

std::u32string_view glyphsOf(platform::UiFont font) {
    switch (font) {
        case platform::UiFont::Regular:
            return drawnGlyphs(platform::FontFace::Regular);
        case platform::UiFont::Bold:
            return drawnGlyphs(platform::FontFace::Bold);
        case platform::UiFont::Icons:
            return drawnGlyphs(platform::FontFace::Icons);
    }
    return {};
}

class DrawnGlyphsTest : public ColouringFixture {
protected:
    // Every text under the loaded scenes' roots; returns how many were looked at.
    int expectListedGlyphs() {
        int texts = 0;
        for (const platform::ObjectRef& root : engine->roots()) {
            texts += expectListedGlyphs(root);
        }
        return texts;
    }

private:
    int expectListedGlyphs(const platform::ObjectRef& object) {
        int texts = 0;
        if (const platform::Ref<platform::UiText> text = object->getComponent<platform::UiText>()) {
            ++texts;
            const std::u32string_view listed = glyphsOf(text->font);
            for (const char32_t glyph : utf8::utf8to32(text->text)) {
                EXPECT_NE(listed.find(glyph), std::u32string_view::npos)
                    << object->name() << " draws U+" << std::hex << static_cast<unsigned>(glyph)
                    << ", which the font check does not load";
            }
        }
        for (std::size_t child = 0; child < object->childCount(); ++child) {
            texts += expectListedGlyphs(object->child(child));
        }
        return texts;
    }
};

TEST_F(DrawnGlyphsTest, TheMenuDrawsOnlyCheckedGlyphs) {
    engine->setBuildList({setUpMenuScene, setUpColouringScene});
    engine->loadScene(kMenuSceneIndex);
    frames(1);
    EXPECT_GT(expectListedGlyphs(), 10);
}

TEST_F(DrawnGlyphsTest, TheColouringSceneDrawsOnlyCheckedGlyphs) {
    openPicture(drawPicture({"rb"}, {{'r', kRed}, {'b', kBlue}}));
    EXPECT_GT(expectListedGlyphs(), 10);
}

}  // namespace
