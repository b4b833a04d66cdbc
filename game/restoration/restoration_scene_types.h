#pragma once
// Lets scene files name the restoration mode's screens, stage scenes and
// their parts.

namespace eng {
class SceneTypes;
}

namespace rv {

void AddRestorationSceneTypes(eng::SceneTypes& types);

}  // namespace rv
