#include <gtest/gtest.h>

#include <memory>

#include "catalogue/held_sprite.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"

namespace {

const platform::Color kRed{1, 0, 0, 1};
const platform::Color kBlue{0, 0, 1, 1};

platform::SpritePtr plainSprite(platform::Color colour) {
    auto texture = std::make_shared<platform::Texture>(3, 2, platform::TextureFormat::RGB24, true);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            texture->setPixel(x, y, colour);
        }
    }
    texture->apply();
    return platform::Sprite::create(texture, {1, 0, 2, 2}, {0.25f, 0.75f}, 50);
}

}  // namespace

// Shown, the entry hands out one sprite; hidden, it makes one of the same pixels, rectangle,
// pivot and scale each time it is asked, and keeps none.
TEST(HeldSpriteTest, ShowsOneSpriteAndMakesTheSameAgainOnceHidden) {
    const platform::SpritePtr original = plainSprite(kRed);
    HeldSprite held(original);
    ASSERT_TRUE(held.shown());
    EXPECT_EQ(held.show(), original);
    EXPECT_EQ(held.sprite(), original);
    held.hide();
    EXPECT_FALSE(held.shown());
    const platform::SpritePtr made = held.sprite();
    EXPECT_NE(made->texture(), original->texture());
    EXPECT_FALSE(held.shown()) << "asking for the sprite keeps nothing";
    EXPECT_EQ(made->texture()->pixels(), original->texture()->pixels());
    EXPECT_EQ(made->texture()->format(), platform::TextureFormat::RGB24);
    EXPECT_TRUE(made->texture()->mipmaps());
    EXPECT_EQ(made->rect(), original->rect());
    EXPECT_EQ(made->pivot().x, 0.25f);
    EXPECT_EQ(made->pivot().y, 0.75f);
    EXPECT_EQ(made->pixelsPerUnit(), 50);
    const platform::SpritePtr& shown = held.show();
    EXPECT_EQ(held.show(), shown);
    EXPECT_EQ(shown->texture()->pixels(), original->texture()->pixels());
}

// What was painted into a shown sprite's texture is what the entry holds once it is hidden.
TEST(HeldSpriteTest, KeepsWhatWasPaintedIntoItsShownTexture) {
    HeldSprite held(plainSprite(kRed));
    const platform::SpritePtr shown = held.show();
    shown->texture()->setPixel(2, 1, kBlue);
    shown->texture()->apply();
    held.hide();
    EXPECT_EQ(held.sprite()->texture()->getPixel(2, 1), kBlue);
    EXPECT_EQ(held.sprite()->texture()->getPixel(0, 0), kRed);
}

// An entry of a picture that did not load holds nothing and shows nothing.
TEST(HeldSpriteTest, AnEmptyEntryShowsNothing) {
    HeldSprite empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.show());
    EXPECT_FALSE(empty.sprite());
    EXPECT_EQ(empty.bytesHeld(), 0u);
    HeldSprite fromNothing(nullptr);
    EXPECT_FALSE(fromNothing);
    EXPECT_FALSE(fromNothing.shown());
}
