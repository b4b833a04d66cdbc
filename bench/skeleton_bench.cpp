#include <benchmark/benchmark.h>

#include <vector>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_loader.h"

// One frame of the guide character: advance its animation state, pose the
// skeleton and gather the quads a renderer would draw.
static void BM_Skeleton_UpdateAndPose(benchmark::State& state) {
    auto data = eng::loadSkeleton(std::string(RV_SOURCE_DIR) + "/content/characters/bexo.json");
    if (!data) {
        state.SkipWithError("guide skeleton missing");
        return;
    }
    eng::Skeleton skeleton(data);
    eng::AnimationState animation(data);
    animation.setAnimation(0, "Bexo_Cheers", true);
    std::vector<eng::AttachmentQuad> quads;
    for (auto _ : state) {
        animation.update(1.0f / 60.0f);
        animation.apply(skeleton);
        quads.clear();
        skeleton.collectQuads(quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_Skeleton_UpdateAndPose);
