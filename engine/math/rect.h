/*
 * Stores a rectangle as corner and size and derives the far corner when needed. The tests assume a
 * size that is not negative.
 */
#pragma once
// Axis-aligned rectangle: minimum corner and size (y up).
#include <algorithm>

#include "engine/math/vec.h"

namespace eng {

struct Rect {
    Vec2 min;
    Vec2 size;

    // The corners are not sorted: lo must not exceed hi on either axis.
    static constexpr Rect fromMinMax(Vec2 lo, Vec2 hi) { return {lo, hi - lo}; }

    constexpr Vec2 max() const { return min + size; }
    constexpr Vec2 center() const { return min + size * 0.5f; }
    constexpr float width() const { return size.x; }
    constexpr float height() const { return size.y; }
    // Edges count as inside.
    constexpr bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    // Touching counts: x spans 0..2 and 2..3 overlap if the y spans meet too.
    constexpr bool overlaps(const Rect& o) const {
        return min.x <= o.min.x + o.size.x && o.min.x <= min.x + size.x && min.y <= o.min.y + o.size.y &&
               o.min.y <= min.y + size.y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng
