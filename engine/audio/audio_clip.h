#pragma once
// A clip of PCM audio: mono or stereo, float or 16-bit integer samples,
// interleaved, at its own sample rate. Clips are immutable once made and are
// shared between the sources that play them. 16-bit samples may stay in a
// mapped file (sounds the build rendered ahead).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/io/mapped_file.h"

namespace eng {

enum class SampleFormat { Float32, Int16 };

class AudioClip {
public:
    AudioClip() = default;

    // Invalid input (channel count other than 1 or 2, a sample rate that is
    // not positive, a sample count that is not a whole number of frames) is
    // logged and gives an empty clip with the given name.
    static AudioClip fromFloat(std::string name, int sampleRate, int channels, std::vector<float> interleaved);
    static AudioClip fromInt16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> interleaved);
    // 16-bit samples that stay in a mapped file (`samples` of them from byte
    // `offset`, which must be even); an empty clip (logged) if they do not fit.
    static AudioClip fromMapped(std::string name, int sampleRate, int channels, std::shared_ptr<const MappedFile> file,
                                std::size_t offset, std::size_t samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    std::size_t frameCount() const { return frames_; }
    bool empty() const { return frames_ == 0; }
    // Length in seconds.
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }

    // Sample of one channel in [-1, 1]; a mono clip answers the same for both channels.
    float sample(std::size_t frame, int channel) const;

    std::span<const float> floatSamples() const { return floats_; }
    std::span<const std::int16_t> int16Samples() const;
    // Bytes of samples kept in a mapped file (0 for samples in memory).
    std::size_t mappedBytes() const { return mapping_ ? frames_ * static_cast<std::size_t>(channels_) * sizeof(std::int16_t) : 0; }
    // For samples in a mapped file: lets the system have back the memory of
    // frames [from, to) (read from the file again if played again).
    void dropMappedFrames(std::size_t from, std::size_t to) const;

private:
    static bool validate(const std::string& name, int sampleRate, int channels, std::size_t samples);
    // A clip with the given layout and no samples yet; empty (and logged) when the layout is invalid.
    static AudioClip withLayout(std::string name, int sampleRate, int channels, std::size_t samples, SampleFormat format);

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    SampleFormat format_ = SampleFormat::Float32;
    std::size_t frames_ = 0;
    std::vector<float> floats_;
    std::vector<std::int16_t> ints_;
    std::shared_ptr<const MappedFile> mapping_;  // when the 16-bit samples stay in a file
    std::size_t mappedOffset_ = 0;
};

}  // namespace eng
