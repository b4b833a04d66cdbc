/*
 * Builds and applies affine transforms that act on column vectors, so in a product the right-hand
 * matrix works first. The factories start from the identity and overwrite only the cells they
 * need, which leaves the bottom row at 0, 0, 0, 1; the point, vector and inverse code relies on
 * that row and never reads it.
 */
#include "engine/math/mat4.h"

#include <cmath>

namespace eng {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// The formula holds only for unit quaternions, hence the normalizing; a zero quaternion gives the
// identity.
Mat4 Mat4::rotation(Quat q) {
    q = q.normalized();
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (q.y * q.y + q.z * q.z);
    r.at(0, 1) = 2 * (q.x * q.y - q.w * q.z);
    r.at(0, 2) = 2 * (q.x * q.z + q.w * q.y);
    r.at(1, 0) = 2 * (q.x * q.y + q.w * q.z);
    r.at(1, 1) = 1 - 2 * (q.x * q.x + q.z * q.z);
    r.at(1, 2) = 2 * (q.y * q.z - q.w * q.x);
    r.at(2, 0) = 2 * (q.x * q.z - q.w * q.y);
    r.at(2, 1) = 2 * (q.y * q.z + q.w * q.x);
    r.at(2, 2) = 1 - 2 * (q.x * q.x + q.y * q.y);
    return r;
}

// Scaling the rotation's columns equals rotation * scaling without a full product. With scale 2,
// 90 degrees about z and translation (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0),
// then (5, 2, 0).
Mat4 Mat4::fromTRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as directions and offsets have no position.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::affineInverse() const {
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant scales with the cube of a uniform scale, so 0.00005 gives about 1.25e-13 and
    // counts as singular.
    if (std::abs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Mat4 r;
    r.at(0, 0) = (e * i - f * h) * inv;
    r.at(0, 1) = (c * h - b * i) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = (f * g - d * i) * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = (c * d - a * f) * inv;
    r.at(2, 0) = (d * h - e * g) * inv;
    r.at(2, 1) = (b * g - a * h) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    // Undoing p' = A * p + t gives p = inverse(A) * p' - inverse(A) * t, so the new translation
    // needs the finished 3x3 part.
    const Vec3 t = r.transformVector(translationPart());
    r.at(0, 3) = -t.x;
    r.at(1, 3) = -t.y;
    r.at(2, 3) = -t.z;
    return r;
}

}  // namespace eng
