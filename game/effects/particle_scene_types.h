#pragma once
// Lets scene files name the particle manager and its effect templates.

namespace eng {
class SceneTypes;
}

namespace rv {

void AddParticleSceneTypes(eng::SceneTypes& types);

}  // namespace rv
