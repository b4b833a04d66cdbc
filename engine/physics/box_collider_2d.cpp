/*
 * Describes a box collider's fields and derives its world-space box from the object's transform.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/core/transform.h"

namespace eng {

void BoxCollider2D::describe(FieldList& fields) {
    fields.add("size", &BoxCollider2D::size, Vec2{1, 1});
    fields.add("offset", &BoxCollider2D::offset);
    fields.add("layer", &BoxCollider2D::layer, 0);
}

OrientedBox2D BoxCollider2D::worldBox() const {
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    Vec3 center = t.transformPoint(Vec3(offset));
    // Absolute values keep half sizes positive under mirroring: size 2 at scale -3 gives 3.
    return {center.xy(), {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f}, t.eulerAngles().z};
}

}  // namespace eng
