/*
 * Converts between screen pixels and canvas positions, using the camera of the outermost canvas
 * above the object.
 */
#include "engine/ui/screen_point.h"

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"

namespace eng {

const Camera* canvasCamera(const SceneObject& object) {
    const Canvas* root = nullptr;
    // Each canvas found replaces the one before, so a nested canvas's own camera is ignored. The
    // result is null without a canvas or when the root has no camera.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const auto* c = o->component<Canvas>()) root = c;
    return root ? root->camera.get() : nullptr;
}

std::optional<Vec2> screenToRectLocal(const Transform& rect, Vec2 screenPoint) {
    return screenPointToLocalPointInRectangle(rect, screenPoint, canvasCamera(rect.object()));
}

Vec2 canvasWorldToScreen(const SceneObject& onCanvas, Vec3 worldPoint) {
    return worldToScreenPoint(canvasCamera(onCanvas), worldPoint);
}

}  // namespace eng
