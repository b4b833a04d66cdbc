// The road map in the game's own scene: which levels are playable, the car
// reaching each level forwards and backwards, and taps on the map while it
// scrolls, while the car drives or while a transition covers the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/path_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/game_flow.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/user.h"
#include "game/restoration/transition_scene.h"
#include "game/roadmap/level.h"
#include "game/roadmap/level_screen.h"
#include "game/roadmap/roadmap_car.h"
#include "game/roadmap/roadmap_item.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

TEST(RoadMap, DebugShown) {
    LevelWorld game(-1);
    ASSERT_TRUE(game.loaded()) << game.error();
    game.scenario().runFrames(2);
    LevelScreen& map = MapOf(game);
    EXPECT_TRUE(map.object().activeInHierarchy());
    EXPECT_TRUE(game.Ui().IsActive("LevelScreen"));
    StartToMap(game);
    EXPECT_EQ(game.Flow().GetCurStateName(), "levelscreen");
    EXPECT_TRUE(map.object().activeInHierarchy());
    eng::SceneObject* road = map.RoadMap();
    ASSERT_NE(road, nullptr);
    std::printf("roadmap x %f car x %f\n", road->transform().localPosition().x, map.Car()->transform().localPosition().x);
}

}  // namespace
}  // namespace rv::test
