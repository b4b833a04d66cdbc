#pragma once
// The game's main scene in a world, with every engine system and the game's
// component types, as the game starts it (cooked art from the build tree).
#include <filesystem>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "game/app/game_types.h"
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

}  // namespace rvbench
