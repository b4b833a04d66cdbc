#include <benchmark/benchmark.h>

#include <vector>

#include "engine/particles/particle_simulator.h"
#include "engine/physics/ray_cast_2d.h"

// One frame of a looping effect holding a thousand live particles.
static void BM_Particles_SimulateThousand(benchmark::State& state) {
    eng::ParticleSystemDesc desc;
    desc.loop = true;
    desc.emissionRate = 1000;
    desc.lifetime = 1;
    desc.maxParticles = 1000;
    desc.startSpeed = {50, 150};
    desc.gravity = {0, -300};
    desc.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    desc.sizeOverLifetime.keys = {{0, 0.5f}, {0.3f, 1}, {1, 0}};
    eng::ParticleSimulator sim(desc);
    sim.play();
    for (int i = 0; i < 120; ++i) sim.step(1.0f / 60);  // reach the steady state
    for (auto _ : state) {
        sim.step(1.0f / 60);
        benchmark::DoNotOptimize(sim.particles().data());
    }
    state.counters["particles"] = static_cast<double>(sim.particleCount());
}
BENCHMARK(BM_Particles_SimulateThousand);

// A downward cast over a room's worth of shelves and exhibits.
static void BM_Physics_RayCast(benchmark::State& state) {
    std::vector<eng::RayShape2D> shapes;
    for (int i = 0; i < 64; ++i) {
        float x = static_cast<float>(i % 8) * 3;
        float y = static_cast<float>(i / 8) * -2;
        shapes.push_back({{{x, y}, {1.2f, 0.2f}, static_cast<float>(i % 3) * 10}, i % 5 == 0 ? 2 : 0});
    }
    float x = 0;
    for (auto _ : state) {
        x = x > 24 ? 0 : x + 0.37f;
        benchmark::DoNotOptimize(eng::rayCastClosest(shapes, {x, 5}, {0, -1}));
    }
}
BENCHMARK(BM_Physics_RayCast);
