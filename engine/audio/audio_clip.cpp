#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace eng {

bool AudioClip::validate(const std::string& name, int sampleRate, int channels, std::size_t samples) {
    if (channels != 1 && channels != 2) {
        log::error("audio", "clip '" + name + "': " + std::to_string(channels) + " channels, only mono and stereo are supported");
        return false;
    }
    if (sampleRate <= 0) {
        log::error("audio", "clip '" + name + "': sample rate " + std::to_string(sampleRate) + " is not positive");
        return false;
    }
    if (samples % static_cast<std::size_t>(channels) != 0) {
        log::error("audio", "clip '" + name + "': " + std::to_string(samples) + " samples is not a whole number of frames");
        return false;
    }
    return true;
}

AudioClip AudioClip::withLayout(std::string name, int sampleRate, int channels, std::size_t samples, SampleFormat format) {
    AudioClip clip;
    const bool valid = validate(name, sampleRate, channels, samples);
    clip.name_ = std::move(name);
    if (!valid) return clip;
    clip.sampleRate_ = sampleRate;
    clip.channels_ = channels;
    clip.format_ = format;
    clip.frames_ = samples / static_cast<std::size_t>(channels);
    return clip;
}

AudioClip AudioClip::fromFloat(std::string name, int sampleRate, int channels, std::vector<float> interleaved) {
    AudioClip clip = withLayout(std::move(name), sampleRate, channels, interleaved.size(), SampleFormat::Float32);
    if (clip.frames_ > 0) clip.floats_ = std::move(interleaved);
    return clip;
}

AudioClip AudioClip::fromInt16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> interleaved) {
    AudioClip clip = withLayout(std::move(name), sampleRate, channels, interleaved.size(), SampleFormat::Int16);
    if (clip.frames_ > 0) clip.ints_ = std::move(interleaved);
    return clip;
}

float AudioClip::sample(std::size_t frame, int channel) const {
    if (frame >= frames_) return 0.0f;
    const std::size_t index = frame * static_cast<std::size_t>(channels_) + (channels_ == 2 && channel == 1 ? 1 : 0);
    if (format_ == SampleFormat::Float32) return floats_[index];
    return static_cast<float>(ints_[index]) * (1.0f / 32768.0f);
}

}  // namespace eng
