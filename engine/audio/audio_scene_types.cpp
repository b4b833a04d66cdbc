/*
 * Adds AudioSource to the component types that scenes can name.
 */
#include "engine/audio/audio_scene_types.h"

#include "engine/audio/audio_source.h"
#include "engine/io/scene_types.h"

namespace eng {

void addAudioSceneTypes(SceneTypes& types) { types.add<AudioSource>(); }

}  // namespace eng
