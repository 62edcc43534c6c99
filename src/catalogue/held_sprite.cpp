/*
 * Keeps a sprite in up to two forms: an indexed copy of its pixels, which a non-empty entry holds
 * throughout, and a live texture that comes with show() and goes with hide(). The rectangle, pivot
 * and scale are read once at construction, so makeSprite() can rebuild the sprite from the indexed
 * copy alone. The texture's version tells hide() whether that copy is out of date.
 */
#include "catalogue/held_sprite.hpp"

#include <utility>

HeldSprite::HeldSprite(platform::SpritePtr sprite)
    : image_(sprite ? std::make_shared<const platform::IndexedImage>(*sprite->texture()) : nullptr),
      shown_(std::move(sprite)) {
    if (shown_) {
        rect_ = shown_->rect();
        pivot_ = shown_->pivot();
        pixelsPerUnit_ = shown_->pixelsPerUnit();
        shownVersion_ = shown_->texture()->version();
    }
}

const platform::SpritePtr& HeldSprite::show() {
    if (!shown_ && image_) {
        shown_ = makeSprite();
        shownVersion_ = shown_->texture()->version();
    }
    return shown_;
}

void HeldSprite::hide() {
    if (!shown_) {
        return;
    }
    const platform::Texture& texture = *shown_->texture();
    // Indexing has to come before the reset below, which may let go the last reference to the
    // texture.
    if (texture.version() != shownVersion_) {
        image_ = std::make_shared<const platform::IndexedImage>(texture);
    }
    shown_.reset();
}

platform::SpritePtr HeldSprite::sprite() const {
    return shown_ ? shown_ : makeSprite();
}

std::size_t HeldSprite::bytesHeld() const {
    std::size_t bytes = image_ ? image_->bytesHeld() : 0;
    if (shown_) {
        bytes += shown_->texture()->pixels().size();
    }
    return bytes;
}

std::size_t HeldSprite::rgbaBytes() const {
    return image_ ? static_cast<std::size_t>(image_->width()) *
                        static_cast<std::size_t>(image_->height()) * 4
                  : 0;
}

platform::SpritePtr HeldSprite::makeSprite() const {
    if (!image_) {
        return nullptr;
    }
    return platform::Sprite::create(image_->toTexture(), rect_, pivot_, pixelsPerUnit_);
}
