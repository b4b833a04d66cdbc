#include "engine/platform/sdl_audio_sink.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/leak_check.h"

namespace eng {

namespace {

SDL_AudioDeviceID openDevice(int sampleRate, SDL_AudioCallback callback, void* user) {
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kOutputChannels;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = user;
    SDL_AudioSpec have{};
    // The mixer renders exactly this format; let SDL convert if the device differs.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(Mixer& mixer) {
    std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(mixer, 0));
    // First the driver the environment names (or SDL's choice), then the dummy
    // driver, which paces the callback like a real device on machines without one.
    for (const char* driver : {static_cast<const char*>(nullptr), "dummy"}) {
        const bool started = SDL_AudioInit(driver) == 0;
        keepLibrariesLoadedForLeakChecks();  // before a failed driver's libraries are unloaded again
        if (started) {
            sink->device_ = openDevice(mixer.sampleRate(), &SdlAudioSink::callback, sink.get());
            keepLibrariesLoadedForLeakChecks();
            if (sink->device_ != 0) break;
        }
        log::info("audio", std::string("audio driver ") + (driver ? driver : "default") + " unavailable: " + SDL_GetError());
        SDL_AudioQuit();
    }
    if (sink->device_ == 0) {
        log::warning("audio", "no audio output at all, running silent");
        return nullptr;
    }
    log::info("audio", std::string("audio through the ") + SDL_GetCurrentAudioDriver() + " driver");
    SDL_PauseAudioDevice(sink->device_, 0);
    return sink;
}

SdlAudioSink::~SdlAudioSink() {
    SDL_CloseAudioDevice(device_);
    SDL_AudioQuit();
}

void SdlAudioSink::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

const char* SdlAudioSink::driverName() const { return SDL_GetCurrentAudioDriver(); }

void SdlAudioSink::callback(void* self, unsigned char* stream, int bytes) {
    auto* sink = static_cast<SdlAudioSink*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * Mixer::kOutputChannels);
    sink->mixer_.render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng
