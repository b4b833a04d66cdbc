/*
 * Adds SoundController and SoundManager to the given scene types in one chained call.
 */
#include "game/effects/sound_scene_types.h"

#include "engine/io/scene_types.h"
#include "game/effects/sound_controller.h"
#include "game/effects/sound_manager.h"

namespace rv {

void AddSoundSceneTypes(eng::SceneTypes& types) { types.add<SoundController>().add<SoundManager>(); }

}  // namespace rv
