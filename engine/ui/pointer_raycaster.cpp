#include "engine/ui/pointer_raycaster.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/canvas.h"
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

std::vector<PointerHit> raycastAll(const World& world, Vec2 screenPoint) {
    std::vector<PointerHit> hits;
    const std::vector<DrawItem> order = collectDrawOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic& graphic = *it->graphic;
        if (!graphic.raycastTarget || !underRaycaster(graphic)) continue;
        const Transform& rect = graphic.transform();
        if (!rect.isRect()) continue;
        const auto local = screenToRectLocal(rect, screenPoint);
        if (!local || !rect.rect().contains(*local)) continue;
        hits.push_back({graphic.object().ref(), Ref<Graphic>(graphic), *local});
    }
    return hits;
}

Ref<SceneObject> raycastTopmost(const World& world, Vec2 screenPoint) {
    auto hits = raycastAll(world, screenPoint);
    return hits.empty() ? Ref<SceneObject>() : hits.front().object;
}

}  // namespace eng
