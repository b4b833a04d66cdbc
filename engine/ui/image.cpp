#include "engine/ui/image.h"

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"

namespace eng {

void Image::describe(FieldList& f) {
    Graphic::describe(f);
    f.add("sprite", &Image::sprite);
    f.add("preserveAspect", &Image::preserveAspect);
    f.add("coverAspect", &Image::coverAspect);
    f.add("material", &Image::sharedMaterial);
}

void Image::describeScene(SceneFieldHints& h) {
    h.sprite("sprite", &Image::sprite);
    h.material("material", &Image::sharedMaterial);
}

Material& Image::material() {
    if (!ownMaterial_) ownMaterial_ = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
    return *ownMaterial_;
}

const Material* Image::renderMaterial() const {
    return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get();
}

void Image::setNativeSize() {
    if (!sprite) return;
    float referencePixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (const auto* scaler = o->component<CanvasScaler>()) referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    Transform& t = transform();
    t.makeRect();
    t.setAnchorMax(t.anchorMin());
    t.setSizeDelta(sprite->nativeSize(referencePixelsPerUnit));
}

Rect Image::drawRect() const {
    const Rect r = transform().rect();
    if (!preserveAspect || !sprite || sprite->pixelRect().size.x <= 0 || sprite->pixelRect().size.y <= 0) return r;
    const Vec2 picture = sprite->pixelRect().size;
    const float scale = std::min(r.size.x / picture.x, r.size.y / picture.y);
    const Vec2 size = picture * scale;
    return {r.min + (r.size - size) * 0.5f, size};
}

Rect Image::drawUvRect() const {
    if (!sprite) return {{0, 0}, {1, 1}};
    const Rect uv = sprite->uvRect();
    const Rect r = transform().rect();
    const Vec2 picture = sprite->pixelRect().size;
    if (!coverAspect || picture.x <= 0 || picture.y <= 0 || r.size.x <= 0 || r.size.y <= 0) return uv;
    // The share of the picture seen along each axis; the longer side is trimmed.
    const float rectAspect = r.size.x / r.size.y, pictureAspect = picture.x / picture.y;
    const Vec2 kept = rectAspect > pictureAspect ? Vec2{1, pictureAspect / rectAspect} : Vec2{rectAspect / pictureAspect, 1};
    const Vec2 size{uv.size.x * kept.x, uv.size.y * kept.y};
    return {uv.min + (uv.size - size) * 0.5f, size};
}

}  // namespace eng
