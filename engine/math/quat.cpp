/*
 * Converts rotations between axis and angle, Euler degrees and quaternions, and applies them to
 * vectors. Degrees are used at the interface and radians only around the trigonometric calls.
 * Degenerate input, a zero axis or a zero quaternion, becomes the identity instead of a division
 * by zero.
 */
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to exactly
// 360, which the last test turns into 0.
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Quat Quat::fromAxisAngle(Vec3 axis, float degrees) {
    const float len = axis.length();
    if (len <= 0) return {};
    const Vec3 n = axis / len;
    // A quaternion holds half the angle: 90 degrees about z gives z = w = 0.7071.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 d) {
    return fromAxisAngle({0, 1, 0}, d.y) * fromAxisAngle({1, 0, 0}, d.x) * fromAxisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::toEuler() const {
    const Quat q = normalized();
    // Rotation matrix elements needed for the y * x * z decomposition.
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float m20 = 2 * (q.x * q.z - q.w * q.y);
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    const float ex = std::asin(sx);
    float ey, ez;
    if (std::abs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // gimbal lock: fold the z spin into y
        // Near x = 90 only y - z is determined, near x = 270 only y + z; Euler (90, 30, 10) comes
        // back as (90, 20, 0).
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat Quat::normalized() const {
    const float len = std::sqrt(dot(*this, *this));
    if (len <= 0) return {};
    return {x / len, y / len, z / len, w / len};
}

// Dividing by the squared length makes this right for non-unit quaternions too, unlike conjugate.
Quat Quat::inverse() const {
    const float n = dot(*this, *this);
    if (n <= 0) return {};
    return {-x / n, -y / n, -z / n, w / n};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v), u = vector part
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap keeps
    // acos in its domain.
    const float d = std::min(std::abs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace eng
