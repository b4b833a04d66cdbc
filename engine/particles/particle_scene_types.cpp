/*
 * Adds ParticleSystem to the given SceneTypes, the one component registered here.
 */
#include "engine/particles/particle_scene_types.h"

#include "engine/io/scene_types.h"
#include "engine/particles/particle_system.h"

namespace eng {

void addParticleSceneTypes(SceneTypes& types) { types.add<ParticleSystem>(); }

}  // namespace eng
