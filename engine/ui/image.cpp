#include "engine/ui/image.h"

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"

namespace eng {

void Image::describe(FieldList& f) {
    Graphic::describe(f);
    f.add("sprite", &Image::sprite);
    f.add("preserveAspect", &Image::preserveAspect);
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

}  // namespace eng
