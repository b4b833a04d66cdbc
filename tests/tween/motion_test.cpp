/*
 * Tests the tweens that move a position along a shape: shakes, jumps and paths. Each test makes a
 * manager, lets it write into a plain Target through accessors, steps time by hand and compares
 * positions. The path tests share a fixture whose road tween is built paused and runs in the
 * fixed-step phase, so it moves only through physicsSteps or a direct goTo. Expected positions
 * follow from constant speed along the path or from the arc laid over a straight line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::TweenManager;
using eng::Vec3;
using rvtest::expectNear;
using rvtest::runFrames;
using rvtest::Target;

constexpr float kDt = 0.01f;

// Records 60 frames of 0.01 s, 0.6 s in all, so a 0.5 s shake ends inside the trace and the last
// entries show where it settled.
std::vector<Vec3> recordShake(TweenManager& tweens, Target& t) {
    std::vector<Vec3> trace;
    for (int i = 0; i < 60; ++i) {
        tweens.advanceFrame(kDt);
        trace.push_back(t.position);
    }
    return trace;
}

TEST(Shake, StaysWithinStrengthEndsWhereItBeganAndReplaysOnRestart) {
    TweenManager tweens;
    Target t;
    t.position = {100, 50, 0};
    // Kept after completion, because the restart below needs a live tween behind the handle.
    auto h = tweens.shake(rvtest::positionOf(t), 0.5f, {7, 7, 0}).setAutoKill(false);
    const auto first = recordShake(tweens, t);
    float largest = 0;
    for (const Vec3& p : first) largest = std::max(largest, (p - Vec3{100, 50, 0}).length());
    // The strength limits the length of the offset, not each axis alone: 7 on both axes at once
    // would give about 9.9. The lower bound proves that the target moved at all.
    EXPECT_LE(largest, 7.001f);
    EXPECT_GT(largest, 2.f);
    EXPECT_EQ(t.position, (Vec3{100, 50, 0}));

    h.restart();
    // The random pattern belongs to the tween and survives the restart, so both traces must agree
    // frame by frame.
    const auto second = recordShake(tweens, t);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) expectNear(second[i], first[i], 1e-4f);
}

TEST(Shake, SameSeedSamePatternAndSnappingKeepsWholeUnits) {
    // Equal seeds give equal patterns only while both managers are used in the same order. The
    // snapped shake is therefore created last, which leaves tb's shake the first on b, as ta's is
    // on a.
    TweenManager a(7), b(7);
    Target ta, tb, snappedTarget;
    eng::ShakeSettings snapped;
    snapped.snapping = true;
    a.shake(rvtest::positionOf(ta), 0.5f, {7, 7, 0});
    b.shake(rvtest::positionOf(tb), 0.5f, {7, 7, 0});
    b.shake(rvtest::positionOf(snappedTarget), 0.5f, {7, 7, 0}, snapped);
    for (int i = 0; i < 60; ++i) {
        a.advanceFrame(kDt);
        b.advanceFrame(kDt);
        EXPECT_EQ(ta.position, tb.position);
        EXPECT_EQ(snappedTarget.position.x, std::round(snappedTarget.position.x));
    }
}

// Rotation shake about the viewing axis alone, as for a locked level: with no
// randomness it swings from side to side, each swing smaller than the last.
TEST(Shake, SingleAxisShakeSwingsAtFullStrengthAndFadesOut) {
    TweenManager tweens;
    Target t;
    eng::ShakeSettings settings;
    settings.randomness = 0;
    tweens.shake(rvtest::positionOf(t), 1.f, {0, 0, 50}, settings).setEase(Ease::Linear);
    std::vector<float> peaks;  // one per waypoint, each 0.1 s
    for (int i = 1; i <= 100; ++i) {
        tweens.advanceFrame(kDt);
        EXPECT_EQ(t.position.x, 0);
        if (i % 10 == 0) peaks.push_back(t.position.z);
    }
    ASSERT_EQ(peaks.size(), 10u);
    EXPECT_NEAR(std::abs(peaks[0]), 50, 1e-3f);
    // The first peak has no predecessor and the last is exactly 0, which would fail the sign test,
    // so the loop compares peaks 1 to 8. A negative product means that two neighbours lie on
    // opposite sides.
    for (std::size_t i = 1; i + 1 < peaks.size(); ++i) {
        EXPECT_LT(peaks[i] * peaks[i - 1], 0) << "alternates sides at waypoint " << i;
        EXPECT_LT(std::abs(peaks[i]), std::abs(peaks[i - 1]));
    }
    EXPECT_EQ(peaks.back(), 0);
}

TEST(Jump, HopToOwnPositionRisesByPowerAndLands) {
    TweenManager tweens;
    Target t;
    t.position = {10, 20, 0};
    int completed = 0;
    // Start and target are equal, so the whole movement comes from the arc. Its top is at 0.15 s,
    // half of the single 0.3 s hop, where y is 20 + 5 = 25.
    auto h = tweens.jump(rvtest::positionOf(t), {10, 20, 0}, 5.f, 1, 0.3f).onComplete([&] { ++completed; });
    runFrames(tweens, 0.15f, 0.05f);
    expectNear(t.position, {10, 25, 0});
    runFrames(tweens, 0.15f, 0.05f);
    expectNear(t.position, {10, 20, 0});
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(h.isNone());
}

TEST(Jump, MovesAcrossLinearlyWithOneArcPerJumpAndTakesJoinedTweens) {
    TweenManager tweens;
    Target t, scale;
    scale.value = 1.2f;
    auto h = tweens.jump(rvtest::positionOf(t), {100, -40, 0}, 30.f, 2, 1.f);
    // The joined tween starts together with the jump and shrinks the scale from 1.2 to 1 in 0.35
    // s.
    h.join(tweens.tween(rvtest::valueOf(scale), 1.f, 0.35f));
    runFrames(tweens, 0.25f, 0.05f);  // top of the first hop
    // Two hops in 1 s take 0.5 s each. At 0.25 s the straight line has reached (25, -10), and the
    // arc adds its full 30 on top.
    expectNear(t.position, {25, -10 + 30, 0});
    // No ease was set on the joined tween, so the default OutQuad applies: 0.25 / 0.35 eases to
    // about 0.918, leaving 0.082 of the 0.2 still to go, about 1.016.
    EXPECT_NEAR(scale.value, 1.f + 0.2f * (1 - eng::evaluateEase(Ease::OutQuad, 0.25f / 0.35f)), 1e-3f);
    runFrames(tweens, 0.25f, 0.05f);  // between the hops
    expectNear(t.position, {50, -20, 0});
    runFrames(tweens, 0.5f, 0.05f);
    expectNear(t.position, {100, -40, 0}, 1e-4f);
    EXPECT_FLOAT_EQ(scale.value, 1.f);
}

class PathTween : public testing::Test {
protected:
    // An L-shaped road: 60 units right, then 40 up; 10 s end to end.
    void SetUp() override {
        // The car starts off the road, so the expected positions show that the path's own points
        // decide where it goes. The road is 100 units long and takes 10 s, hence 10 units per
        // second.
        car.position = {-5, -5, 0};
        road = tweens.path(rvtest::positionOf(car), eng::TweenPath({{0, 0, 0}, {60, 0, 0}, {60, 40, 0}}), 10.f)
                   .setEase(Ease::Linear)
                   .setAutoKill(false)
                   .setUpdatePhase(eng::UpdatePhase::FixedStep);
        road.pause();
    }

    // Plays one frame with several physics steps of 0.02 s. beginFrame comes first, then the fixed
    // steps, then the frame phase with the same total time, which must not move the road tween a
    // second time.
    void physicsSteps(int count) {
        tweens.beginFrame();
        for (int i = 0; i < count; ++i) tweens.update(eng::UpdatePhase::FixedStep, 0.02f);
        tweens.update(eng::UpdatePhase::Frame, 0.02f * static_cast<float>(count));
    }

    TweenManager tweens;
    Target car;
    eng::TweenHandle road;
};

TEST_F(PathTween, GoToJumpsThereAndStaysPausedAtConstantSpeed) {
    road.goTo(3.f);
    EXPECT_NEAR(road.elapsedPercentage(), 0.3f, 1e-5f);
    expectNear(car.position, {30, 0, 0});
    physicsSteps(50);
    expectNear(car.position, {30, 0, 0});
    // 8 s is 80 units: the first leg uses 60 and the remaining 20 go up the second.
    road.goTo(8.f);
    expectNear(car.position, {60, 20, 0});
    EXPECT_FALSE(road.isPlaying());
}

TEST_F(PathTween, BackwardsAtTheStartDoesNothingForwardToTheEndThenBack) {
    physicsSteps(5);
    // At time 0 there is nothing to play back, so the tween pauses again without going below zero.
    road.playBackwards();
    physicsSteps(5);
    EXPECT_FALSE(road.isPlaying());
    EXPECT_EQ(road.elapsed(), 0);

    road.playForward();
    physicsSteps(100);  // 2 s of physics steps
    EXPECT_NEAR(road.elapsed(), 2.f, 1e-3f);
    expectNear(car.position, {20, 0, 0});
    // 9 s of steps for the 8 s that remain: the surplus is dropped and the car stays on the last
    // point.
    physicsSteps(450);
    EXPECT_TRUE(road.isComplete());
    EXPECT_TRUE(road.isActive());
    expectNear(car.position, {60, 40, 0});

    road.playBackwards();
    // 5 s back from the end at 10 s leaves 5 s, which is 50 units along the first leg.
    physicsSteps(250);
    EXPECT_NEAR(road.elapsedPercentage() * road.duration(), 5.f, 1e-3f);
    expectNear(car.position, {50, 0, 0});
    road.pause();
    physicsSteps(10);
    expectNear(car.position, {50, 0, 0});
}

TEST(Path, SmoothPathPassesThroughEveryWaypoint) {
    const eng::TweenPath path({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, eng::PathShape::Smooth);
    expectNear(path.pointAt(0), {0, 0, 0});
    // The waypoints are symmetrical, so the middle one lies half-way along the curve. The
    // tolerance is wider here than at the ends.
    expectNear(path.pointAt(0.5f), {10, 10, 0}, 0.05f);
    expectNear(path.pointAt(1), {20, 0, 0});
    // A curve through the three points cannot be shorter than its two straight chords of about
    // 14.14 each.
    EXPECT_GT(path.length(), 2 * std::sqrt(200.f) - 1e-3f);
    // An empty path yields the origin and a path of one point yields that point, whatever the
    // time.
    expectNear(eng::TweenPath().pointAt(0.5f), {0, 0, 0});
    expectNear(eng::TweenPath({{3, 4, 0}}).pointAt(0.5f), {3, 4, 0});
}

}  // namespace
