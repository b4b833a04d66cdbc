// Audio costs: synthesising every authored sound at load, and the mixer's
// drain call with many voices.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"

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

}  // namespace
