// User-interface costs: building the main scene from its file, and one frame
// of pointer dispatch over a screen full of buttons.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/core/canvas.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_raycaster.h"
#include "engine/ui/ui_scene_types.h"
#include "game/app/game_types.h"
#include "game/restoration/clean_materials.h"
#include "game/app/shell/ui_manager.h"

namespace {

// Parsing, building and wiring the main scene with every engine system in
// place, as the game starts (the save goes to a scratch folder). The picture
// cache is cold in every iteration, as at start-up: a fresh asset library
// reads each picture's size from its file; nothing is decoded until drawn.
void BM_UI_LoadMainScene(benchmark::State& state) {
    const eng::SceneTypes types = rv::MakeSceneTypes();
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "relicvale-bench-saves";
    for (auto _ : state) {
        eng::AssetLibrary assets(RV_BINARY_DIR "/content/art");
        rv::AddCleanMaterials(assets);
        const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR "/content");
        eng::World world;
        eng::EngineSetup setup;
        setup.contentFolder = RV_SOURCE_DIR "/content";
        eng::installEngineSystems(world, setup);
        world.addSystem<eng::FixedDeviceServices>().dataFolder = saves;
        const auto loaded = loader.load(world, "scenes/main.json");
        if (!loaded) {
            state.SkipWithError(loaded.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(world.objectCount());
    }
}
BENCHMARK(BM_UI_LoadMainScene)->Unit(benchmark::kMicrosecond);

// A 20 x 10 grid of buttons; one finger presses, slides across the grid and
// lifts, one frame per iteration.
void BM_UI_PointerDispatch(benchmark::State& state) {
    eng::World world;
    auto source = std::make_unique<eng::ScriptedInput>();
    eng::ScriptedInput& fingers = *source;
    world.input().setSource(std::move(source));
    world.addSystem<eng::EventSystem>();
    eng::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<eng::Canvas>();
    canvas.addComponent<eng::PointerRaycaster>();
    int clicks = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            eng::SceneObject& o = world.createObject("Button", &canvas);
            o.transform().makeRect();
            o.transform().setSizeDelta({90, 100});
            o.transform().setAnchoredPosition({-912.0f + 96 * column, -486.0f + 108 * row});
            o.addComponent<eng::Image>();
            o.addComponent<eng::Button>().addClickAction([&clicks] { ++clicks; });
        }
    }
    world.runFrame(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        const int step = frame++ % 60;
        const eng::Vec2 at{20.0f + 31 * step, 540};
        if (step == 0) fingers.fingerDown(0, at);
        else if (step == 59) fingers.fingerUp(0);
        else fingers.fingerMove(0, at);
        world.runFrame(1.0f / 60);
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_UI_PointerDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace
