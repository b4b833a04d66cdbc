/*
 * Adds both particle component types to the given registry in one chained call.
 */
#include "game/effects/particle_scene_types.h"

#include "engine/io/scene_types.h"
#include "game/effects/particle_manager.h"

namespace rv {

void AddParticleSceneTypes(eng::SceneTypes& types) { types.add<ParticleController>().add<ParticleManager>(); }

}  // namespace rv
