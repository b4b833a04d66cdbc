#pragma once
// The game's own main scene in a headless world, opened the way
// `relicvale --level N [--stage S]` opens it (or on the start screen), for
// the scripted player, the tests and the benchmarks alike.
#include <filesystem>
#include <string>

#include "engine/app/headless_app.h"
#include "engine/io/scene_loader.h"
#include "game/app/level_launch.h"
#include "game/framework/loaded_world.h"

namespace rv::player {

struct MainSceneSetup {
    std::filesystem::path contentFolder;  // the authored content (content/)
    std::filesystem::path artFolder;      // the cooked art (build/…/content/art)
    std::filesystem::path dataFolder;     // where the save file goes
    std::string language = "English";
    int relicId = -1;  // < 0: the game starts on its start screen
    ELaunchStage stage = ELaunchStage::Discovery;
};

// Installs every engine system, the device answers and the relics' stage
// templates on `world` and loads the main scene into it. The caller makes
// `world` the loaded one first (LoadedWorld::Scope).
eng::SceneLoadResult OpenMainScene(eng::World& world, const MainSceneSetup& setup);

// A headless app holding the main scene; its world is the loaded one for as
// long as the session lives.
class LevelSession {
public:
    explicit LevelSession(const MainSceneSetup& setup, eng::HeadlessConfig config = {});

    eng::HeadlessApp& app() { return _app; }
    eng::World& world() { return _app.world(); }
    bool loaded() const { return _loaded; }
    const std::string& error() const { return _error; }

private:
    eng::HeadlessApp _app;
    LoadedWorld::Scope _scope;
    bool _loaded = false;
    std::string _error;
};

}  // namespace rv::player
