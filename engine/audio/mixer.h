#pragma once
// The mixer: a fixed pool of voices, each playing one clip with its own volume
// and loop flag, summed into interleaved stereo float output.
//
// Two threads meet here. The main thread owns `Voice` handles and changes them;
// every change travels as a command through a lock-free queue. The drain call
// `render` runs on whatever thread the sink uses (a device callback, or the main
// thread for the null sink); it applies the pending commands, mixes, and
// publishes each voice's state through one atomic word. `render` never blocks
// and never allocates: the pool, the queue and the published states are sized
// at construction.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace eng {

namespace detail {
class MixerCore;
}

struct MixerConfig {
    int sampleRate = 44100;
    std::size_t voiceCount = 128;
    std::size_t commandCapacity = 1024;
};

// One voice of the mixer, owned by the main thread. Move-only; reads as none
// (false) when default-made, moved from, released, when the pool was full of
// loops, or once a new sound has taken the voice over (see createVoice).
// Every query on a none voice answers "not playing", time 0, volume 0.
class Voice {
public:
    Voice() = default;
    ~Voice();
    Voice(Voice&& other) noexcept;
    Voice& operator=(Voice&& other) noexcept;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    explicit operator bool() const { return live(); }

    // Changing the clip stops the voice.
    void setClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip() const;

    // Starts from the beginning; restarts a voice that is playing. Without a
    // clip (or with an empty one) nothing plays.
    void play();
    void stop();
    // True from `play` until `stop`, or until a one-shot has ended in the mix.
    bool isPlaying() const;
    // Play position in seconds of the clip.
    double time() const;

    // Volume in [0, 1] (clamped); applies at once, with a short ramp against clicks.
    void setVolume(float volume);
    float volume() const;
    // Turning the loop flag off while playing ends the voice after the current pass.
    void setLoop(bool loop);
    bool loop() const;

    // Gives the voice back to the pool; the handle reads as none afterwards.
    void release();

private:
    friend class Mixer;
    Voice(std::shared_ptr<detail::MixerCore> core, std::uint32_t slot, std::uint32_t owner);
    bool live() const;

    std::shared_ptr<detail::MixerCore> core_;
    std::uint32_t slot_ = 0;
    std::uint32_t owner_ = 0;
};

class Mixer {
public:
    static constexpr int kOutputChannels = 2;

    explicit Mixer(MixerConfig config = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const;
    std::size_t voiceCount() const;

    // Main thread. When every voice is taken, the new voice takes over the
    // quietest one-shot (one that has ended, else the lowest volume, else the
    // oldest); the first time in a mixer's life this is logged. Loops (music)
    // are never taken over: with every voice looping, a none voice (with a warning).
    Voice createVoice();
    std::size_t freeVoiceCount() const;
    void setMasterVolume(float volume);
    float masterVolume() const;
    // Main thread, once per frame: hands over commands that did not fit in the
    // queue and takes back voices and clips the drain side has let go of.
    void update();

    // Drain side: fills `frames` interleaved stereo frames (2 × frames floats).
    void render(float* stereoOut, std::size_t frames) noexcept;

private:
    std::shared_ptr<detail::MixerCore> core_;
};

}  // namespace eng
