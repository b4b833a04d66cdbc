/*
 * Builds clips from float, 16-bit or file-mapped samples and reads them back. Each factory sends
 * its layout through withLayout, which calls validate, and attaches the samples only if the result
 * has frames, so a rejected clip stays empty and holds no storage. Readers then pick the storage
 * by mapping_ and format_.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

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
    // Relies on the channel check above: a count of 0 would divide by zero here.
    if (samples % static_cast<std::size_t>(channels) != 0) {
        log::error("audio", "clip '" + name + "': " + std::to_string(samples) + " samples is not a whole number of frames");
        return false;
    }
    return true;
}

AudioClip AudioClip::withLayout(std::string name, int sampleRate, int channels, std::size_t samples, SampleFormat format) {
    AudioClip clip;
    // Has to run before the name is moved into the clip, since its messages use it.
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
    // A rejected or empty clip leaves the vector behind, so floats_ is filled only together with a
    // frame count.
    if (clip.frames_ > 0) clip.floats_ = std::move(interleaved);
    return clip;
}

AudioClip AudioClip::fromInt16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> interleaved) {
    AudioClip clip = withLayout(std::move(name), sampleRate, channels, interleaved.size(), SampleFormat::Int16);
    if (clip.frames_ > 0) clip.ints_ = std::move(interleaved);
    return clip;
}

AudioClip AudioClip::fromMapped(std::string name, int sampleRate, int channels, std::shared_ptr<const MappedFile> file,
                                std::size_t offset, std::size_t samples) {
    // The offset is compared with the size before the subtraction, which could otherwise wrap
    // around. Dividing the remaining bytes avoids overflow in a huge sample count: 100 bytes at
    // offset 44 leave 56, room for 28 samples.
    const bool fits = file && offset % alignof(std::int16_t) == 0 && offset <= file->bytes().size() &&
                      samples <= (file->bytes().size() - offset) / sizeof(std::int16_t);
    if (!fits) {
        log::error("audio", "clip '" + name + "': its samples do not fit in the file they are mapped from");
        return withLayout(std::move(name), sampleRate, channels, 0, SampleFormat::Int16);
    }
    AudioClip clip = withLayout(std::move(name), sampleRate, channels, samples, SampleFormat::Int16);
    if (clip.frames_ > 0) {
        clip.mapping_ = std::move(file);
        clip.mappedOffset_ = offset;
    }
    return clip;
}

void AudioClip::dropMappedFrames(std::size_t from, std::size_t to) const {
    if (!mapping_ || from >= to || from >= frames_) return;
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
    // Clamped after the early return, so from stays below to. For stereo, frames 10 to 20 at
    // offset 44 become 40 bytes from byte 84.
    to = std::min(to, frames_);
    mapping_->dropPages(mappedOffset_ + from * frameBytes, (to - from) * frameBytes);
}

std::span<const std::int16_t> AudioClip::int16Samples() const {
    if (!mapping_) return ints_;
    const auto* first = reinterpret_cast<const std::int16_t*>(mapping_->bytes().data() + mappedOffset_);
    return {first, frames_ * static_cast<std::size_t>(channels_)};
}

float AudioClip::sample(std::size_t frame, int channel) const {
    if (frame >= frames_) return 0.0f;
    // Right samples sit one past the left: stereo frame 3, channel 1 is index 7. Mono ignores the
    // channel.
    const std::size_t index = frame * static_cast<std::size_t>(channels_) + (channels_ == 2 && channel == 1 ? 1 : 0);
    if (format_ == SampleFormat::Float32) return floats_[index];
    return static_cast<float>(int16Samples()[index]) * (1.0f / 32768.0f);
}

}  // namespace eng
