#pragma once
// Registers the road map's component types for scene files.
namespace eng {
class SceneTypes;
}

namespace rv {

void AddRoadmapSceneTypes(eng::SceneTypes& types);

}  // namespace rv
