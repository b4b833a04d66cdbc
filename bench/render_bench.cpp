// Our renderer against SDL drawing the same quads itself. Frames are drawn
// through SDL's offscreen video driver with the opengl renderer; every frame
// ends with a one-pixel read-back so the GPU queue is flushed inside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/main_scene.h"
#include "engine/app/headless_app.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/quat.h"
#include "engine/platform/scene_renderer.h"
#include "engine/platform/window.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

namespace fs = std::filesystem;

void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("MESA_SHADER_CACHE_DIR", (fs::temp_directory_path() / "relicvale-mesa-cache").c_str(), 0);
}

void flushGpu(SDL_Renderer* renderer) {
    const SDL_Rect one{0, 0, 1, 1};
    std::uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

enum class Screen { StartScreen, BusyScreen };

// A 1920 × 1080 offscreen window and a world showing one of two screens: the
// game's start screen from the main scene, or a busy synthetic screen of 300
// rotated, tinted 96-pixel sprites over four pictures, a backdrop and labels.
struct QuadScreen {
    explicit QuadScreen(Screen screen) {
        useOffscreenVideo();
        eng::log::setMinimumLevel(eng::LogLevel::Warning);
        eng::WindowConfig config;
        config.width = 1920;
        config.height = 1080;
        window = eng::Window::open(config);
        if (!window) return;
        renderer = std::make_unique<eng::SceneRenderer>(window->renderer());
        loaded = screen == Screen::StartScreen ? loadMainScene() : (buildBusyScreen(300), true);
    }

    // The game as it starts, run for two seconds so the start screen has come in.
    bool loadMainScene() {
        if (!rvbench::loadMainScene(app.world())) return false;
        app.runSeconds(2);
        return true;
    }

    void buildBusyScreen(int count) {
        auto& world = app.world();
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<eng::Canvas>();
        std::vector<std::shared_ptr<eng::Sprite>> sprites;
        for (int k = 0; k < 4; ++k) {
            auto texture = std::make_shared<eng::Texture>(96, 96, eng::Color32{200, 180, 150, 255}, "picture");
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 96; ++x)
                    if ((x - 48) * (x - 48) + (y - 48) * (y - 48) > 46 * 46) texture->setPixel(x, y, {0, 0, 0, 0});
            texture->apply();
            sprites.push_back(eng::Sprite::over(texture));
        }
        place(canvas, {0, 0}, {1920, 1080}).addComponent<eng::Image>().color = eng::Color{0.3f, 0.5f, 0.4f, 1};
        for (int i = 0; i < count; ++i) {
            auto& o = place(canvas, {float((i * 131) % 1820), float((i * 71) % 980)}, {96, 96});
            o.transform().setLocalRotation(eng::Quat::fromEuler({0, 0, float(i * 17 % 360)}));
            auto& image = o.addComponent<eng::Image>();
            image.sprite = sprites[static_cast<std::size_t>(i / 8) % sprites.size()];
            image.color = eng::Color{1, float(i % 7) / 7, float(i % 5) / 5, 0.9f};
        }
        for (int i = 0; i < 4; ++i) {
            auto& label = place(canvas, {100.0f + 400 * i, 40}, {360, 80}).addComponent<eng::Text>();
            label.text = i % 2 ? "隐私策略" : "Privacy Policy";
        }
        app.runFrame();
    }

    eng::SceneObject& place(eng::SceneObject& parent, eng::Vec2 at, eng::Vec2 size) {
        auto& o = app.world().createObject("Item", &parent);
        auto& t = o.transform();
        t.makeRect();
        t.setAnchors({0, 0}, {0, 0});
        t.setPivot({0.5f, 0.5f});
        t.setSizeDelta(size);
        t.setAnchoredPosition(at + size * 0.5f);
        return o;
    }

    eng::HeadlessApp app{{1.0f / 60, {1920, 1080}, 1}};
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::SceneRenderer> renderer;
    bool loaded = false;
};

// Our renderer and SDL drawing the same quads by hand (recorded once from our
// renderer: one SDL_RenderGeometry call per quad, everything precomputed),
// alternating frame by frame in one run so that a busy machine slows both
// alike. `build_ms` is our renderer's own CPU time per frame before anything
// goes to SDL (render order, quads, batches); the rest is SDL and the fill.
void BM_Render_SceneFrameBesideRawSdlQuads(benchmark::State& state, Screen which) {
    QuadScreen screen(which);
    if (!screen.window) return state.SkipWithError("no offscreen window");
    if (!screen.loaded) return state.SkipWithError("the main scene does not load");
    SDL_Renderer* sdl = screen.window->renderer();
    std::vector<eng::DrawnBatch> batches;
    screen.renderer->setRecorder(&batches);
    screen.renderer->draw(screen.app.world());
    screen.renderer->setRecorder(nullptr);
    flushGpu(sdl);
    const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    auto rawFrame = [&] {
        SDL_SetRenderDrawColor(sdl, 31, 28, 26, 255);
        SDL_RenderClear(sdl);
        for (const auto& batch : batches)
            for (std::size_t v = 0; v + 4 <= batch.vertices.size(); v += 4)
                SDL_RenderGeometry(sdl, batch.texture, batch.vertices.data() + v, 4, quadIndices, 6);
        flushGpu(sdl);
    };
    auto sceneFrame = [&] {
        screen.renderer->draw(screen.app.world());
        flushGpu(sdl);
    };
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto&& frame) {
        const auto start = Clock::now();
        frame();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> scene, raw, build;
    for (auto _ : state) {
        const bool sceneFirst = scene.size() % 2 == 0;
        if (!sceneFirst) raw.push_back(timed(rawFrame));
        scene.push_back(timed(sceneFrame));
        build.push_back(screen.renderer->lastFrame().buildSeconds * 1000);
        if (sceneFirst) raw.push_back(timed(rawFrame));
        state.SetIterationTime(scene.back() / 1000);
    }
    auto medianOf = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["scene_ms"] = medianOf(scene);
    state.counters["raw_ms"] = medianOf(raw);
    state.counters["ratio"] = medianOf(scene) / std::max(medianOf(raw), 1e-9);
    state.counters["build_ms"] = medianOf(build);
    state.counters["quads"] = screen.renderer->lastFrame().quads;
    state.counters["batches"] = screen.renderer->lastFrame().batches;
}
BENCHMARK_CAPTURE(BM_Render_SceneFrameBesideRawSdlQuads, start_screen, Screen::StartScreen)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render_SceneFrameBesideRawSdlQuads, busy_screen, Screen::BusyScreen)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
