/*
 * Fits a sprite's pixel rectangle to its texture when the sprite is made, then derives texture
 * coordinates from the stored result. Sprites made through over() pass through the same
 * constructor and so the same checks.
 */
#include "engine/core/sprite.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, Vec2 pivot, float pixelsPerUnit, std::string name)
    : texture_(std::move(texture)), rect_(pixelRect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit), name_(std::move(name)) {
    // Negated so that NaN is caught along with zero and negatives; the density is a divisor later.
    if (!(pixelsPerUnit_ > 0)) {
        log::warning("sprite", "pixels per unit must be positive; using 100");
        pixelsPerUnit_ = kDefaultPixelsPerUnit;
    }
    if (texture_) {
        const Vec2 lo{std::clamp(rect_.min.x, 0.0f, float(texture_->width())),
                      std::clamp(rect_.min.y, 0.0f, float(texture_->height()))};
        // Bounded below by lo, so the size can't turn negative: on a 64 wide texture, x 70 to 90
        // becomes 64 to 64, width 0.
        const Vec2 hi{std::clamp(rect_.max().x, lo.x, float(texture_->width())),
                      std::clamp(rect_.max().y, lo.y, float(texture_->height()))};
        const Rect cut = Rect::fromMinMax(lo, hi);
        if (!(cut == rect_)) {
            log::warning("sprite", "sprite '" + name_ + "' reaches outside its texture; cut to it");
            rect_ = cut;
        }
    }
}

std::shared_ptr<Sprite> Sprite::over(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
    const Rect whole{{0, 0}, {texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f}};
    // Read before the call below moves the pointer away.
    std::string name = texture ? texture->name() : std::string{};
    return std::make_shared<Sprite>(std::move(texture), whole, pivot, pixelsPerUnit, std::move(name));
}

Rect Sprite::uvRect() const {
    // A texture whose decode failed shrinks to 0 × 0 after the sprite was made; this avoids
    // dividing by zero.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {};
    const Vec2 size{float(texture_->width()), float(texture_->height())};
    return {{rect_.min.x / size.x, rect_.min.y / size.y}, {rect_.size.x / size.x, rect_.size.y / size.y}};
}

}  // namespace eng
