/*
 * Adds the map screen, its levels, the car and the tappable items to the caller's registry in one
 * chain.
 */
#include "game/roadmap/roadmap_scene_types.h"

#include "engine/io/scene_types.h"
#include "game/roadmap/level.h"
#include "game/roadmap/level_screen.h"
#include "game/roadmap/roadmap_car.h"
#include "game/roadmap/roadmap_item.h"

namespace rv {

void AddRoadmapSceneTypes(eng::SceneTypes& types) {
    types.add<LevelScreen>().add<Level>().add<RoadmapCar>().add<RoadmapItem>();
}

}  // namespace rv
