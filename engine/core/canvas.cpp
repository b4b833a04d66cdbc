/*
 * Fits each root canvas to the screen: it picks a scale, sizes the canvas in its own units, then
 * places and scales it to fill the camera's view, or to match pixels when it has no camera.
 * Enabled canvases are registered with a layout system, which can lay them all out again. Nested
 * canvases are skipped by the layout and take their scale from the topmost canvas.
 */
#include "engine/core/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

float CanvasScaler::scaleFor(ScreenSize screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        log::warning("canvas", "reference resolution must be positive; using scale 1");
        return 1.0f;
    }
    const float rw = static_cast<float>(screen.width) / referenceResolution.x;
    const float rh = static_cast<float>(screen.height) / referenceResolution.y;
    switch (matchMode) {
        case MatchMode::Expand: return std::min(rw, rh);
        case MatchMode::Shrink: return std::max(rw, rh);
        case MatchMode::MatchWidthOrHeight: break;
    }
    // Average in log space, so equal weights treat halving and doubling alike.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With ratios 2 and 0.5 and an even match, the logs 1 and -1 average to 0 and the scale is 1;
    // a plain average would give 1.25.
    return std::exp2(std::log2(rw) + (std::log2(rh) - std::log2(rw)) * m);
}

bool Canvas::isRoot() const {
    const SceneObject* p = object().parent();
    return !p || !p->componentInParent<Canvas>(true);
}

// The walk goes on to the top without stopping at the first match, so the topmost canvas wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (auto* c = p->component<Canvas>()) root = c;
    return root;
}

// Layout stores these values on roots only, so they are as fresh as the root's last
// refreshLayout().
float Canvas::scaleFactor() { return rootCanvas()->scaleFactor_; }
float Canvas::worldUnitsPerCanvasUnit() { return rootCanvas()->worldUnitsPerCanvasUnit_; }

void Canvas::refreshLayout() {
    if (!isRoot()) return;
    Transform& t = transform();
    t.makeRect();
    const ScreenSize screen = world().screenSize();
    const auto* scaler = object().component<CanvasScaler>();
    const float scale = scaler ? scaler->scaleFor(screen) : 1.0f;
    scaleFactor_ = scale;

    t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.setPivot({0.5f, 0.5f});
    // The size is in canvas units: 1920 × 1080 at scale 2 gives 960 × 540.
    t.setSizeDelta({static_cast<float>(screen.width) / scale, static_cast<float>(screen.height) / scale});

    Vec3 position;
    Quat rotation;
    if (const Camera* cam = camera.get()) {
        // The view's height in world units divided by the canvas's height in its own: size 5, 1080
        // pixels and scale 2 give 10 / 540, about 0.0185.
        worldUnitsPerCanvasUnit_ = 2 * cam->orthographicSize * scale / static_cast<float>(screen.height);
        position = cam->transform().position() + cam->forward() * planeDistance;
        rotation = cam->transform().rotation();
    } else {
        // Without a camera one world unit stands for one pixel, and the centre goes to the middle
        // of the screen.
        worldUnitsPerCanvasUnit_ = scale;
        position = {static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2, 0};
    }
    t.setRotation(rotation);
    // Dividing by the parent's world scale cancels it out, so the canvas keeps its computed size
    // under a scaled parent. An axis the parent has flattened to 0 stays 0 instead of dividing by
    // it.
    const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
    const float u = worldUnitsPerCanvasUnit_;
    t.setLocalScale({parentScale.x == 0 ? 0 : u / parentScale.x, parentScale.y == 0 ? 0 : u / parentScale.y,
                     parentScale.z == 0 ? 0 : u / parentScale.z});
    t.setPosition(position);
}

void Canvas::onEnable() {
    // The first canvas enabled in a world creates the system.
    auto* layout = world().system<CanvasLayoutSystem>();
    if (!layout) layout = &world().addSystem<CanvasLayoutSystem>();
    layout->add(*this);
    refreshLayout();
}

void Canvas::onDisable() {
    if (auto* layout = world().system<CanvasLayoutSystem>()) layout->remove(*this);
}

void CanvasLayoutSystem::add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void CanvasLayoutSystem::remove(Canvas& canvas) {
    const Ref<Canvas> ref(canvas);
    // Also drops references to canvases that have since been destroyed.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == ref; });
}

void CanvasLayoutSystem::refreshAll() {
    // Must come before the loop, which uses each reference without checking it.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const auto& c : canvases_) c->refreshLayout();
}

}  // namespace eng
