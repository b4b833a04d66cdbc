#pragma once
// A box that 2D ray casts can hit, placed by its object's transform.
#include <string_view>

#include "engine/core/component.h"
#include "engine/physics/ray_cast_2d.h"

namespace eng {

class BoxCollider2D : public Component {
public:
    static constexpr std::string_view typeName = "BoxCollider2D";
    static void describe(FieldList& fields);

    Vec2 size{1, 1};   // in the object's local units
    Vec2 offset{0, 0}; // of the box centre from the object's origin, local units
    int layer = 0;     // 0..31; kIgnoreRaycastLayer keeps it out of default casts

    // The box in world space: turned with the object about z, scaled by its
    // world scale.
    OrientedBox2D worldBox() const;
};

}  // namespace eng
