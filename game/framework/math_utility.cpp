#include "game/framework/math_utility.h"

#include <cmath>

namespace rv {

float MathUtility::DistanceLine(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c) {
    const eng::Vec3 v = b - a;
    const float d1 = eng::dot(v, c - a);
    if (d1 < 0) return (a - c).length();
    const float d2 = eng::dot(v, v);
    // A segment of zero length is the point `a` (and would divide by zero).
    if (d2 <= 0) return (a - c).length();
    if (d1 > d2) return (b - c).length();
    return (c - (a + v * (d1 / d2))).length();
}

float MathUtility::fmod(float a, float b) {
    if (a < b) return a;
    return a - std::floor(a / b) * b;
}

}  // namespace rv
