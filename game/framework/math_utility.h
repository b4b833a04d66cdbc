#pragma once
// Small numeric helpers whose exact rules the game depends on.
#include <vector>

#include "engine/math/vec.h"

namespace rv {

class MathUtility {
public:
    // Distance from `c` to the segment from `a` to `b`.
    static float DistanceLine(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c);

    // The samples of a round dab of radius `r` that lie inside it on the row
    // `dy` from its centre, as first and last index into `offsets` (the
    // samples' dx from the centre, one unit apart from −r); `found` is false
    // when the row misses every sample. Painting and scratching use the same
    // disc so a stroke covers exactly what the brush shows.
    struct DabSpan {
        bool found = false;
        int first = 0, last = 0;
    };
    static DabSpan DabRowSpan(const std::vector<float>& offsets, float dy, float r);

    // `a` when a < b, otherwise a − ⌊a/b⌋·b.
    static float fmod(float a, float b);

    // Max keeps the first of two equal values, Min the second; the longer
    // forms fold from the right.
    static constexpr float Max(float a, float b) { return a >= b ? a : b; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    template <class... Rest>
    static constexpr float Max(float a, float b, Rest... rest) requires(sizeof...(Rest) <= 6) {
        return Max(a, Max(b, static_cast<float>(rest)...));
    }
    template <class... Rest>
    static constexpr float Min(float a, float b, Rest... rest) requires(sizeof...(Rest) <= 6) {
        return Min(a, Min(b, static_cast<float>(rest)...));
    }
};

}  // namespace rv
