#pragma once
// 4x4 matrix for affine placement (translation, rotation, scale). Column-major:
// element (row r, column c) is m[c * 4 + r].
#include <array>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace eng {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    static Mat4 rotation(Quat q);
    // translation * rotation * scale
    static Mat4 fromTRS(Vec3 t, Quat r, Vec3 s);

    constexpr float at(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& at(int row, int col) { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Vec3 translationPart() const { return {at(0, 3), at(1, 3), at(2, 3)}; }

    // Inverse of an affine matrix; a singular matrix (zero scale) yields identity.
    Mat4 affineInverse() const;
};

}  // namespace eng
