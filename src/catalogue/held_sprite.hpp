#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/image/indexed_image.hpp"
#include "platform/image/sprite.hpp"

// An entry of the catalogue's sprite arrays: a picture's sprite, kept as an indexed image while
// no button shows it (a thumbnail scrolled far out of view, a coloured image until its picture
// is opened) and made a texture again, with exactly the same pixels, when one does.
class HeldSprite {
public:
    HeldSprite() = default;
    // Keeps the sprite shown, and its pixels indexed for when it is hidden.
    explicit HeldSprite(platform::SpritePtr sprite);

    explicit operator bool() const { return image_ != nullptr; }

    // The sprite shown, made from the indexed pixels when none is; kept until hide().
    const platform::SpritePtr& show();
    bool shown() const { return shown_ != nullptr; }
    // Lets the shown sprite go; the indexed pixels take in anything drawn into its texture
    // since it was shown.
    void hide();
    // The shown sprite, or a new one of the same pixels when none is shown (not kept).
    platform::SpritePtr sprite() const;

    // What the entry keeps: the indexed pixels and the shown texture's pixels.
    std::size_t bytesHeld() const;
    // What its pixels take decoded as RGBA.
    std::size_t rgbaBytes() const;

private:
    platform::SpritePtr makeSprite() const;

    std::shared_ptr<const platform::IndexedImage> image_;
    platform::Rect rect_{};
    platform::Vec2 pivot_{};
    float pixelsPerUnit_ = 100;
    platform::SpritePtr shown_;
    std::uint64_t shownVersion_ = 0;  // the shown texture's version when it was indexed
};
