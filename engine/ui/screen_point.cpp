#include "engine/ui/screen_point.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {
namespace {

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// Without a camera in the world, one world unit is one screen pixel and the
// view looks along +z from the bottom-left corner.
Ray screenRay(const World&, Vec2 screenPoint) { return {Vec3(screenPoint, -1000.0f), Vec3(0, 0, 1)}; }

}  // namespace

std::optional<Vec2> screenToRectLocal(const World& world, const Transform& rect, Vec2 screenPoint) {
    const Ray ray = screenRay(world, screenPoint);
    const Mat4 toLocal = rect.worldToLocal();
    const Vec3 origin = toLocal.transformPoint(ray.origin);
    const Vec3 direction = toLocal.transformVector(ray.direction);
    if (std::fabs(direction.z) < 1e-6f) return std::nullopt;
    const float along = -origin.z / direction.z;
    const Vec3 hit = origin + direction * along;
    return hit.xy();
}

Vec2 worldToScreen(const World&, Vec3 worldPoint) { return worldPoint.xy(); }

}  // namespace eng
