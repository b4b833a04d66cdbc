/*
 * Registers the box collider as a component type that scenes can use.
 */
#include "engine/physics/physics_scene_types.h"

#include "engine/io/scene_types.h"
#include "engine/physics/box_collider_2d.h"

namespace eng {

void addPhysicsSceneTypes(SceneTypes& types) { types.add<BoxCollider2D>(); }

}  // namespace eng
