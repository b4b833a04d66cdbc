#pragma once
// Rectangle tests in world space. A rectangle transform's world box is the
// smallest axis-aligned box around its four world corners.
#include "engine/math/vec.h"

namespace eng {
class Transform;
}

namespace rv {

class RectUtility {
public:
    // True when the world boxes overlap or touch.
    static bool Contains(const eng::Transform& src, const eng::Transform& dest);
    // True when the point lies inside dest's world box, edges included.
    static bool Contains(eng::Vec2 src, const eng::Transform& dest);
};

}  // namespace rv
