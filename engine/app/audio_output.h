#pragma once
// The world's sound output: the mixer every audio source plays through and
// the sink that drains it. Starts with a NullSink (silent, paced by frame
// time, deterministic); the window front-end swaps in the device sink.
//
//     eng::Mixer& mixer = world.system<eng::AudioSystem>()->mixer();
//
// While paused (the app is minimised or in the background) the sink is not
// advanced and the device is told to stop asking for samples, so every
// voice resumes where it was.
#include <functional>
#include <memory>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"

namespace eng {

class AudioOutput final : public AudioSystem {
public:
    explicit AudioOutput(MixerConfig config = {});
    ~AudioOutput() override;

    Mixer& mixer() override { return mixer_; }
    AudioSink& sink() { return *sink_; }

    // Replaces the sink (none: a NullSink again). `pauseDevice` is called with
    // true/false when output pauses and resumes (device sinks stop their callback).
    void setSink(std::unique_ptr<AudioSink> sink, std::function<void(bool)> pauseDevice = {});

    void setPaused(bool paused);
    bool paused() const { return paused_; }

    void onRender() override;

private:
    Mixer mixer_;
    std::unique_ptr<AudioSink> sink_;
    std::function<void(bool)> pauseDevice_;
    bool paused_ = false;
};

}  // namespace eng
