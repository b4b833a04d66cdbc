/*
 * Evaluates a keyed curve in three steps: wrapped() maps the time into the key range, a binary
 * search finds the two keys around it, and hermite() blends them. The search relies on the
 * constructor having sorted the keys.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// With keys (0, 0) and (2, 10) and flat slopes, time 1 gives s = 0.5 and the value 5; an out slope
// of 4 on the first key raises it to 6. A non-finite slope on either side of the segment holds the
// first value instead, making a step.
float hermite(const CurveKey& k0, const CurveKey& k1, float time) {
    const float h = k1.time - k0.time;
    if (h <= 0 || !std::isfinite(k0.outSlope) || !std::isfinite(k1.inSlope)) return k0.value;
    const float s = (time - k0.time) / h;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * h * k0.outSlope + (s3 - s2) * h * k1.inSlope +
           (3 * s2 - 2 * s3) * k1.value;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, CurveWrap before, CurveWrap after)
    : keys_(std::move(keys)), before_(before), after_(after) {
    // Stable, so keys at the same time keep their given order, which decides the values on either
    // side of the jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float AnimationCurve::wrapped(float time) const {
    const float first = keys_.front().time, last = keys_.back().time;
    const float span = last - first;
    const bool beyond = time > last;
    if (!(time < first || beyond) || span <= 0) return std::clamp(time, first, last);
    switch (beyond ? after_ : before_) {
        case CurveWrap::Clamp: return beyond ? last : first;
        case CurveWrap::Loop: {
            // fmod keeps the sign of its first operand, hence the correction below. With keys from
            // 1 to 3, time 6 and time 0 both map to 2.
            float u = std::fmod(time - first, span);
            if (u < 0) u += span;
            return first + u;
        }
        case CurveWrap::PingPong: {
            // One period is there and back, twice the span. With keys from 1 to 3, time 4.5 gives
            // u = 3.5, which folds to 0.5 and maps to 1.5.
            float u = std::fmod(time - first, 2 * span);
            if (u < 0) u += 2 * span;
            return first + (u > span ? 2 * span - u : u);
        }
    }
    return std::clamp(time, first, last);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_.front().value;
    const float t = wrapped(time);
    // Finds the first key strictly later than t, so the segment has a positive length and, among
    // keys at the same time, the last one applies from that time on.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float value, const CurveKey& key) { return value < key.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    return hermite(*(next - 1), *next, t);
}

}  // namespace eng
