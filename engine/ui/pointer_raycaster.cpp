#include "engine/ui/pointer_raycaster.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/canvas.h"
#include "engine/core/screen_space.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen_point.h"

namespace eng {
namespace {

// A raycaster on any canvas above the graphic makes it hit-testable, so a
// nested canvas needs no raycaster of its own.
bool underRaycaster(const Graphic& graphic) {
    for (const SceneObject* o = &graphic.object(); o; o = o->parent()) {
        if (!o->component<Canvas>()) continue;
        if (const auto* caster = o->component<PointerRaycaster>(); caster && caster->enabled()) return true;
    }
    return false;
}

}  // namespace

namespace {

// Walks the draw order from the top; `visit` returns false to stop.
template <class Visit>
void forEachHit(const World& world, Vec2 screenPoint, Visit visit) {
    const std::vector<DrawItem> order = collectDrawOrder(world);
    const Canvas* lastCanvas = nullptr;
    bool lastCanvasCasts = false;
    const Camera* camera = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic& graphic = *it->graphic;
        if (!graphic.raycastTarget) continue;
        // Graphics of one canvas come together: ask about its raycaster and
        // camera once.
        if (it->canvas != lastCanvas) {
            lastCanvas = it->canvas;
            lastCanvasCasts = false;
            camera = canvasCamera(graphic.object());
        }
        if (!lastCanvasCasts && !(lastCanvasCasts = underRaycaster(graphic))) {
            lastCanvas = nullptr;  // nested canvases may differ: ask again next time
            continue;
        }
        const Transform& rect = graphic.transform();
        if (!rect.isRect()) continue;
        const auto local = screenPointToLocalPointInRectangle(rect, screenPoint, camera);
        if (!local || !rect.rect().contains(*local)) continue;
        if (!visit(PointerHit{graphic.object().ref(), Ref<Graphic>(graphic), *local})) return;
    }
}

}  // namespace

std::vector<PointerHit> raycastAll(const World& world, Vec2 screenPoint) {
    std::vector<PointerHit> hits;
    forEachHit(world, screenPoint, [&](PointerHit hit) {
        hits.push_back(std::move(hit));
        return true;
    });
    return hits;
}

Ref<SceneObject> raycastTopmost(const World& world, Vec2 screenPoint) {
    Ref<SceneObject> top;
    forEachHit(world, screenPoint, [&](PointerHit hit) {
        top = hit.object;
        return false;
    });
    return top;
}

}  // namespace eng
