#pragma once
// Registers the audio component types for scene files.
namespace eng {

class SceneTypes;

void addAudioSceneTypes(SceneTypes& types);

}  // namespace eng
