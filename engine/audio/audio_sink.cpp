#include "engine/audio/audio_sink.h"

#include <algorithm>
#include <cmath>

namespace eng {

NullSink::NullSink(Mixer& mixer, bool keepOutput, std::size_t blockFrames)
    : mixer_(mixer), keepOutput_(keepOutput), block_(std::max<std::size_t>(blockFrames, 1) * Mixer::kOutputChannels) {}

void NullSink::advance(float frameTime) {
    if (!(frameTime > 0.0f)) return;
    pendingFrames_ += static_cast<double>(frameTime) * mixer_.sampleRate();
    // A tiny epsilon keeps 0.1 s at 44.1 kHz from rounding down to 4409 frames.
    auto frames = static_cast<std::uint64_t>(std::floor(pendingFrames_ + 1e-6));
    pendingFrames_ = std::max(0.0, pendingFrames_ - static_cast<double>(frames));
    const std::size_t blockFrames = block_.size() / Mixer::kOutputChannels;
    while (frames > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, blockFrames));
        mixer_.update();  // this sink drains on the main thread, so it can pass queued commands on
        mixer_.render(block_.data(), n);
        if (keepOutput_) output_.insert(output_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(n * 2));
        framesRendered_ += n;
        frames -= n;
    }
}

}  // namespace eng
