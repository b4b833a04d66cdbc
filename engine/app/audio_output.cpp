/*
 * Feeds a mixer's sound to one replaceable sink, which is advanced by unscaled frame time after
 * the mixer's update and only while not paused.
 */
#include "engine/app/audio_output.h"

#include "engine/core/world.h"

namespace eng {

AudioOutput::AudioOutput(MixerConfig config) : mixer_(config), sink_(std::make_unique<NullSink>(mixer_)) {}

// The sink drains the mixer: it must go first.
AudioOutput::~AudioOutput() { sink_.reset(); }

void AudioOutput::setSink(std::unique_ptr<AudioSink> sink, std::function<void(bool)> pauseDevice) {
    sink_ = sink ? std::move(sink) : std::make_unique<NullSink>(mixer_);
    pauseDevice_ = std::move(pauseDevice);
    // A sink swapped in during a pause missed the setPaused call, so its device is told here.
    if (paused_ && pauseDevice_) pauseDevice_(true);
}

void AudioOutput::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (pauseDevice_) pauseDevice_(paused);
}

void AudioOutput::onRender() {
    mixer_.update();
    if (!paused_) sink_->advance(world().time().unscaledDeltaTime());
}

}  // namespace eng
