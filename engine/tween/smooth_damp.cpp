#include "engine/tween/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Worked in double: near the goal the result is a small difference of large
// numbers, which floats would round to a few millionths.
struct D2 {
    double x, y;
    D2 operator+(D2 o) const { return {x + o.x, y + o.y}; }
    D2 operator-(D2 o) const { return {x - o.x, y - o.y}; }
    D2 operator*(double s) const { return {x * s, y * s}; }
    double dot(D2 o) const { return x * o.x + y * o.y; }
    Vec2 toVec2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

D2 wide(Vec2 v) { return {v.x, v.y}; }

}  // namespace

Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float dt, float maxSpeed) {
    if (dt <= 0) return current;
    const double time = std::max(0.0001, static_cast<double>(smoothTime));
    const double omega = 2 / time;
    const double x = omega * dt;
    const double decay = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);  // about e^-x

    const D2 c = wide(current), goal = wide(target);
    D2 change = c - goal;
    const double maxChange = static_cast<double>(maxSpeed) * time;
    const double length = std::sqrt(change.dot(change));
    if (std::isfinite(maxChange) && length > maxChange && length > 0) change = change * (maxChange / length);
    const D2 clampedGoal = c - change;

    const D2 temp = (wide(velocity) + change * omega) * dt;
    D2 v = (wide(velocity) - temp * omega) * decay;
    D2 out = clampedGoal + (change + temp) * decay;

    // Never past the goal.
    if ((goal - c).dot(out - goal) > 0) {
        out = goal;
        v = {0, 0};
    }
    velocity = v.toVec2();
    return out.toVec2();
}

}  // namespace eng
