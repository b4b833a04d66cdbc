/*
 * Times three kinds of per-frame work: stepping a single particle simulator, casting rays against
 * a list of boxes, and running the particle manager with the world that holds its copies. The two
 * particle benchmarks run their effects forward before the timed loop, so the figures describe a
 * steady load, not the ramp-up. Their counters show how much was still live at the end.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/particles/particle_simulator.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/ray_cast_2d.h"
#include "game/effects/particle_manager.h"
#include "game/framework/loaded_world.h"

// One frame of a looping effect holding a thousand live particles.
static void BM_Particles_SimulateThousand(benchmark::State& state) {
    eng::ParticleSystemDesc desc;
    desc.loop = true;
    // The rate times the lifetime gives the load: 1000 per second living 1 s is 1000 particles,
    // exactly the cap below.
    desc.emissionRate = 1000;
    desc.lifetime = 1;
    desc.maxParticles = 1000;
    desc.startSpeed = {50, 150};
    desc.gravity = {0, -300};
    desc.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    desc.sizeOverLifetime.keys = {{0, 0.5f}, {0.3f, 1}, {1, 0}};
    eng::ParticleSimulator sim(desc);
    sim.play();
    // 120 steps are 2 s, twice the lifetime, so deaths already balance births.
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
        // Eight columns 3 apart and eight rows 2 apart: i = 13 lands at x = 15, y = -2.
        float x = static_cast<float>(i % 8) * 3;
        float y = static_cast<float>(i / 8) * -2;
        shapes.push_back({{{x, y}, {1.2f, 0.2f}, static_cast<float>(i % 3) * 10}, i % 5 == 0 ? 2 : 0});
    }
    float x = 0;
    for (auto _ : state) {
        // The origin sweeps right above the top row and wraps after passing 24, so rays meet
        // columns as well as gaps.
        x = x > 24 ? 0 : x + 0.37f;
        benchmark::DoNotOptimize(eng::rayCastClosest(shapes, {x, 5}, {0, -1}));
    }
}
BENCHMARK(BM_Physics_RayCast);

// One frame of the particle manager and the particle systems with 50 live
// copies of a small effect under one screen.
static void BM_Particles_ManagerFrameFiftyCopies(benchmark::State& state) {
    eng::World world;
    rv::LoadedWorld::Scope scope(world);
    world.addSystem<eng::ParticleWorldSystem>();
    eng::SceneObject& managerObject = world.createObject("ParticleManager");
    auto& manager = managerObject.addComponent<rv::ParticleManager>();
    eng::SceneObject& templ = world.createObject("FX_ShineStar", &managerObject);
    eng::ParticleSystemDesc desc;
    desc.duration = 1e6f;  // never ends while measured
    // 12 per second for 1 s keeps about 12 particles per copy, below the cap of 16.
    desc.emissionRate = 12;
    desc.lifetime = 1;
    desc.maxParticles = 16;
    desc.playOnActivate = false;
    templ.addComponent<eng::ParticleSystem>().setDescription(desc);
    // The field is looked up by its name as a string, so renaming it must be matched here.
    auto& controller = templ.addComponent<rv::ParticleController>();
    *static_cast<rv::EParticleType*>(controller.type().fields.find("_particleType")->address(controller)) =
        rv::EParticleType::FX_ShineStar;
    manager.Init();
    eng::SceneObject& stage = world.createObject("Stage");
    for (int i = 0; i < 50; ++i) {
        manager.Play(eng::Vec3{static_cast<float>(i) * 10, 0, 0}, rv::EParticleType::FX_ShineStar, &stage);
    }
    // 90 frames are 1.5 s, longer than a particle lives.
    for (int i = 0; i < 90; ++i) world.runFrame(1.0f / 60);
    for (auto _ : state) {
        // Called directly so the manager's own work is timed too.
        manager.OnUpdate();
        world.runFrame(1.0f / 60);
    }
    state.counters["copies"] = static_cast<double>(manager.ActivateList().size());
}
BENCHMARK(BM_Particles_ManagerFrameFiftyCopies);
