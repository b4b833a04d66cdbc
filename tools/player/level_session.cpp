/*
 * Prepares a world for the game's main scene and holds it for one headless session. OpenMainScene
 * installs the engine systems first, because the clean materials and the scene loader use the
 * asset library those systems bring, and loads the scene last, once every system it may ask for is
 * there. LevelSession does this in its constructor and keeps a failed load as a flag and a
 * message.
 */
#include "tools/player/level_session.h"

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_types.h"
#include "game/app/game_types.h"
#include "game/app/shell/touch_controller.h"
#include "game/data/stage_templates.h"
#include "game/restoration/clean_materials.h"

namespace rv::player {

eng::SceneLoadResult OpenMainScene(eng::World& world, const MainSceneSetup& setup) {
    // The tracker is process-wide: a new world starts with no finger left over.
    TouchController::Instance().Reset();
    eng::EngineSetup engine;
    engine.contentFolder = setup.contentFolder;
    engine.artFolder = setup.artFolder;
    eng::installEngineSystems(world, engine);
    AddCleanMaterials(world.system<eng::AssetSystem>()->library());
    auto& device = world.addSystem<eng::FixedDeviceServices>();
    device.language = setup.language;
    device.dataFolder = setup.dataFolder;
    // Relic 0 is a real relic, so only a negative id leaves the launch request out.
    if (setup.relicId >= 0) world.addSystem<LevelLaunch>(setup.relicId, setup.stage);
    const eng::SceneTypes types = MakeSceneTypes();
    world.addSystem<StageTemplates>(types, setup.contentFolder);
    const eng::SceneLoader loader(types, world.system<eng::AssetSystem>()->library(), setup.contentFolder);
    return loader.load(world, "scenes/main.json");
}

LevelSession::LevelSession(const MainSceneSetup& setup, eng::HeadlessConfig config)
    : _app(config), _scope(_app.world()) {
    // The initialisers have already made the app's world the loaded one, as OpenMainScene requires
    // of its caller.
    const eng::SceneLoadResult result = OpenMainScene(world(), setup);
    _loaded = static_cast<bool>(result);
    _error = result.error;
}

}  // namespace rv::player
