#include "game/framework/math_utility.h"

#include <algorithm>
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

MathUtility::DabSpan MathUtility::DabRowSpan(const std::vector<float>& offsets, float dy, float r) {
    const int count = static_cast<int>(offsets.size());
    if (count == 0) return {};
    const auto inside = [&](int i) { return offsets[i] * offsets[i] + dy * dy <= r * r; };
    // Start from the circle's own reach, then settle on the samples the
    // inside test accepts (rounding can put the edge a sample either way).
    const float reach = std::sqrt(std::max(0.0f, r * r - dy * dy));
    int first = std::clamp(static_cast<int>(std::ceil(r - reach)), 0, count - 1);
    while (first > 0 && inside(first - 1)) --first;
    while (first < count && !inside(first)) ++first;
    if (first == count) return {};
    int last = std::clamp(static_cast<int>(std::floor(r + reach)), first, count - 1);
    while (last + 1 < count && inside(last + 1)) ++last;
    while (last > first && !inside(last)) --last;
    return {true, first, last};
}

}  // namespace rv
