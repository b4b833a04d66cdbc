// One level of the game's own scene, headless: the cost of a frame of the
// Discovery and Dig stages with a finger held down, and how fast a whole
// scripted Discovery and Dig run plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "game/app/game_types.h"
#include "game/app/level_launch.h"
#include "game/data/stage_templates.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_manager.h"
#include "game/framework/loaded_world.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/game_scene.h"

namespace {

// The main scene opened at relic 0, as `relicvale --level 0 [--stage S]` opens it.
class Level {
public:
    explicit Level(rv::ELaunchStage stage) : _scope(_app.world()) {
        rv::TouchController::Instance().Reset();
        eng::EngineSetup setup;
        setup.contentFolder = RV_SOURCE_DIR "/content";
        setup.artFolder = RV_BINARY_DIR "/content/art";
        eng::installEngineSystems(world(), setup);
        auto& device = world().addSystem<eng::FixedDeviceServices>();
        device.language = "English";
        device.dataFolder = std::filesystem::temp_directory_path() / "rv-level-bench";
        world().addSystem<rv::LevelLaunch>(0, stage);
        const eng::SceneTypes types = rv::MakeSceneTypes();
        world().addSystem<rv::StageTemplates>(types, RV_SOURCE_DIR "/content");
        const eng::SceneLoader loader(types, world().system<eng::AssetSystem>()->library(), RV_SOURCE_DIR "/content");
        _loaded = static_cast<bool>(loader.load(world(), "scenes/main.json"));
    }

    eng::World& world() { return _app.world(); }
    eng::HeadlessApp& app() { return _app; }
    bool loaded() const { return _loaded; }

    rv::GamePlayScene* Stage(const char* container) {
        auto* ui = rv::UIManager::Instance();
        auto* scene = ui ? ui->Controller<rv::GameScene>(container) : nullptr;
        return scene ? scene->Scene() : nullptr;
    }

    // Runs until the stage in `container` accepts touches; false if it never does.
    bool UntilPlayable(const char* container, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (rv::GamePlayScene* stage = Stage(container); stage && stage->IsPlayable()) return true;
            Frame();
        }
        return false;
    }

    void Frame() {
        _app.runFrames(1);
        ++frames;
    }

    eng::Vec2 ScreenPoint(const eng::SceneObject& object) {
        const eng::Transform& t = object.transform();
        const eng::Vec3 centre = t.transformPoint(eng::Vec3(t.rect().center()));
        auto* canvas = object.componentInParent<eng::Canvas>(true);
        return eng::worldToScreenPoint(canvas->rootCanvas()->camera.get(), centre);
    }

    void Tap(const eng::SceneObject& object) {
        _app.input().fingerDown(0, ScreenPoint(object));
        Frame();
        _app.input().fingerUp(0);
        Frame();
        Frame();
    }

    void BreakOver(const eng::SceneObject& stage, const eng::Transform& what) {
        for (auto* barrier : stage.componentsInChildren<rv::DestroyableBarrier>()) {
            if (!rv::RectUtility::Contains(barrier->transform(), what)) continue;
            const eng::Ref<rv::DestroyableBarrier> standing(barrier);
            const eng::Ref<eng::SceneObject> target = barrier->object().ref();
            for (int hit = 0; hit < 6 && standing; ++hit) Tap(*target);
        }
    }

    // Discovery and Dig by touches, into the Clean stage; false if it got stuck.
    bool PlayDiscoveryAndDig() {
        if (!UntilPlayable("DiscoveryScene")) return false;
        auto* discovery = dynamic_cast<rv::DiscoveryGamePlayScene*>(Stage("DiscoveryScene"));
        rv::Entrance* entrance = discovery->ChosenEntrance();
        BreakOver(discovery->object(), entrance->transform());
        Tap(entrance->object());
        if (!UntilPlayable("DigScene")) return false;
        auto* dig = dynamic_cast<rv::DigGamePlayScene*>(Stage("DigScene"));
        for (auto* piece : dig->object().componentsInChildren<rv::DiggableItemPiece>()) {
            if (!piece->IsActive()) continue;
            BreakOver(dig->object(), piece->transform());
            const eng::Ref<eng::SceneObject> slot = piece->object().ref();
            for (int hit = 0; hit < 6 && piece->State() == rv::DiggableItemPiece::LittleStateMachine::Unknown; ++hit)
                Tap(*slot);
            for (int i = 0; i < 600 && slot; ++i) Frame();
        }
        return UntilPlayable("CleanScene");
    }

    long frames = 0;

private:
    eng::HeadlessApp _app;
    rv::LoadedWorld::Scope _scope;
    bool _loaded = false;
};

// One frame of game logic with a finger held on the stage.
void LevelFrame(benchmark::State& state, rv::ELaunchStage stage, const char* container) {
    eng::LogCapture quiet;
    Level level(stage);
    if (!level.loaded() || !level.UntilPlayable(container)) {
        state.SkipWithError("the stage never became playable");
        return;
    }
    level.app().input().fingerDown(0, {1300, 400});
    level.Frame();
    for (auto _ : state) level.app().runFrames(1);
}

void BM_Level_DiscoveryFrame(benchmark::State& state) {
    LevelFrame(state, rv::ELaunchStage::Discovery, "DiscoveryScene");
}
BENCHMARK(BM_Level_DiscoveryFrame)->Unit(benchmark::kMicrosecond);

void BM_Level_DigFrame(benchmark::State& state) { LevelFrame(state, rv::ELaunchStage::Dig, "DigScene"); }
BENCHMARK(BM_Level_DigFrame)->Unit(benchmark::kMicrosecond);

// A whole scripted Discovery and Dig run, scene loading excluded; the counter
// is frames played per second.
void BM_Level_DiscoveryDigHeadless(benchmark::State& state) {
    eng::LogCapture quiet;
    long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(rv::ELaunchStage::Discovery);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const bool finished = level->loaded() && level->PlayDiscoveryAndDig();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frames += level->frames;
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
        if (!finished) {
            state.SkipWithError("the scripted run got stuck");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
BENCHMARK(BM_Level_DiscoveryDigHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
