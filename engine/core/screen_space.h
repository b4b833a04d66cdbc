#pragma once
// Conversions between screen pixels, world points and rectangle-local points.
// A null camera means a canvas without camera, whose world units are pixels.
#include <optional>

#include "engine/math/vec.h"

namespace eng {

class Camera;
class Transform;

// Where the camera ray through a screen point meets the rectangle's plane, in
// world space; none only if the ray runs parallel to the plane.
std::optional<Vec3> screenPointToWorldPointInRectangle(const Transform& rect, Vec2 screen, const Camera* camera);
// The same hit in the rectangle's local space (measured from its pivot, not
// clamped to the rectangle).
std::optional<Vec2> screenPointToLocalPointInRectangle(const Transform& rect, Vec2 screen, const Camera* camera);
// Whether the screen point falls inside the rectangle (edges included).
bool rectangleContainsScreenPoint(const Transform& rect, Vec2 screen, const Camera* camera);
// Pixel position of a world point.
Vec2 worldToScreenPoint(const Camera* camera, Vec3 world);

}  // namespace eng
