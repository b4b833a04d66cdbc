#pragma once
// Lets scene files name the particle components.

namespace eng {

class SceneTypes;

void addParticleSceneTypes(SceneTypes& types);

}  // namespace eng
