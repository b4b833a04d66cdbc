/*
 * Compares world-space boxes taken fresh from the transforms on each call.
 */
#include "game/framework/rect_utility.h"

#include "engine/core/transform.h"

namespace rv {

bool RectUtility::Contains(const eng::Transform& src, const eng::Transform& dest) {
    const eng::Rect a = src.worldBox();
    const eng::Rect b = dest.worldBox();
    // Strict comparisons make touching count: a right edge at 2 meets a left edge at 2.
    const bool apart = a.max().x < b.min.x || a.max().y < b.min.y || b.max().x < a.min.x || b.max().y < a.min.y;
    return !apart;
}

bool RectUtility::Contains(eng::Vec2 src, const eng::Transform& dest) {
    return dest.worldBox().contains(src);
}

}  // namespace rv
