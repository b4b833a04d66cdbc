#pragma once
// Registers the sound manager's component types for scene files.
namespace eng {
class SceneTypes;
}

namespace rv {

void AddSoundSceneTypes(eng::SceneTypes& types);

}  // namespace rv
