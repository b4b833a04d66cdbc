/*
 * Intersects rays with turned boxes. rayCastBox() moves the ray into the box's frame, clips it
 * against the two pairs of faces and turns the normal back; rayCastClosest() runs that over the
 * shapes in the mask and keeps the nearest hit.
 */
#include "engine/physics/ray_cast_2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vec2 rotated(Vec2 v, float cosA, float sinA) { return {v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA}; }

bool isLayerInMask(int layer, std::uint32_t mask) {
    // The range is checked before the shift, since shifting by a negative count or by 32 is
    // undefined.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace

// For half sizes of 1 at the origin, a ray from (-3, 0.5) along +x enters at 2 and leaves at 4; y
// is parallel and within bounds. The hit is at (-1, 0.5) with normal (-1, 0).
std::optional<BoxHit2D> rayCastBox(Vec2 origin, Vec2 direction, const OrientedBox2D& box, float maxDistance) {
    float length = direction.length();
    if (!(length > 0) || !(maxDistance >= 0)) return std::nullopt;
    Vec2 unit = direction / length;

    // Work in the box's own frame, where it is axis-aligned about the origin.
    float c = std::cos(box.rotation * kDegToRad);
    float s = std::sin(box.rotation * kDegToRad);
    // Negating the sine turns by the opposite angle, from world into box frame.
    Vec2 o = rotated(origin - box.center, c, -s);
    Vec2 d = rotated(unit, c, -s);
    const float half[2] = {std::abs(box.halfSize.x), std::abs(box.halfSize.y)};
    const float from[2] = {o.x, o.y};
    const float dir[2] = {d.x, d.y};

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vec2 enterNormal{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // otherwise this axis sets no limit.
        if (std::abs(dir[axis]) < 1e-12f) {
            if (from[axis] < -half[axis] || from[axis] > half[axis]) return std::nullopt;
            continue;
        }
        float t0 = (-half[axis] - from[axis]) / dir[axis];
        float t1 = (half[axis] - from[axis]) / dir[axis];
        float sign = -1;
        // A swap means the ray runs towards the negative side and meets the high face first, so
        // the normal points to +.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterNormal = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
        }
        leave = std::min(leave, t1);
        // The ray leaves one pair of faces before entering the other, so it passes beside the box.
        if (enter > leave) return std::nullopt;
    }
    // The whole box lies behind the origin.
    if (leave < 0) return std::nullopt;
    if (enter <= 0) return BoxHit2D{0, origin, -unit};  // started inside
    if (enter > maxDistance) return std::nullopt;
    return BoxHit2D{enter, origin + unit * enter, rotated(enterNormal, c, s)};
}

std::optional<ShapeHit2D> rayCastClosest(std::span<const RayShape2D> shapes, Vec2 origin, Vec2 direction,
                                         float maxDistance, std::uint32_t layerMask) {
    std::optional<ShapeHit2D> best;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (!isLayerInMask(shapes[i].layer, layerMask)) continue;
        auto hit = rayCastBox(origin, direction, shapes[i].box, maxDistance);
        // The index counts masked-out shapes too, so it fits the caller's own array.
        if (hit && (!best || hit->distance < best->hit.distance)) best = ShapeHit2D{*hit, i};
    }
    return best;
}

}  // namespace eng
