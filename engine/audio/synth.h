#pragma once
// A small synthesiser that renders clips from authored parameters: a few soft
// waveforms with partials, ADSR envelopes, pitch slides, vibrato and tremolo,
// a state-variable filter with a cutoff sweep, and notes placed in time.
// Rendering is deterministic: noise is seeded per note.
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng::synth {

enum class Waveform { Sine, Triangle, SoftSquare, Noise };
enum class FilterMode { None, LowPass, HighPass, BandPass };

struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.7f;  // level in [0, 1]
    float release = 0.1f;
};

// An extra oscillator at a multiple of the note's frequency.
struct Partial {
    float ratio = 1.0f;
    float gain = 1.0f;
};

struct Filter {
    FilterMode mode = FilterMode::None;
    float cutoff = 2000.0f;    // Hz at the start of the note
    float cutoffEnd = 0.0f;    // Hz at the end of the note; 0 keeps the cutoff
    float resonance = 0.707f;  // Q
    int stages = 1;            // 2 runs the signal through twice, for a steeper slope
};

struct Modulation {
    float rate = 0.0f;   // Hz
    float depth = 0.0f;  // semitones for vibrato, fraction of the level for tremolo
};

struct Instrument {
    Waveform wave = Waveform::Sine;
    std::vector<Partial> partials{{1.0f, 1.0f}};
    Envelope envelope;
    float pitchSlide = 0.0f;  // semitones reached after slideTime
    float slideTime = 0.0f;   // seconds; 0 slides over the note's gate
    Modulation vibrato;
    Modulation tremolo;
    Filter filter;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left … 1 right; only stereo sounds use it
};

struct Note {
    std::size_t instrument = 0;  // index into SoundDesc::instruments
    float start = 0.0f;          // seconds
    float length = 0.1f;         // gate in seconds; the release follows
    float frequency = 440.0f;    // Hz (ignored by noise)
    float velocity = 1.0f;
};

struct SoundDesc {
    std::string name;
    // A loop has exactly `duration` seconds and the tails of its notes wrap
    // around to the start, so the end joins the beginning without a seam.
    bool loop = false;
    float duration = 0.0f;  // 0: until the last note has released (one-shots only)
    bool stereo = false;
    float peak = 0.5f;      // the loudest sample is scaled to this; 0 leaves levels as rendered
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

// Longest clip rendered, whatever the parameters say.
inline constexpr float kMaxDuration = 60.0f;

// The work a sound asks of the synthesiser: seconds of oscillator output,
// summed over its notes (each note's gate and release, times its partials).
float renderWork(const SoundDesc& desc);

// The most work one sound may ask for; a description that asks for more is
// refused rather than rendered for minutes.
inline constexpr float kMaxRenderWork = 1200.0f;  // the longest authored sound asks about 340

// Frequency of a note name such as "A4", "C#5" or "Bb3"; 0 if it is not one.
float noteFrequency(std::string_view name);

// The length in seconds a one-shot renders to (loops: their duration).
float renderedDuration(const SoundDesc& desc);

// Mixed in floats and kept as 16-bit samples. A stop requested through
// `stop` ends the work between two notes and gives an empty clip (a worker
// that is shutting down does not finish a music loop nobody will hear).
AudioClip render(const SoundDesc& desc, int sampleRate, std::stop_token stop = {});

}  // namespace eng::synth
