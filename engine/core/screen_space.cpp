/*
 * Casts a line from a screen point onto a rectangle's plane, then converts the hit to local
 * coordinates for the containment test. Without a camera, screen x and y serve as world x and y,
 * and the line runs along +z.
 */
#include "engine/core/screen_space.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/transform.h"

namespace eng {

std::optional<Vec3> screenPointToWorldPointInRectangle(const Transform& rect, Vec2 screen, const Camera* camera) {
    const Vec3 origin = camera ? camera->screenToWorldPoint(screen) : Vec3{screen.x, screen.y, 0};
    const Vec3 direction = camera ? camera->forward() : Vec3{0, 0, 1};
    const Vec3 normal = rect.rotation().rotate({0, 0, 1});
    const float along = dot(direction, normal);
    // A line parallel to the plane has no single hit, and dividing by along would blow up.
    if (std::abs(along) < 1e-6f) return std::nullopt;
    // May be negative, so planes behind the origin count too: from z 0 along +z, a facing plane at
    // z -5 gives -5.
    const float distance = dot(rect.position() - origin, normal) / along;
    return origin + direction * distance;
}

std::optional<Vec2> screenPointToLocalPointInRectangle(const Transform& rect, Vec2 screen, const Camera* camera) {
    const auto hit = screenPointToWorldPointInRectangle(rect, screen, camera);
    if (!hit) return std::nullopt;
    return rect.inverseTransformPoint(*hit).xy();
}

bool rectangleContainsScreenPoint(const Transform& rect, Vec2 screen, const Camera* camera) {
    const auto local = screenPointToLocalPointInRectangle(rect, screen, camera);
    // A point with no hit counts as outside.
    return local && rect.rect().contains(*local);
}

Vec2 worldToScreenPoint(const Camera* camera, Vec3 world) {
    return camera ? camera->worldToScreenPoint(world).xy() : world.xy();
}

}  // namespace eng
