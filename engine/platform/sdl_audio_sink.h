#pragma once
// The mixer's device sink: SDL's audio callback drains the mixer. When no
// audio device can be opened the game stays silent rather than failing: the
// caller falls back to a NullSink.
#include <memory>

#include "engine/audio/audio_sink.h"

namespace eng {

class SdlAudioSink final : public AudioSink {
public:
    // Opens the default device, then SDL's dummy driver; returns none (and logs)
    // when neither opens. The mixer must outlive the sink.
    static std::unique_ptr<SdlAudioSink> open(Mixer& mixer);
    ~SdlAudioSink() override;

    // Paced by the device callback; frame time is not needed.
    void advance(float) override {}
    void setPaused(bool paused);
    const char* driverName() const;

private:
    SdlAudioSink(Mixer& mixer, unsigned device) : mixer_(mixer), device_(device) {}
    static void callback(void* self, unsigned char* stream, int bytes);

    Mixer& mixer_;
    unsigned device_;
};

}  // namespace eng
