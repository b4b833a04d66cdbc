#pragma once
// The world's 2D physics queries. Casts look at every enabled BoxCollider2D
// on an active object at the moment of the call.
#include <optional>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/physics/box_collider_2d.h"

namespace eng {

struct RayCastHit2D {
    Ref<BoxCollider2D> collider;
    float distance = 0;  // world units along the ray
    Vec2 point;          // world
    Vec2 normal;
};

class PhysicsWorld2D : public WorldSystem {
public:
    // The closest collider the ray meets within maxDistance on the masked
    // layers; a ray starting inside a collider hits it at distance 0.
    std::optional<RayCastHit2D> rayCast(Vec2 origin, Vec2 direction, float maxDistance = kUnlimitedRayDistance,
                                        std::uint32_t layerMask = kDefaultRaycastLayers) const;
};

}  // namespace eng
