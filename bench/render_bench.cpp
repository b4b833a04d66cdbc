// Our renderer against SDL drawing the same quads itself, and the time from
// process start to the first frame shown. Frames are drawn through SDL's
// offscreen video driver with the opengl renderer; every iteration ends with
// a one-pixel read-back so the GPU queue is flushed inside the timing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/quat.h"
#include "engine/platform/scene_renderer.h"
#include "engine/platform/window.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/game_types.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"

extern char** environ;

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

fs::path buildFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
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
        auto& world = app.world();
        eng::EngineSetup setup;
        setup.contentFolder = RV_SOURCE_DIR "/content";
        setup.artFolder = buildFolder() / "content" / "art";
        eng::installEngineSystems(world, setup);
        world.addSystem<eng::FixedDeviceServices>().language = "English";
        rv::LoadTranslationFolder(setup.contentFolder / "localization", rv::Localization::Of(world));
        const eng::SceneTypes types = rv::MakeSceneTypes();
        const eng::SceneLoader loader(types, world.system<eng::AssetSystem>()->library(), setup.contentFolder);
        if (!loader.load(world, "scenes/main.json")) return false;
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

void BM_Render_SceneFrame(benchmark::State& state, Screen which) {
    QuadScreen screen(which);
    if (!screen.window) return state.SkipWithError("no offscreen window");
    if (!screen.loaded) return state.SkipWithError("the main scene does not load");
    for (auto _ : state) {
        screen.renderer->draw(screen.app.world());
        flushGpu(screen.window->renderer());
    }
    state.counters["quads"] = screen.renderer->lastFrame().quads;
    state.counters["batches"] = screen.renderer->lastFrame().batches;
}
BENCHMARK_CAPTURE(BM_Render_SceneFrame, start_screen, Screen::StartScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render_SceneFrame, busy_screen, Screen::BusyScreen)->Unit(benchmark::kMillisecond);

// The same quads, recorded once from our renderer, sent by hand: one
// SDL_RenderGeometry call per quad, with everything precomputed.
void BM_Render_RawSdlQuads(benchmark::State& state, Screen which) {
    QuadScreen screen(which);
    if (!screen.window) return state.SkipWithError("no offscreen window");
    if (!screen.loaded) return state.SkipWithError("the main scene does not load");
    std::vector<eng::DrawnBatch> batches;
    screen.renderer->setRecorder(&batches);
    screen.renderer->draw(screen.app.world());
    screen.renderer->setRecorder(nullptr);
    SDL_Renderer* sdl = screen.window->renderer();
    const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 31, 28, 26, 255);
        SDL_RenderClear(sdl);
        for (const auto& batch : batches)
            for (std::size_t v = 0; v + 4 <= batch.vertices.size(); v += 4)
                SDL_RenderGeometry(sdl, batch.texture, batch.vertices.data() + v, 4, quadIndices, 6);
        flushGpu(sdl);
    }
    state.counters["quads"] = screen.renderer->lastFrame().quads;
}
BENCHMARK_CAPTURE(BM_Render_RawSdlQuads, start_screen, Screen::StartScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render_RawSdlQuads, busy_screen, Screen::BusyScreen)->Unit(benchmark::kMillisecond);

fs::path gameBinary() { return buildFolder() / "game" / "relicvale"; }

// From spawning the game to its exit after one frame drawn and shown.
void BM_Render_StartToFirstFrame(benchmark::State& state) {
    useOffscreenVideo();
    const fs::path binary = gameBinary();
    if (!fs::exists(binary)) return state.SkipWithError("relicvale is not built next to the benchmarks");
    const fs::path data = fs::temp_directory_path() / "relicvale-bench-data";
    std::string program = binary.string(), frames = "--frames", one = "1", dataDir = "--data-dir",
                dataPath = data.string(), offline = "--offline";
    char* argv[] = {program.data(), frames.data(), one.data(), dataDir.data(), dataPath.data(), offline.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start relicvale");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("relicvale failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_Render_StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
