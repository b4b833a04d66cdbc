/*
 * Works out what an image draws: which material, which local rectangle and which part of the
 * texture. A sliced image takes its geometry from a grid of four cut lines per axis, and slicing
 * overrides both aspect modes. Otherwise one rectangle is drawn, shrunk to keep the picture's
 * shape or showing a trimmed part of the texture. Native size and slice corners share one scale,
 * taken from the nearest canvas scaler.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"

namespace eng {

void Image::describe(FieldList& f) {
    Graphic::describe(f);
    f.add("sprite", &Image::sprite);
    f.add("preserveAspect", &Image::preserveAspect);
    f.add("coverAspect", &Image::coverAspect);
    f.add("sliceBorder", &Image::sliceBorder);
    f.add("material", &Image::sharedMaterial);
}

void Image::describeScene(SceneFieldHints& h) {
    h.sprite("sprite", &Image::sprite);
    h.material("material", &Image::sharedMaterial);
}

Material& Image::material() {
    // Once the own material exists, assigning another sharedMaterial changes nothing on screen
    // until setOwnMaterial is given null.
    if (!ownMaterial_) ownMaterial_ = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
    return *ownMaterial_;
}

const Material* Image::renderMaterial() const {
    return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get();
}

namespace {

// The density of the canvas the image is on (its scaler's, nearest first).
float referencePixelsPerUnitOf(const SceneObject& object) {
    // The search starts at the object itself; without a scaler on the way up, the sprite default
    // applies.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const auto* scaler = o->component<CanvasScaler>()) return scaler->referencePixelsPerUnit;
    return Sprite::kDefaultPixelsPerUnit;
}

}  // namespace

void Image::setNativeSize() {
    if (!sprite) return;
    Transform& t = transform();
    t.makeRect();
    // With both anchors equal the rectangle no longer stretches with its parent, so the size delta
    // below is the full size.
    t.setAnchorMax(t.anchorMin());
    t.setSizeDelta(sprite->nativeSize(referencePixelsPerUnitOf(object())));
}

std::optional<Image::Slices> Image::slices() const {
    // Written as a negated comparison so that a NaN border is refused as well.
    if (!(sliceBorder > 0) || !sprite || !sprite->texture()) return std::nullopt;
    const Vec2 picture = sprite->pixelRect().size;
    const float textureWidth = float(sprite->texture()->width()), textureHeight = float(sprite->texture()->height());
    if (picture.x <= 0 || picture.y <= 0 || textureWidth <= 0 || textureHeight <= 0) return std::nullopt;
    Slices s;
    // A canvas density of 100 and a sprite density of 50 give 2 local units per texel.
    s.texelsToLocal = referencePixelsPerUnitOf(object()) / sprite->pixelsPerUnit();
    const Rect r = transform().rect();
    const Rect uv = sprite->uvRect();
    // Texels of each corner along an axis: at most half the picture, and at
    // most what half the rectangle shows at the native size.
    const float texelsX = std::min({sliceBorder, picture.x / 2, r.size.x / 2 / s.texelsToLocal});
    const float texelsY = std::min({sliceBorder, picture.y / 2, r.size.y / 2 / s.texelsToLocal});
    // With a border of 20, a picture 64 wide, a rectangle 60 wide and 2 units per texel, the
    // limits are 20, 32 and 15. Each corner then takes 15 texels, or 30 units, and the two meet in
    // the middle.
    const float bx = texelsX * s.texelsToLocal, by = texelsY * s.texelsToLocal;
    // Divided by the texture's size, not the picture's, because the sprite may cover only part of
    // its texture.
    const float bu = texelsX / textureWidth, bv = texelsY / textureHeight;
    s.x = {r.min.x, r.min.x + bx, r.max().x - bx, r.max().x};
    s.y = {r.min.y, r.min.y + by, r.max().y - by, r.max().y};
    s.u = {uv.min.x, uv.min.x + bu, uv.max().x - bu, uv.max().x};
    s.v = {uv.min.y, uv.min.y + bv, uv.max().y - bv, uv.max().y};
    return s;
}

Rect Image::drawRect() const {
    const Rect r = transform().rect();
    if (!preserveAspect || sliceBorder > 0 || !sprite || sprite->pixelRect().size.x <= 0 || sprite->pixelRect().size.y <= 0) return r;
    const Vec2 picture = sprite->pixelRect().size;
    // The smaller ratio makes the picture fit both ways: a 50 by 50 picture in a 200 by 100
    // rectangle scales by 2 to 100 by 100, centred with 50 free on each side.
    const float scale = std::min(r.size.x / picture.x, r.size.y / picture.y);
    const Vec2 size = picture * scale;
    return {r.min + (r.size - size) * 0.5f, size};
}

Rect Image::drawUvRect() const {
    if (!sprite) return {{0, 0}, {1, 1}};
    const Rect uv = sprite->uvRect();
    const Rect r = transform().rect();
    const Vec2 picture = sprite->pixelRect().size;
    // Empty sizes leave here too, before the aspect ratios divide by them.
    if (!coverAspect || sliceBorder > 0 || picture.x <= 0 || picture.y <= 0 || r.size.x <= 0 || r.size.y <= 0) return uv;
    // The share of the picture seen along each axis; the longer side is trimmed.
    const float rectAspect = r.size.x / r.size.y, pictureAspect = picture.x / picture.y;
    // A square picture in a 200 by 100 rectangle has aspects 1 and 2, so it keeps its full width
    // and half its height, losing a quarter at the top and at the bottom.
    const Vec2 kept = rectAspect > pictureAspect ? Vec2{1, pictureAspect / rectAspect} : Vec2{rectAspect / pictureAspect, 1};
    const Vec2 size{uv.size.x * kept.x, uv.size.y * kept.y};
    return {uv.min + (uv.size - size) * 0.5f, size};
}

}  // namespace eng
