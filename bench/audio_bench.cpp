// Audio costs: synthesising every authored sound at load, the mixer's drain
// call with many voices, and a frame of the sound manager with many copies.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_library.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/effects/sound_manager.h"
#include "game/framework/loaded_world.h"

namespace {

std::string soundFileText() {
    std::ifstream in(std::filesystem::path(RV_SOURCE_DIR) / "content/sounds/sounds.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_Audio_RenderAllSounds(benchmark::State& state) {
    const std::string text = soundFileText();
    for (auto _ : state) {
        eng::SoundBank bank;
        bank.loadText(text, 44100);
        benchmark::DoNotOptimize(bank.size());
    }
}
BENCHMARK(BM_Audio_RenderAllSounds)->Unit(benchmark::kMillisecond);

// One 60 fps frame's worth of output (735 frames at 44.1 kHz) with N looping voices.
void BM_Audio_MixFrame(benchmark::State& state) {
    eng::Mixer mixer({44100, 128, 1024});
    auto clip = std::make_shared<const eng::AudioClip>(eng::AudioClip::fromFloat("c", 44100, 1, std::vector<float>(44100, 0.1f)));
    std::vector<eng::Voice> voices;
    for (int i = 0; i < state.range(0); ++i) {
        voices.push_back(mixer.createVoice());
        voices.back().setClip(clip);
        voices.back().setLoop(true);
        voices.back().play();
    }
    std::vector<float> out(735 * 2);
    for (auto _ : state) {
        mixer.render(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Audio_MixFrame)->Arg(8)->Arg(50)->Unit(benchmark::kMicrosecond);

class BenchAudio : public eng::AudioSystem {
public:
    eng::Mixer& mixer() override { return mixer_; }
    void onRender() override { sink_.advance(world().time().deltaTime()); }

private:
    eng::Mixer mixer_{{44100, 128, 1024}};
    eng::NullSink sink_{mixer_};
};

// One frame of the sound manager, the world and the mixer with 50 live
// looping copies under one object.
void BM_Audio_SoundManagerFrameFiftyCopies(benchmark::State& state) {
    eng::World world;
    rv::LoadedWorld::Scope scope(world);
    world.addSystem<BenchAudio>();
    eng::SceneObject& managerObject = world.createObject("SoundManager");
    auto& manager = managerObject.addComponent<rv::SoundManager>();
    eng::SceneObject& templ = world.createObject("SFX_Clean_Brush", &managerObject);
    auto& source = templ.addComponent<eng::AudioSource>();
    source.setClip(std::make_shared<const eng::AudioClip>(eng::AudioClip::fromFloat("c", 44100, 1, std::vector<float>(44100, 0.01f))));
    source.setLoop(true);
    templ.addComponent<rv::SoundController>().SetSoundType(rv::ESoundType::SFX_Clean_Brush);
    manager.Init();
    eng::SceneObject& stage = world.createObject("Stage");
    for (int i = 0; i < 50; ++i) manager.Play(rv::ESoundType::SFX_Clean_Brush, &stage);
    for (auto _ : state) {
        manager.OnUpdate();
        benchmark::DoNotOptimize(manager.IsPlaying(rv::ESoundType::SFX_Clean_Brush, &stage));
        world.runFrame(1.0f / 60);
    }
    state.counters["copies"] = static_cast<double>(manager.ActivateList().size());
}
BENCHMARK(BM_Audio_SoundManagerFrameFiftyCopies)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

struct QuietAudio : eng::AudioSystem {
    eng::Mixer& mixer() override { return mixer_; }
    eng::Mixer mixer_;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The main thread's cost of starting a music loop that was never played, with
// music rendered off the frame as in a window run: play() and the frame after
// it, in the main thread's own CPU time (the worker renders meanwhile).
// `wall_ms` is the same stretch in wall time; `ready_ms` how long until the
// loop was handed over (it starts at that frame boundary).
void BM_Audio_FirstUseMusic(benchmark::State& state) {
    std::vector<double> wall, ready;
    for (auto _ : state) {
        eng::World world;
        world.addSystem<QuietAudio>();
        auto& library = world.addSystem<eng::SoundLibrary>(std::filesystem::path(RV_SOURCE_DIR) / "content");
        library.preload();
        auto& source = world.createObject("Music").addComponent<eng::AudioSource>();
        *static_cast<std::string*>(source.type().fields.find("sound")->address(source)) = "SFX_BGM_Title";
        source.setLoop(true);
        library.setBackgroundRendering(true);
        world.runFrame(1.0f / 60);
        const auto asked = std::chrono::steady_clock::now();
        const double cpuBefore = threadCpuMs();
        source.play();
        world.runFrame(1.0f / 60);
        state.SetIterationTime((threadCpuMs() - cpuBefore) / 1e3);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
        while (library.rendering("SFX_BGM_Title")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.runFrame(1.0f / 60);
        }
        ready.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
        if (!source.isPlaying()) state.SkipWithError("the loop did not start once ready");
    }
    std::sort(wall.begin(), wall.end());
    std::sort(ready.begin(), ready.end());
    state.counters["wall_ms"] = wall[wall.size() / 2];
    state.counters["ready_ms"] = ready[ready.size() / 2];
}
BENCHMARK(BM_Audio_FirstUseMusic)->UseManualTime()->Iterations(7)->Unit(benchmark::kMicrosecond);

}  // namespace
