#include <benchmark/benchmark.h>

#include "engine/math/vec.h"

static void BM_Math_Vec3Lerp(benchmark::State& state) {
    eng::Vec3 a{1, 2, 3}, b{4, 5, 6};
    float t = 0;
    for (auto _ : state) {
        t += 0.001f;
        benchmark::DoNotOptimize(eng::lerp(a, b, t));
    }
}
BENCHMARK(BM_Math_Vec3Lerp);
