#pragma once
// Lets scene files name the 2D physics components.

namespace eng {

class SceneTypes;

void addPhysicsSceneTypes(SceneTypes& types);

}  // namespace eng
