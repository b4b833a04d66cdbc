/*
 * Compares animation curves and smooth damping with values known in advance. Curve cases sit in a
 * table that feeds one parameterised test, covering interpolation, wrapping and odd key lists. The
 * damping tests call smoothDamp() step by step, and the velocity passed by reference carries its
 * state from one call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/animation_curve.h"
#include "engine/tween/smooth_damp.h"

namespace {

using eng::AnimationCurve;
using eng::CurveWrap;

struct CurvePoint {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};
void PrintTo(const CurvePoint& c, std::ostream* os) { *os << c.name; }

// A key is time, value, incoming slope, outgoing slope. With flat slopes the curve is 3t² - 2t³,
// so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
const AnimationCurve kRamp({{0, 0, 0, 0}, {1, 1, 0, 0}});
// Both values are 0, so only the outgoing slope shapes it: 4t(1 - t)², which is 0.5625 at t =
// 0.25.
const AnimationCurve kBump({{0, 0, 0, 4}, {1, 0, 0, 0}});

class CurveValues : public testing::TestWithParam<CurvePoint> {};

TEST_P(CurveValues, Evaluate) {
    const CurvePoint& p = GetParam();
    EXPECT_NEAR(p.curve.evaluate(p.time), p.expected, 1e-5f);
}

// The wrapped cases reduce to times inside the ramp: looping turns 1.25, 1000.25 and -0.75 into
// 0.25, while ping-pong mirrors 1.25 to 0.75, giving 0.84375.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveValues,
    testing::Values(
        CurvePoint{"flat_slopes_mid", kRamp, 0.5f, 0.5f}, CurvePoint{"flat_slopes_quarter", kRamp, 0.25f, 0.15625f},
        CurvePoint{"out_slope_mid", kBump, 0.5f, 0.5f}, CurvePoint{"out_slope_quarter", kBump, 0.25f, 0.5625f},
        CurvePoint{"clamp_before", kRamp, -1, 0}, CurvePoint{"clamp_after", kRamp, 3, 1},
        CurvePoint{"loop_after", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}, CurveWrap::Loop, CurveWrap::Loop), 1.25f,
                   0.15625f},
        CurvePoint{"loop_far_past_the_end",
                   AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}, CurveWrap::Clamp, CurveWrap::Loop), 1000.25f,
                   0.15625f},
        CurvePoint{"loop_before", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}, CurveWrap::Loop, CurveWrap::Clamp),
                   -0.75f, 0.15625f},
        CurvePoint{"ping_pong_after",
                   AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}, CurveWrap::Clamp, CurveWrap::PingPong), 1.25f,
                   0.84375f},
        CurvePoint{"infinite_slope_holds",
                   AnimationCurve({{0, 2, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}), 0.7f, 2},
        CurvePoint{"unsorted_keys_are_sorted", AnimationCurve({{1, 1, 0, 0}, {0, 0, 0, 0}}), 0.25f, 0.15625f},
        CurvePoint{"no_keys", AnimationCurve(), 0.4f, 0}, CurvePoint{"one_key", AnimationCurve({{3, 7, 1, 1}}), -9, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothDamp, FollowsTheCriticallyDampedApproximation) {
    eng::Vec2 c{}, v{};
    const eng::Vec2 goal{10, 0};
    std::vector<eng::Vec2> at;
    // Position and velocity both feed the next step, so an error in either one builds up over the
    // 50 steps.
    for (int i = 0; i < 50; ++i) at.push_back(c = eng::smoothDamp(c, goal, v, 1, 0.02f));
    EXPECT_NEAR(at[0].x, 0.0075236f, 1e-6f);
    EXPECT_NEAR(at[2].x, 0.065697f, 1e-5f);
    EXPECT_NEAR(at[49].x, 5.9345f, 1e-3f);
    EXPECT_NEAR(v.x, 5.4206f, 1e-3f);
    EXPECT_EQ(at[49].y, 0);
}

TEST(SmoothDamp, SpeedClampGuardAndZeroStep) {
    eng::Vec2 v{};
    // Speed 5 over a smoothing time of 1 limits the distance to 5, half the 10 used above, so the
    // first step is half of 0.0075236.
    EXPECT_NEAR(eng::smoothDamp({0, 0}, {100, 0}, v, 1, 0.02f, 5).x, 0.0037618f, 1e-6f);

    eng::Vec2 fast{500, 0};
    // At speed 500 a step would pass the target 0.001 away, so the result snaps to it and the
    // velocity is zeroed.
    const eng::Vec2 landed = eng::smoothDamp({9.999f, 0}, {10, 0}, fast, 1, 0.02f);
    EXPECT_EQ(landed, (eng::Vec2{10, 0})) << "never overshoots the target";
    EXPECT_EQ(fast, (eng::Vec2{0, 0}));

    eng::Vec2 kept{3, 4};
    EXPECT_EQ(eng::smoothDamp({1, 2}, {10, 0}, kept, 1, 0), (eng::Vec2{1, 2}));
    EXPECT_EQ(kept, (eng::Vec2{3, 4}));
}

}  // namespace
