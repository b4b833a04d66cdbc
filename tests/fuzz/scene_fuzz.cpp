// Scene and prefab files, read with every component type of the game: a file
// loads whole or not at all, and a frame runs over whatever loaded. One world
// serves every execution; each loaded tree is removed before the next.
#include <filesystem>
#include <memory>

#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/core/scene_object.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "fuzz_support.h"
#include "game/app/game_types.h"
#include "game/framework/loaded_world.h"

namespace {

struct SceneFuzzWorld {
    SceneFuzzWorld() {
        eng::EngineSetup setup;
        setup.contentFolder = RV_SOURCE_DIR "/content";
        eng::installEngineSystems(app.world(), setup);
    }
    eng::HeadlessApp app;
    rv::LoadedWorld::Scope scope{app.world()};
    eng::SceneTypes types = rv::MakeSceneTypes();
    // No cooked art: sprites named by the input resolve to nothing, which
    // the loader must handle like any other missing asset.
    eng::AssetLibrary assets{std::filesystem::path{}};
    eng::SceneLoader loader{types, assets, RV_SOURCE_DIR "/content"};
};

SceneFuzzWorld& fuzzWorld() {
    static SceneFuzzWorld world;
    return world;
}

}  // namespace

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SceneFuzzWorld& w = fuzzWorld();
    const eng::SceneLoadResult loaded = w.loader.loadText(w.app.world(), fuzz::asText(data, size), "fuzz.json");
    if (loaded.root) {
        w.app.runFrame();
        if (eng::SceneObject* root = loaded.root.get()) w.app.world().destroy(*root);
    }
    w.app.runFrame();  // deferred removals happen at the end of the frame
    return 0;
}
