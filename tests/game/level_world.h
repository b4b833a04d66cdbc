#pragma once
// The game's own main scene in a headless world, opened at a relic's level
// the way `relicvale --level N [--stage S]` opens it, with helpers that play
// the stages by touches only (the scripted player's stages, with the checks
// the tests share).
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "game/app/level_launch.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "tests/support/scenario.h"
#include "tools/player/scripted_player.h"

namespace eng {
class SceneObject;
}

namespace rv {
class BronzeAndCeramicGameMode;
class DigGamePlayScene;
class DiscoveryGamePlayScene;
class GameFlow;
class GameScene;
class UIManager;
}  // namespace rv

namespace rv::test {

class LevelWorld {
public:
    // relicId < 0: the game starts on its start screen. A given data folder
    // is kept (a later world starts again from its save); otherwise the
    // world makes its own and removes it.
    explicit LevelWorld(int relicId, ELaunchStage stage = ELaunchStage::Discovery, std::filesystem::path dataFolder = {});
    ~LevelWorld();

    eng::test::Scenario& scenario() { return _scenario; }
    eng::World& world() { return _scenario.world(); }
    bool loaded() const { return _loaded; }
    const std::string& error() const { return _error; }

    GameFlow& Flow();
    UIManager& Ui();
    GameScene* Container(const char* name);
    DiscoveryGamePlayScene* Discovery();
    DigGamePlayScene* Dig();
    BronzeAndCeramicGameMode* Mode();

    // Runs frames until `done` holds, at most `limit`; false if it never did.
    template <class Condition>
    bool RunUntil(Condition done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            _scenario.runFrames(1);
        }
        return done();
    }

    // Runs until the level is at `stage` and the stage scene in the container
    // `container` is a playable `Scene`; none if that never comes.
    template <class Scene>
    Scene* PlayableStage(BronzeAndCeramicGameMode::EStage stage, const char* container) {
        if (!RunUntil([&] { return Mode() && Mode()->CurrentStage() == stage; }, kTransitionFrames)) return nullptr;
        GameScene* holder = Container(container);
        auto* scene = holder ? dynamic_cast<Scene*>(holder->Scene()) : nullptr;
        if (scene == nullptr || !RunUntil([&] { return scene->IsPlayable(); }, kTransitionFrames)) return nullptr;
        return scene;
    }

    // One tap on the object, then a frame with no finger.
    void Tap(const eng::SceneObject& object);
    // A scripted player on this world's touches.
    player::ScriptedPlayer Player();
    // Breaks every barrier of the Discovery stage, then taps the entrance.
    void PlayDiscovery();
    // Breaks every barrier of the Dig stage, digs every dealt piece free
    // and waits for all of them to land.
    void PlayDig();

    // Frames before the next stage is playable, at most.
    static constexpr int kTransitionFrames = 1200;

private:
    eng::test::Scenario _scenario;
    LoadedWorld::Scope _scope;
    std::filesystem::path _dataFolder;
    bool _ownsDataFolder = true;
    bool _loaded = false;
    std::string _error;
};

}  // namespace rv::test
