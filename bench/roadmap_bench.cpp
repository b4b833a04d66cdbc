// The road map's cost per frame: the game's own scene on its map, the car
// driving between the far levels and every decoration idle; logic only (a
// headless world, fixed frame time, no drawing).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "bench/main_scene.h"
#include "engine/ui/screen_point.h"
#include "game/app/game_flow.h"
#include "game/app/game_types.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_manager.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/clean_materials.h"
#include "game/roadmap/level.h"
#include "game/roadmap/level_screen.h"
#include "game/roadmap/roadmap_car.h"

namespace {

void BM_Map_Frame(benchmark::State& state) {
    // The controller is a single shared instance that outlives each benchmark's world, so touches
    // left by an earlier run are dropped first.
    rv::TouchController::Instance().Reset();
    eng::HeadlessApp app({.frameTime = 1.0f / 60, .screen = {1920, 1080}});
    eng::World& world = app.world();
    rv::LoadedWorld::Scope scope(world);
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "relicvale-bench-map";
    if (rvbench::startToMap(app, state, saves) == nullptr) return;
    rv::LevelScreen* map = rv::UIManager::Instance()->Controller<rv::LevelScreen>("LevelScreen");
    rv::RoadmapCar* car = map ? map->Car() : nullptr;
    // The car is null when the screen is, so the level count is read only from a real map. Two
    // levels are the least that give the car distinct ends to drive between.
    if (car == nullptr || map->Levels().size() < 2) {
        state.SkipWithError("the map has no car or too few levels");
        return;
    }
    rv::Level& first = *map->Levels().front();
    rv::Level& last = *map->Levels().back();
    bool toLast = true;
    for (auto _ : state) {
        // A new drive is ordered only once the car has stopped, so one trip spans many iterations
        // and the order itself is part of the timed frame. Targets alternate: last, first, last
        // and so on, which keeps the car on the road for as long as the benchmark runs.
        if (!car->IsDriving()) {
            rv::Level& target = toLast ? last : first;
            car->MoveTowards(target.LocalPosition(), target.GetCulturalRelic()->GetID());
            toLast = !toLast;
        }
        app.runFrame();
    }
    std::filesystem::remove_all(saves);
}
BENCHMARK(BM_Map_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
