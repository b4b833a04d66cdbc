// One level of the game's own scene, headless: the cost of a frame of the
// Discovery and Dig stages with a finger held down, and how fast the
// scripted player plays Discovery and Dig, a whole level, and every relic of
// the catalogue in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic_center.h"
#include "game/restoration/game_play_scene.h"
#include "game/restoration/game_scene.h"
#include "tools/player/level_session.h"
#include "tools/player/scripted_player.h"

namespace {

// The main scene opened at a relic, as `relicvale --level N [--stage S]` opens it.
std::unique_ptr<rv::player::LevelSession> OpenLevel(int relicId, rv::ELaunchStage stage) {
    rv::player::MainSceneSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = RV_BINARY_DIR "/content/art";
    setup.dataFolder = std::filesystem::temp_directory_path() / "rv-level-bench";
    std::filesystem::remove_all(setup.dataFolder);  // every run starts with no relic repaired
    setup.relicId = relicId;
    setup.stage = stage;
    return std::make_unique<rv::player::LevelSession>(setup);
}

// Runs until the stage in `container` accepts touches; false if it never does.
bool UntilPlayable(rv::player::LevelSession& level, const char* container, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
        auto* ui = rv::UIManager::Instance();
        auto* scene = ui ? ui->Controller<rv::GameScene>(container) : nullptr;
        if (scene && scene->Scene() && scene->Scene()->IsPlayable()) return true;
        level.app().runFrames(1);
    }
    return false;
}

// One frame of game logic with a finger held on the stage.
void LevelFrame(benchmark::State& state, rv::ELaunchStage stage, const char* container) {
    eng::LogCapture quiet;
    auto level = OpenLevel(0, stage);
    if (!level->loaded() || !UntilPlayable(*level, container)) {
        state.SkipWithError("the stage never became playable");
        return;
    }
    level->app().input().fingerDown(0, {1300, 400});
    level->app().runFrames(1);
    for (auto _ : state) level->app().runFrames(1);
}

void BM_Level_DiscoveryFrame(benchmark::State& state) {
    LevelFrame(state, rv::ELaunchStage::Discovery, "DiscoveryScene");
}
BENCHMARK(BM_Level_DiscoveryFrame)->Unit(benchmark::kMicrosecond);

void BM_Level_DigFrame(benchmark::State& state) { LevelFrame(state, rv::ELaunchStage::Dig, "DigScene"); }
BENCHMARK(BM_Level_DigFrame)->Unit(benchmark::kMicrosecond);

// Plays relics [0, relics) (all of the catalogue for relics < 0) with the
// scripted player, scene loading excluded; the counters are frames played
// and frames per second.
template <class Play>
void ScriptedRun(benchmark::State& state, int relics, Play play) {
    eng::LogCapture quiet;
    std::int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        int count = relics < 0 ? 1 : relics;
        for (int id = 0; id < count; ++id) {
            state.PauseTiming();
            auto level = OpenLevel(id, rv::ELaunchStage::Discovery);
            state.ResumeTiming();
            const std::int64_t before = level->app().framesRun();
            const auto begin = std::chrono::steady_clock::now();
            rv::player::ScriptedPlayer player(level->app());
            const bool finished = level->loaded() && play(player);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            frames += level->app().framesRun() - before;
            if (relics < 0 && rv::CulturalRelicCenter::Exist())
                count = rv::CulturalRelicCenter::Instance()->GetCulturalRelicsCount();
            state.PauseTiming();
            level.reset();
            state.ResumeTiming();
            if (!finished) {
                state.SkipWithError(("relic " + std::to_string(id) + ": " + player.Stuck()).c_str());
                return;
            }
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}

// Discovery and Dig of relic 0, up to the Clean stage on the screen.
void BM_Level_DiscoveryDigHeadless(benchmark::State& state) {
    ScriptedRun(state, 1, [](rv::player::ScriptedPlayer& player) {
        return player.PlayDiscovery() && player.PlayDig() && player.WaitForStage(rv::player::Stage::Clean) != nullptr;
    });
}
BENCHMARK(BM_Level_DiscoveryDigHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole level of relic 0 — each transition at its real length — up to the museum.
void BM_Level_FullHeadless(benchmark::State& state) {
    ScriptedRun(state, 1, [](rv::player::ScriptedPlayer& player) { return player.PlayLevel().finished; });
}
BENCHMARK(BM_Level_FullHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every relic of the catalogue in turn, each from its first barrier to the museum.
void BM_Level_ScriptedEveryRelic(benchmark::State& state) {
    ScriptedRun(state, -1, [](rv::player::ScriptedPlayer& player) { return player.PlayLevel().finished; });
}
BENCHMARK(BM_Level_ScriptedEveryRelic)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
