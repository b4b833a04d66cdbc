#pragma once
// A sprite: a pixel rectangle of a texture, a pivot normalised to that
// rectangle and a pixels-per-unit density.
#include <memory>
#include <string>

#include "engine/core/texture.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace eng {

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    // A rectangle outside the texture is cut to it (with a warning).
    Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});
    // Covering the whole texture.
    static std::shared_ptr<Sprite> over(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& pixelRect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }

    // Size in world units (pixels ÷ pixels per unit).
    Vec2 worldSize() const { return rect_.size / pixelsPerUnit_; }
    // Size an image shows it at on a canvas with the given reference density.
    Vec2 nativeSize(float referencePixelsPerUnit = kDefaultPixelsPerUnit) const {
        return rect_.size / (pixelsPerUnit_ / referencePixelsPerUnit);
    }
    // Texture coordinates (0..1) of the rectangle.
    Rect uvRect() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    std::string name_;
};

}  // namespace eng
