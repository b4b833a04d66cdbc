#pragma once
// Unit quaternion for rotations. Euler angles are in degrees and apply
// z first, then x, then y (the order a 2D scene needs: z is the in-plane spin).
#include "engine/math/vec.h"

namespace eng {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {}; }
    static Quat fromAxisAngle(Vec3 axis, float degrees);
    static Quat fromEuler(Vec3 degrees);
    static Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3{x, y, z}); }

    // Angles in [0, 360).
    Vec3 toEuler() const;

    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat inverse() const;
    Quat normalized() const;
    Vec3 rotate(Vec3 v) const;

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const { return rotate(v); }
    constexpr bool operator==(const Quat&) const = default;
};

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Angle in degrees between two rotations (0..180).
float angleBetween(Quat a, Quat b);

}  // namespace eng
