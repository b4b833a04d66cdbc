// Rotations and matrices behind the transforms.
#include <gtest/gtest.h>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"

namespace {

using eng::Mat4;
using eng::Quat;
using eng::Vec3;

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, EulerAnglesRoundTripAndApplyZThenXThenY) {
    for (const Vec3 e : {Vec3{0, 0, 90}, Vec3{30, 40, 50}, Vec3{10, 200, 300}, Vec3{0, 0, 359}}) {
        const Quat q = Quat::fromEuler(e);
        const Quat back = Quat::fromEuler(q.toEuler());
        EXPECT_LT(eng::angleBetween(q, back), 1e-2f) << e.x << "," << e.y << "," << e.z;
    }
    expectNear(Quat::fromEuler(0, 0, 270).toEuler(), {0, 0, 270});
    expectNear(Quat::fromEuler(0, 0, -90).toEuler(), {0, 0, 270});  // angles come back in [0, 360)
    // z spins first: (1,0,0) -> (0,1,0), then x = 90 tips it to (0,0,1).
    expectNear(Quat::fromEuler(90, 0, 90).rotate({1, 0, 0}), {0, 0, 1});
}

TEST(Mat4, TrsAndItsInverseCancel) {
    const Mat4 m = Mat4::fromTRS({10, -5, 2}, Quat::fromEuler(0, 0, 30), {2, 3, 1});
    const Vec3 p{1, 2, 3};
    expectNear(m.affineInverse().transformPoint(m.transformPoint(p)), p);
    expectNear(Mat4::fromTRS({10, 0, 0}, Quat::fromEuler(0, 0, 90), {2, 2, 2}).transformPoint({1, 0, 0}), {10, 2, 0});
    // A zero scale has no inverse; identity comes back rather than infinities.
    const Mat4 flat = Mat4::scaling({0, 1, 1}).affineInverse();
    expectNear(flat.transformPoint(p), p);
}

}  // namespace
