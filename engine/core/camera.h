#pragma once
// Orthographic camera. It looks along its forward axis (+z with no rotation)
// and shows orthographicSize world units above and below its centre; the
// width follows the screen's aspect ratio. Screen points are pixels with the
// origin at the bottom-left.
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace eng {

class Camera : public Component {
public:
    static constexpr std::string_view typeName = "Camera";
    static void describe(FieldList& f) {
        f.add("orthographicSize", &Camera::orthographicSize, 5.0f);
        f.add("isMain", &Camera::isMain, true);
    }

    float orthographicSize = 5.0f;
    bool isMain = true;

    // The first enabled main camera on an active object, or null.
    static Camera* main(World& world);

    float aspect() const;
    Vec3 forward() const;
    // World point under a screen point, `depth` units in front of the camera.
    Vec3 screenToWorldPoint(Vec2 screen, float depth = 0) const;
    // Screen point of a world point; z is its depth in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // World box the camera sees (x, y; unrotated camera).
    Rect viewBox() const;
};

}  // namespace eng
