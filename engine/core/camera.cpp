/*
 * Finds the world's main camera and converts between screen pixels and world points by way of the
 * camera's own space. There the view reaches orthographicSize up and down from the centre, and
 * that times the aspect ratio to each side.
 */
#include "engine/core/camera.h"

#include "engine/core/world.h"

namespace eng {

namespace {
bool isMainCamera(const Component& c) {
    const auto* cam = dynamic_cast<const Camera*>(&c);
    return cam && cam->isMain && cam->isActiveAndEnabled();
}
}  // namespace

// The cast holds because the predicate accepts nothing but a Camera.
Camera* Camera::main(World& world) { return static_cast<Camera*>(world.firstComponent(&isMainCamera, false)); }

float Camera::aspect() const {
    const ScreenSize s = world().screenSize();
    return static_cast<float>(s.width) / static_cast<float>(s.height);
}

Vec3 Camera::forward() const { return transform().rotation().rotate({0, 0, 1}); }

Vec3 Camera::screenToWorldPoint(Vec2 screen, float depth) const {
    const ScreenSize s = world().screenSize();
    // Pixels 0 to width map to -1 to 1, then to world units. At 1920 × 1080 and size 5, x = 1440
    // gives 0.5, about 4.44 units right of centre.
    const float ox = (2 * screen.x / static_cast<float>(s.width) - 1) * orthographicSize * aspect();
    const float oy = (2 * screen.y / static_cast<float>(s.height) - 1) * orthographicSize;
    return transform().position() + transform().rotation().rotate({ox, oy, depth});
}

Vec3 Camera::worldToScreenPoint(Vec3 worldPoint) const {
    const ScreenSize s = world().screenSize();
    const Vec3 local = transform().rotation().inverse().rotate(worldPoint - transform().position());
    const float sx = (local.x / (orthographicSize * aspect()) + 1) * 0.5f * static_cast<float>(s.width);
    const float sy = (local.y / orthographicSize + 1) * 0.5f * static_cast<float>(s.height);
    return {sx, sy, local.z};
}

Rect Camera::viewBox() const {
    const Vec2 half{orthographicSize * aspect(), orthographicSize};
    const Vec2 c = transform().position().xy();
    return Rect::fromMinMax(c - half, c + half);
}

}  // namespace eng
