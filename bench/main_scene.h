#pragma once
// The game's main scene in a world, with every engine system and the game's
// component types, as the game starts it (cooked art from the build tree).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/screen_point.h"
#include "game/app/game_flow.h"
#include "game/app/game_types.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/clean_materials.h"

namespace rvbench {

inline std::filesystem::path benchBuildFolder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

// `dataFolder` holds the run's save file (a caller that needs a first start
// removes it first).
inline bool loadMainScene(eng::World& world,
                          const std::filesystem::path& dataFolder = std::filesystem::temp_directory_path() / "relicvale-bench-saves") {
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = benchBuildFolder() / "content" / "art";
    eng::installEngineSystems(world, setup);
    rv::AddCleanMaterials(world.system<eng::AssetSystem>()->library());
    auto& device = world.addSystem<eng::FixedDeviceServices>();
    device.language = "English";
    device.dataFolder = dataFolder;
    rv::LoadTranslationFolder(setup.contentFolder / "localization", rv::Localization::Of(world));
    rv::LoadedWorld::Set(&world);  // scene singletons look here while the scene wakes up
    const eng::SceneTypes types = rv::MakeSceneTypes();
    const eng::SceneLoader loader(types, world.system<eng::AssetSystem>()->library(), setup.contentFolder);
    return static_cast<bool>(loader.load(world, "scenes/main.json"));
}

// A first start of the main scene in a headless app (its save in the data
// folder `saves`, emptied first), the start button tapped, run until the map
// is shown. None, with the benchmark skipped, if any step fails.
inline rv::GameFlow* startToMap(eng::HeadlessApp& app, benchmark::State& state, const std::filesystem::path& saves) {
    eng::World& world = app.world();
    std::filesystem::remove_all(saves);
    if (!loadMainScene(world, saves)) {
        state.SkipWithError("the main scene did not load");
        return nullptr;
    }
    app.runSeconds(1);  // the start button grows in
    eng::SceneObject* start = world.find("Main/UI/StartScreen/StartButton");
    if (start == nullptr) {
        state.SkipWithError("the start screen has no start button");
        return nullptr;
    }
    rv::GameFlow& flow = world.findComponent<rv::MainGameStateMachine>()->Flow();
    app.input().fingerDown(0, eng::canvasWorldToScreen(*start, start->transform().position()));
    app.runFrame();
    app.input().fingerUp(0);
    if (!app.runUntil([&] { return flow.GetCurStateName() == "levelscreen"; }, 600)) {
        state.SkipWithError("the map never opened");
        return nullptr;
    }
    return &flow;
}

}  // namespace rvbench
