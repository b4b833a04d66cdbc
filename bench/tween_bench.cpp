/*
 * Times one frame's update of a tween manager whose thousand top-level animations repeat for ever,
 * so the load stays the same however many iterations run. Each animation reads and writes one
 * sprite through a pair of callbacks, and setup is outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween_manager.h"

namespace {

struct Sprite {
    eng::Vec3 position;
    eng::Vec3 scale{1, 1, 1};
};

// 1000 running tweens, a mix of moves, endless yoyo pulses and sequences, as
// one busy screen might have; one iteration is one frame's tween update.
void BM_Tween_ThousandTweens(benchmark::State& state) {
    eng::TweenManager tweens;
    // Sized once and not grown afterwards: the callbacks hold references to the elements, which a
    // reallocation would leave dangling.
    std::vector<Sprite> sprites(1000);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Sprite& s = sprites[i];
        eng::TweenAccess<eng::Vec3> position{[&s] { return s.position; },
                                             [&s](const eng::Vec3& v) { s.position = v; }, {}};
        eng::TweenAccess<eng::Vec3> scale{[&s] { return s.scale; }, [&s](const eng::Vec3& v) { s.scale = v; }, {}};
        switch (i % 3) {
            case 0:
                tweens.tween(position, {100, 50, 0}, 2.f).setLoops(-1, eng::LoopType::Yoyo);
                break;
            case 1:
                tweens.tween(scale, {1.2f, 1.2f, 1}, 0.2f).setLoops(-1, eng::LoopType::Yoyo).setEase(eng::Ease::InOutQuad);
                break;
            default: {
                auto seq = tweens.sequence();
                // Six legs of 0.2 s end back at the starting scale after 1.2 s; with the 2 s pause
                // a round lasts 3.2 s, or 192 frames.
                seq.append(tweens.tween(scale, {1.2f, 1.2f, 1}, 0.2f).setLoops(6, eng::LoopType::Yoyo))
                    .appendInterval(2.f)
                    .setLoops(-1);
                break;
            }
        }
    }
    for (auto _ : state) {
        tweens.advanceFrame(1.f / 60);
        benchmark::DoNotOptimize(sprites.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sprites.size()));
}
BENCHMARK(BM_Tween_ThousandTweens);

}  // namespace
