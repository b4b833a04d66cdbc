/*
 * Casts rays against the colliders in the world. Each call gathers the boxes afresh from the scene
 * tree, so there is no cache to keep in step with moving objects, but the cost grows with the
 * scene.
 */
#include "engine/physics/physics_world_2d.h"

#include <vector>

#include "engine/core/world.h"

namespace eng {

std::optional<RayCastHit2D> PhysicsWorld2D::rayCast(Vec2 origin, Vec2 direction, float maxDistance,
                                                    std::uint32_t layerMask) const {
    // Filled in parallel: the index of the hit shape also finds its collider.
    std::vector<BoxCollider2D*> colliders;
    std::vector<RayShape2D> shapes;
    for (SceneObject* root : world().roots()) {
        for (BoxCollider2D* collider : root->componentsInChildren<BoxCollider2D>()) {
            if (!collider->isActiveAndEnabled()) continue;
            colliders.push_back(collider);
            shapes.push_back({collider->worldBox(), collider->layer});
        }
    }
    auto hit = rayCastClosest(shapes, origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    return RayCastHit2D{Ref<BoxCollider2D>(colliders[hit->index]), hit->hit.distance, hit->hit.point, hit->hit.normal};
}

}  // namespace eng
