#pragma once
// Screen pixels to and from points on rectangles, as the UI needs them for
// hit tests and drags.
#include <optional>

#include "engine/math/vec.h"

namespace eng {

class World;
class Transform;

// The screen point (pixels, origin bottom-left) carried along the camera ray
// onto the rectangle's plane, in the rectangle's local space (from its
// pivot, not clamped to the rectangle). None only if the ray misses the plane.
std::optional<Vec2> screenToRectLocal(const World& world, const Transform& rect, Vec2 screenPoint);

// Where a world point shows on the screen, in pixels.
Vec2 worldToScreen(const World& world, Vec3 worldPoint);

}  // namespace eng
