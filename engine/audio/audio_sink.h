#pragma once
// Where the mixer's output goes. A device sink drains the mixer from its own
// callback; the null sink drains it on the main thread, paced by frame time, so
// headless runs and tests see clips end at deterministic moments.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Called once per frame by the main loop with the frame time. A device sink
    // that is paced by its own callback may ignore it.
    virtual void advance(float frameTime) = 0;
};

class NullSink final : public AudioSink {
public:
    // The mixer must outlive the sink. With `keepOutput` every rendered sample
    // is kept (for checks and listening); otherwise output is discarded.
    explicit NullSink(Mixer& mixer, bool keepOutput = false, std::size_t blockFrames = 1024);

    // Renders the whole number of frames that `frameTime` adds up to; the
    // fraction carries over to the next call. Negative times are ignored.
    void advance(float frameTime) override;

    std::uint64_t framesRendered() const { return framesRendered_; }
    // Interleaved stereo, only filled with `keepOutput`.
    const std::vector<float>& output() const { return output_; }
    void clearOutput() { output_.clear(); }

private:
    Mixer& mixer_;
    bool keepOutput_;
    std::vector<float> block_;
    double pendingFrames_ = 0.0;
    std::uint64_t framesRendered_ = 0;
    std::vector<float> output_;
};

}  // namespace eng
