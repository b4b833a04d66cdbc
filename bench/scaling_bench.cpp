// Costs that must grow in step with the number of objects, swept over 250,
// 1024 and 4096: siblings destroyed in one frame, live copies ending
// together, tweens killed one by one from component code, and world
// placement read down a deep tree. The time per object (per_item) stays
// flat when the cost is linear.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "game/effects/live_copies.h"

namespace {

void perItem(benchmark::State& state) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

// N children of one parent destroyed at the end of one frame.
void BM_Core_DestroySiblings(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::World world;
        auto& parent = world.createObject("Parent");
        std::vector<eng::SceneObject*> kids;
        for (std::size_t i = 0; i < n; ++i) kids.push_back(&world.createObject("Copy", &parent));
        world.runFrame(1.0f / 60);
        state.ResumeTiming();
        for (eng::SceneObject* kid : kids) world.destroy(*kid);
        world.runFrame(1.0f / 60);
        state.PauseTiming();
        benchmark::DoNotOptimize(parent.childCount());
        state.ResumeTiming();
    }
    perItem(state);
}
BENCHMARK(BM_Core_DestroySiblings)->Arg(250)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)->Complexity();

// A copy as the sound and particle managers keep them: done after its first tick.
struct Copy : eng::Component {
    bool done = false;
    void OnUpdate() { done = true; }
    bool NeedDestroy() const { return done; }
};

// N live copies that all end in the same frame: the manager's walk, then
// their destruction at the end of the frame.
void BM_Effects_LiveCopiesEndTogether(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::World world;
        auto& manager = world.createObject("Manager");
        std::vector<eng::Ref<Copy>> copies;
        for (std::size_t i = 0; i < n; ++i) copies.emplace_back(world.createObject("Copy", &manager).addComponent<Copy>());
        world.runFrame(1.0f / 60);
        state.ResumeTiming();
        rv::UpdateLiveCopies(copies, world);
        world.runFrame(1.0f / 60);
        state.PauseTiming();
        benchmark::DoNotOptimize(copies.size());
        state.ResumeTiming();
    }
    perItem(state);
}
BENCHMARK(BM_Effects_LiveCopiesEndTogether)->Arg(250)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)->Complexity();

// N running tweens killed one by one outside the update (as component code
// does), then one frame.
void BM_Tween_KillOneByOne(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n);
    for (auto _ : state) {
        state.PauseTiming();
        eng::TweenManager tweens;
        std::vector<eng::TweenHandle> handles;
        for (float& v : values)
            handles.push_back(tweens.tween({[&v] { return v; }, [&v](const float& x) { v = x; }, {}}, 1.f, 1.f));
        tweens.advanceFrame(1.0f / 60);
        state.ResumeTiming();
        for (auto& h : handles) h.kill();
        tweens.advanceFrame(1.0f / 60);
    }
    perItem(state);
}
BENCHMARK(BM_Tween_KillOneByOne)->Arg(250)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)->Complexity();

// A chain N deep of rectangle transforms (nested layout), its root moved,
// then every level's world matrix read, as drawing does.
void BM_Core_DeepTransforms(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    eng::World world;
    std::vector<eng::SceneObject*> chain;
    eng::SceneObject* parent = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        auto& o = world.createObject("Level", parent);
        o.transform().makeRect();
        o.transform().setAnchors({0, 0}, {1, 1});
        o.transform().setSizeDelta({-0.1f, -0.1f});
        o.transform().setAnchoredPosition({0.01f, 0});
        chain.push_back(&o);
        parent = &o;
    }
    float x = 0;
    for (auto _ : state) {
        chain.front()->transform().setLocalPosition({x += 0.5f, 0, 0});
        float sum = 0;
        for (eng::SceneObject* o : chain) sum += o->transform().localToWorld().transformPoint({}).x;
        benchmark::DoNotOptimize(sum);
    }
    perItem(state);
}
BENCHMARK(BM_Core_DeepTransforms)->Arg(250)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
