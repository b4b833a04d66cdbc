// The museum room's cost per frame: the game's own scene with every relic's
// exhibit shown, one exhibit held and moving in a circle under the finger
// (the colour-area arrow following it); logic only (a headless world, fixed
// frame time, no drawing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/button.h"
#include "bench/main_scene.h"
#include "engine/ui/screen_point.h"
#include "game/app/game_flow.h"
#include "game/app/game_types.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/user.h"
#include "game/framework/function.h"
#include "game/framework/loaded_world.h"
#include "game/museum/museum_game_play_scene.h"
#include "game/museum/museum_item.h"
#include "game/roadmap/level_screen.h"

namespace {

void BM_Museum_Frame(benchmark::State& state) {
    rv::TouchController::Instance().Reset();
    eng::HeadlessApp app({.frameTime = 1.0f / 60, .screen = {1920, 1080}});
    eng::World& world = app.world();
    rv::LoadedWorld::Scope scope(world);
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "relicvale-bench-museum";
    rv::GameFlow* started = rvbench::startToMap(app, state, saves);
    if (started == nullptr) return;
    rv::GameFlow& flow = *started;
    // Every relic repaired, then the museum button.
    rv::User* user = flow.CurrentUser();
    const int relics = rv::CulturalRelicCenter::Instance()->GetCulturalRelicsCount();
    for (int relic = 0; relic < relics; ++relic) user->CulturalRelicUnlocked(relic);
    auto* map = rv::UIManager::Instance()->Controller<rv::LevelScreen>("LevelScreen");
    map->UnlockButtonFromData(user);
    map->_museum->invokeClick();
    if (!app.runUntil([&] { return flow.GetCurStateName() == "museumscreen"; }, 600)) {
        state.SkipWithError("the museum never opened");
        return;
    }
    app.runFrames(5);
    auto* room = rv::UIManager::Instance()->Controller<rv::MuseumGamePlayScene>("MuseumGamePlayScene");
    // The arrow to the colour area follows the held exhibit, as with the colouring game present.
    room->SetOnItemSelectedToColorCallback(rv::Function<rv::CulturalRelic*>::Of([](rv::CulturalRelic*) {}));
    rv::MuseumItem* item = room->MuseumItems().front().get();
    const eng::Vec2 centre = eng::canvasWorldToScreen(item->object(), item->transform().position()) + eng::Vec2{0, 40};
    app.input().fingerDown(0, centre);
    app.runFrame();
    float angle = 0;
    for (int i = 0; i < 30; ++i) {
        angle += 0.05f;
        app.input().fingerMove(0, centre + eng::Vec2{std::cos(angle) * 120, std::sin(angle) * 80});
        app.runFrame();
    }
    if (!item->IsLifted()) {
        state.SkipWithError("the exhibit was not picked up");
        return;
    }
    for (auto _ : state) {
        angle += 0.05f;
        app.input().fingerMove(0, centre + eng::Vec2{std::cos(angle) * 120, std::sin(angle) * 80});
        app.runFrame();
    }
    if (!item->IsLifted()) state.SkipWithError("the exhibit was let go during the run");
    std::filesystem::remove_all(saves);
}
BENCHMARK(BM_Museum_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
