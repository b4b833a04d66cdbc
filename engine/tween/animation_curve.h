#pragma once
// An authored curve: keys with in and out slopes, cubic Hermite between them,
// and a choice per side of what happens outside the keys (hold the end value,
// repeat, or go back and forth). Without keys it reads 0; with one key, that
// key's value.
#include <vector>

namespace eng {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;
};

enum class CurveWrap { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys, CurveWrap before = CurveWrap::Clamp,
                            CurveWrap after = CurveWrap::Clamp);

    float evaluate(float time) const;

    const std::vector<CurveKey>& keys() const { return keys_; }
    CurveWrap wrapBefore() const { return before_; }
    CurveWrap wrapAfter() const { return after_; }
    void setWrap(CurveWrap before, CurveWrap after) {
        before_ = before;
        after_ = after;
    }

private:
    float wrapped(float time) const;

    std::vector<CurveKey> keys_;
    CurveWrap before_ = CurveWrap::Clamp;
    CurveWrap after_ = CurveWrap::Clamp;
};

}  // namespace eng
