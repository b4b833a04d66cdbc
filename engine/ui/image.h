#pragma once
// A picture on a canvas: a sprite drawn into the object's rectangle, tinted
// by the graphic colour. Without a sprite it draws a plain rectangle in its
// colour. Each image that changes material parameters works on its own copy
// of the shared material, made on first use.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/material.h"
#include "engine/core/sprite.h"
#include "engine/io/scene_types.h"
#include "engine/ui/graphic.h"

namespace eng {

class Image : public Graphic {
public:
    static constexpr std::string_view typeName = "Image";
    static void describe(FieldList& f);
    static void describeScene(SceneFieldHints& h);

    std::shared_ptr<Sprite> sprite;
    // Fit the sprite inside the rectangle without distorting it.
    bool preserveAspect = false;
    // Fill the whole rectangle without distorting the sprite: the part of the
    // picture that does not fit is cut off evenly (backdrops behind a
    // design area on windows of any shape).
    bool coverAspect = false;
    // Drawn in nine parts when above 0: square corners of this many of the
    // sprite's texels at the sprite's native size, the edges between them
    // stretched along their length and the middle both ways, so a framed
    // panel of any size comes from a small picture. Corners that would
    // overlap in a small rectangle shrink to meet.
    float sliceBorder = 0;
    // The shared (authored) material; none draws with the default one.
    std::shared_ptr<Material> sharedMaterial;

    // This image's own material, copied from the shared one (or a default
    // material) the first time it is asked for.
    Material& material();
    // What the renderer draws with: the own copy once made, else the shared one.
    const Material* renderMaterial() const;
    // Gives the image a material of its own from now on (none: back to the shared one).
    void setOwnMaterial(std::shared_ptr<Material> material) { ownMaterial_ = std::move(material); }

    // Sizes the rectangle to the sprite's native size (anchors collapse onto
    // the lower-left anchor so the size is the size delta).
    void setNativeSize();
    // The area the sprite covers inside the rectangle, in local units.
    Rect drawRect() const;
    // The part of the sprite's texture drawn there (normalised texture coordinates).
    Rect drawUvRect() const;
    // A sliced image's grid: the nine parts span x[i]..x[i+1] × y[j]..y[j+1]
    // in local units and show u[i]..u[i+1] × v[j]..v[j+1] of the texture.
    struct Slices {
        std::array<float, 4> x, y, u, v;
        float texelsToLocal = 1;  // local units per texel in the corners
    };
    // None unless sliceBorder is set and there is a sprite with a size.
    std::optional<Slices> slices() const;

private:
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace eng
