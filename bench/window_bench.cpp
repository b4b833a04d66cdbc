// The CPU share of the start screen shown in a window by the window front-end
// (real time, vsync, sound through the dummy driver), beside a loop on the same
// window that only clears and presents at 60 frames per second. Measured over
// three seconds after one and a half to settle, as process CPU time (the GL
// driver's threads included). Run under xvfb-run for a real window.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>

#include "bench/main_scene.h"
#include "engine/app/headless_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/window_front_end.h"
#include "engine/tween/tween_animation.h"

namespace {

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `loop` (which returns when SDL_QUIT arrives) and gives the cores it kept busy once settled.
template <class Loop>
double settledCores(Loop&& loop) {
    double cores = 0;
    std::thread sampler([&cores] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const double before = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cores = (processCpuSeconds() - before) / seconds;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    loop();
    sampler.join();
    return cores;
}

void clearOnlyLoop(SDL_Renderer* renderer) {
    for (bool running = true; running;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 31, 28, 26, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        const double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
}

enum class Idle { AsAuthored, Still };

// As authored the start button pulses for ever, so the screen is never
// still; `still` holds the pulse at rest to measure a screen where nothing moves.
void BM_Window_IdleCpu(benchmark::State& state, Idle idle) {
    // A real window when there is a display, even after the render
    // benchmarks of this run chose the offscreen driver (which shows nothing).
    const char* display = std::getenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::log::setMinimumLevel(eng::LogLevel::Warning);
    double game = 0, clearOnly = 0, presentedShare = 0;
    for (auto _ : state) {
        eng::HeadlessApp app{{1.0f / 60, {1280, 720}, 1}};
        if (!rvbench::loadMainScene(app.world())) return state.SkipWithError("the main scene does not load");
        app.runSeconds(2);  // the start screen has come in
        if (idle == Idle::Still)
            for (eng::SceneObject* root : app.world().roots())
                for (auto* pulse : root->componentsInChildren<eng::TweenAnimation>(true)) pulse->rewind();
        auto frontEnd = eng::WindowFrontEnd::open({});
        if (!frontEnd) return state.SkipWithError("no window");
        game = settledCores([&] { frontEnd->run(app.world()); });
        presentedShare = double(frontEnd->framesPresented()) / double(std::max(1LL, frontEnd->framesShown()));
        clearOnly = settledCores([&] { clearOnlyLoop(frontEnd->window().renderer()); });
    }
    state.counters["game_cores"] = game;
    state.counters["clear_loop_cores"] = clearOnly;
    state.counters["ratio"] = game / std::max(clearOnly, 1e-3);
    state.counters["presented_share"] = presentedShare;
}
BENCHMARK_CAPTURE(BM_Window_IdleCpu, still, Idle::Still)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Window_IdleCpu, as_authored, Idle::AsAuthored)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
