#pragma once
// Screen pixels to and from points on user-interface rectangles, through the
// camera of the canvas the rectangle lies on (a canvas without camera has
// pixel world units).
#include <optional>

#include "engine/math/vec.h"

namespace eng {

class Camera;
class SceneObject;
class Transform;

// The camera showing the root canvas above `object`, or null.
const Camera* canvasCamera(const SceneObject& object);

// The screen point (pixels, origin bottom-left) carried along the camera ray
// onto the rectangle's plane, in the rectangle's local space (from its
// pivot, not clamped to the rectangle). None only if the ray misses the plane.
std::optional<Vec2> screenToRectLocal(const Transform& rect, Vec2 screenPoint);

// Where a world point on the canvas of `onCanvas` shows on the screen.
Vec2 canvasWorldToScreen(const SceneObject& onCanvas, Vec3 worldPoint);

}  // namespace eng
