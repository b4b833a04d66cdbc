// One level of the game's own scene, headless: the cost of a frame of the
// Discovery and Dig stages with a finger held down, and how fast a scripted
// Discovery and Dig run, and a whole scripted level, play.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "engine/ui/button.h"
#include "game/app/game_flow.h"
#include "game/app/game_types.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/level_launch.h"
#include "game/data/stage_templates.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_manager.h"
#include "game/framework/loaded_world.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/clean_materials.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/dragable_target.h"
#include "game/restoration/image_fragment.h"
#include "game/restoration/mask_picture.h"
#include "game/restoration/repair_game_play_scene.h"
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
        rv::AddCleanMaterials(world().system<eng::AssetSystem>()->library());
        auto& device = world().addSystem<eng::FixedDeviceServices>();
        device.language = "English";
        device.dataFolder = std::filesystem::temp_directory_path() / "rv-level-bench";
        std::filesystem::remove_all(device.dataFolder);  // every run starts with no relic repaired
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

    eng::Vec2 ScreenPoint(const eng::SceneObject& object) { return ScreenPointAt(object, object.transform().rect().center()); }

    // Where a point of the object's rectangle (local units) is on the screen.
    eng::Vec2 ScreenPointAt(const eng::SceneObject& object, eng::Vec2 local) {
        const eng::Vec3 at = object.transform().transformPoint(eng::Vec3(local));
        auto* canvas = object.componentInParent<eng::Canvas>(true);
        return eng::worldToScreenPoint(canvas->rootCanvas()->camera.get(), at);
    }

    // One finger over the whole rectangle of `object`, in rows closer than
    // the brush is wide, a frame per step; lifted at the end.
    template <class Done>
    void RubOver(const eng::SceneObject& object, float brush, Done done) {
        const eng::Rect r = object.transform().rect();
        const float rowStep = brush * 1.4f, step = brush * 0.8f;
        bool pressed = false;
        int row = 0;
        for (float y = r.min.y + brush * 0.6f; y < r.max().y + rowStep * 0.5f && !done(); y += rowStep, ++row) {
            const float yy = std::min(y, r.max().y - brush * 0.6f);
            for (float i = 0; i <= r.width(); i += step) {
                const float x = row % 2 == 0 ? r.min.x + std::min(i, r.width() - 10) + 5
                                             : r.max().x - std::min(i, r.width() - 10) - 5;
                const eng::Vec2 at = ScreenPointAt(object, {x, yy});
                if (!pressed) _app.input().fingerDown(0, at);
                else _app.input().fingerMove(0, at);
                pressed = true;
                Frame();
            }
        }
        _app.input().fingerUp(0);
        Frame();
    }

    void Drag(const eng::SceneObject& object, eng::Vec2 to) {
        const eng::Vec2 from = ScreenPointAt(object, {0, 0});
        _app.input().fingerDown(0, from);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            _app.input().fingerMove(0, from + (to - from) * (static_cast<float>(i) / 8));
            Frame();
        }
        _app.input().fingerUp(0);
        Frame();
        Frame();  // a frame with no finger before the next press
    }

    // Each tool in turn over every piece that takes it, into the Repair stage.
    bool PlayClean() {
        auto* clean = dynamic_cast<rv::CleanGamePlayScene*>(Stage("CleanScene"));
        if (clean == nullptr) return false;
        for (int i = 0; i < 6000; ++i) {
            if (rv::GamePlayScene* repair = Stage("RepairScene"); repair && repair->IsPlayable()) return true;
            bool rubbed = false;
            if (!clean->IsCleanStopped())
                for (const eng::Ref<rv::DirtyItemPiece>& ref : clean->Pieces())
                    if (rv::DirtyItemPiece* piece = ref.get(); piece && piece->IsReadyToClean() && !piece->IsPlayAnimation()) {
                        const eng::Ref<rv::DirtyItemPiece> rubbing(piece);
                        RubOver(piece->object(), piece->Mask()->BrushSize(), [&] { return !rubbing || !rubbing->IsReadyToClean(); });
                        rubbed = true;
                    }
            if (!rubbed) Frame();
        }
        return false;
    }

    // Every fragment onto its place (the decoy tried first), the finished
    // picture rubbed, the check button; true once the museum is reached.
    bool PlayRepair() {
        auto* repair = dynamic_cast<rv::RepairGamePlayScene*>(Stage("RepairScene"));
        if (repair == nullptr || repair->Decoys().empty() || repair->Fragments().empty()) return false;
        Drag(repair->Decoys().front()->object(), ScreenPointAt(repair->Fragments().front()->Target()->object(), {0, 0}));
        const std::vector<eng::Ref<rv::ImageFragment>> fragments = repair->Fragments();
        for (const eng::Ref<rv::ImageFragment>& fragment : fragments)
            if (fragment) Drag(fragment->object(), ScreenPointAt(fragment->Target()->object(), {0, 0}));
        rv::CompleteItem* item = repair->Complete();
        for (int i = 0; i < 600 && !(repair->HandOnPosition() && item->_mask->object().activeInHierarchy()); ++i) Frame();
        Frame();
        Frame();
        RubOver(item->_mask->object(), item->_mask->BrushSize(), [&] { return item->IsCleanCompleted(); });
        eng::Button* check = repair->_checkButton.get();
        for (int i = 0; i < 600 && !check->object().activeInHierarchy(); ++i) Frame();
        Tap(check->object());
        rv::GameFlow& flow = world().findComponent<rv::MainGameStateMachine>()->Flow();
        for (int i = 0; i < 600 && flow.GetCurStateName() != "museumscreen"; ++i) Frame();
        return flow.GetCurStateName() == "museumscreen";
    }

    void Tap(const eng::SceneObject& object) {
        _app.input().fingerDown(0, ScreenPoint(object));
        Frame();
        _app.input().fingerUp(0);
        Frame();
        Frame();  // a finger pressed again in the very next frame picks nothing up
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

// A whole scripted level of relic 0 — Discovery, Dig, Clean, Repair, each
// transition at its real length — up to the museum, scene loading excluded;
// the counter is frames played per second.
void BM_Level_FullHeadless(benchmark::State& state) {
    eng::LogCapture quiet;
    long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(rv::ELaunchStage::Discovery);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const bool finished = level->loaded() && level->PlayDiscoveryAndDig() && level->PlayClean() && level->PlayRepair();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frames += level->frames;
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
        if (!finished) {
            state.SkipWithError("the scripted level got stuck");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
BENCHMARK(BM_Level_FullHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
