/*
 * Turns a sound description into a 16-bit clip by adding up its notes in one float buffer. Each
 * note runs in blocks of kControlBlock samples: oscillators or noise fill a block, the filter
 * shapes it, and it is added to the mix under a gain ramp. The finished mix is scaled to its peak,
 * faded at the edges unless it loops, and only then converted, because the conversion overwrites
 * the floats. Noise is seeded from the sound's name and the note's position, so the same
 * description gives the same noise on every run.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <span>
#include <vector>

#include "engine/core/log.h"

namespace eng::synth {

namespace {

constexpr std::size_t kControlBlock = 32;  // pitch, filter and tremolo change every this many samples
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// sin(2π·phase) for phase in [0, 1): a corrected parabola, within 0.1 % of the
// true curve (far below hearing for these soft tones) and free of table look-ups,
// so the oscillator loops vectorise.
float sineAt(float phase) {
    // At phase 0.25, z is -0.5 and p is -1, so the correction term vanishes and the result is
    // exactly 1. At phase 0.125 the result is about 0.7078, against a true 0.7071.
    const float z = 2.0f * phase - 1.0f;  // sin(2π·phase) = −sin(π·z)
    const float p = 4.0f * z * (1.0f - std::fabs(z));
    return -(p + 0.225f * (p * std::fabs(p) - p));
}

// A rounded square: a driven sine through a soft saturation curve.
float softSquare(float s) {
    // The fraction approximates tanh(x) with plain arithmetic, which keeps the loop in oscillate
    // free of library calls. For s = 0.4, x is 1 and the fraction is 28/36, about 0.778, where
    // tanh gives 0.762.
    const float x = 2.5f * s;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2) * (1.0f / 0.9866f);
}

// The quarter-cycle shift lines it up with the sine: phases 0, 0.25, 0.5 and 0.75 give 0, 1, 0 and
// -1. The integer cast works as a floor because phases are not negative.
float triangle(float phase) {
    float p = phase + 0.25f;
    p -= static_cast<float>(static_cast<int>(p));
    return 1.0f - 4.0f * std::fabs(p - 0.5f);
}

// A xorshift generator. The state must not be zero, since zero would only ever produce zero again;
// renderNote sets the lowest bit of the seed for that reason. The full 32-bit range is mapped onto
// -1 to 1.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// Zero-delay-feedback state-variable filter; stable for any cutoff below Nyquist.
struct SvFilter {
    // ic1 and ic2 are the filter's memory and carry over from block to block; the others are
    // coefficients set by tune. tune leaves the memory alone, so the cutoff can move between
    // blocks without restarting the filter. It has to run before the first block, as the
    // coefficients a1 to a3 start at zero.
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.414f;
    void tune(float cutoff, float q, float sampleRate) {
        // The tangent below grows without limit as the cutoff nears half the sample rate, so the
        // cutoff stops at 0.45 of the rate.
        const float fc = std::clamp(cutoff, 20.0f, 0.45f * sampleRate);
        const float g = std::tan(std::numbers::pi_v<float> * fc / sampleRate);
        k = 1.0f / std::max(q, 0.1f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    template <FilterMode Mode>
    void run(float* samples, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const float x = samples[i];
            const float v3 = x - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            if constexpr (Mode == FilterMode::LowPass) samples[i] = v2;
            else if constexpr (Mode == FilterMode::HighPass) samples[i] = x - k * v1 - v2;
            else samples[i] = v1;
        }
    }
    void run(FilterMode mode, float* samples, std::size_t n) {
        // The mode is chosen once per block, which keeps the choice out of the per-sample loop.
        switch (mode) {
        case FilterMode::LowPass: run<FilterMode::LowPass>(samples, n); break;
        case FilterMode::HighPass: run<FilterMode::HighPass>(samples, n); break;
        case FilterMode::BandPass: run<FilterMode::BandPass>(samples, n); break;
        case FilterMode::None: break;
        }
    }
};

// Gain over time: a linear rise to 1, a squared fall to the sustain level, then a squared fall to
// zero from the moment the gate closes. The release starts from the level actually reached. With
// an attack of 0.1 s and a gate of 0.05 s that level is 0.5, and halfway through the release the
// gain is 0.5 × 0.25 = 0.125. A gate of zero gives silence throughout. The minimum times keep the
// divisions away from zero.
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& e, float gate)
        : attack_(std::max(e.attack, 0.0005f)), decay_(std::max(e.decay, 0.0005f)),
          sustain_(std::clamp(e.sustain, 0.0f, 1.0f)), release_(std::max(e.release, 0.001f)), gate_(std::max(gate, 0.0f)),
          atGate_(held(gate_)) {}

    float release() const { return release_; }
    float at(float t) const {
        if (t < gate_) return held(t);
        const float u = std::min((t - gate_) / release_, 1.0f);
        return atGate_ * (1.0f - u) * (1.0f - u);
    }

private:
    float held(float t) const {
        if (t < attack_) return t / attack_;
        const float u = (t - attack_) / decay_;
        if (u >= 1.0f) return sustain_;
        return sustain_ + (1.0f - sustain_) * (1.0f - u) * (1.0f - u);
    }

    // Members are initialised in this order, and atGate_ is computed through held(), which reads
    // the first three, so it must stay last.
    float attack_, decay_, sustain_, release_, gate_, atGate_;
};

// 32-bit FNV-1a. std::hash promises no particular value, so using it could change a sound's noise
// between platforms. Reading the name as unsigned bytes gives the same result whether or not plain
// char is signed.
std::uint32_t hashName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// The float mix of a whole sound, in one block from the C library. Turning it
// into 16-bit samples writes them over the floats' first half and gives the
// rest back (a large block shrinks in place) before the clip's own copy is
// made: a long loop then needs at most the float mix at once, not the float
// mix and its 16-bit copy side by side.
class MixBuffer {
public:
    // The memory must start at zero because renderNote adds to it. At least one element is
    // requested, since calloc may return null for size zero and null is taken to mean out of
    // memory. The caller checks data() before using the buffer.
    explicit MixBuffer(std::size_t count) : count_(count), data_(static_cast<float*>(std::calloc(std::max<std::size_t>(count, 1), sizeof(float)))) {}
    ~MixBuffer() { std::free(data_); }
    MixBuffer(const MixBuffer&) = delete;
    MixBuffer& operator=(const MixBuffer&) = delete;
    float* data() const { return data_; }

    // Destroys the float mix, so it is the last use of the buffer and can run only once.
    std::vector<std::int16_t> toInt16() {
        auto* bytes = reinterpret_cast<unsigned char*>(data_);
        // Sample i goes to bytes 2i and 2i + 1, which belong to floats already read.
        for (std::size_t i = 0; i < count_; ++i) {
            float f;
            std::memcpy(&f, bytes + i * sizeof(float), sizeof f);
            // The positive side has one step less: 1.0 scales to 32768 and is held at 32767, while
            // -1.0 becomes exactly -32768. Without the clamp, a loud sample would flip its sign in
            // the cast.
            const auto v = static_cast<std::int16_t>(std::clamp(std::lround(f * 32768.0f), -32768L, 32767L));
            std::memcpy(bytes + i * sizeof v, &v, sizeof v);
        }
        // When realloc fails, the old block is still valid and still owned here, so data_ changes
        // only on success.
        if (void* shrunk = std::realloc(data_, std::max<std::size_t>(count_, 1) * sizeof(std::int16_t))) data_ = static_cast<float*>(shrunk);
        const auto* pcm = reinterpret_cast<const unsigned char*>(data_);
        std::vector<std::int16_t> out(count_);
        if (count_ > 0) std::memcpy(out.data(), pcm, count_ * sizeof(std::int16_t));
        return out;
    }

private:
    std::size_t count_;
    float* data_;
};

// Where notes are mixed. The samples are interleaved, with `channels` floats per frame. With wrap
// set, whatever runs past the last frame is added at the start, so the tail of a loop's last note
// sounds under its beginning.
struct Output {
    std::span<float> samples;
    std::size_t frames;
    int channels;
    bool wrap;
};

template <Waveform Wave>
void oscillate(std::size_t partials, std::array<float, 8>& phase,
               const std::array<float, 8>& increment, const std::array<float, 8>& weight, float* __restrict out) {
    // Always a whole block: a fixed trip count lets the compiler vectorise these loops.
    constexpr int n = static_cast<int>(kControlBlock);
    for (int i = 0; i < n; ++i) out[i] = 0.0f;
    for (std::size_t p = 0; p < partials; ++p) {
        const float start = phase[p];
        const float inc = increment[p];
        const float w = weight[p];
        // Phases are computed from the block start rather than accumulated, so
        // the samples do not depend on each other.
        for (int i = 0; i < n; ++i) {
            float ph = start + inc * static_cast<float>(i);
            ph -= static_cast<float>(static_cast<int>(ph));
            float v;
            if constexpr (Wave == Waveform::Sine) v = sineAt(ph);
            else if constexpr (Wave == Waveform::Triangle) v = triangle(ph);
            else v = softSquare(sineAt(ph));
            out[i] += v * w;
        }
        const float next = start + inc * static_cast<float>(n);
        phase[p] = next - static_cast<float>(static_cast<int>(next));
    }
}

// Adds one note to the mix; nothing already there is replaced. The note lasts for its length plus
// the release, so 0.5 s with a release of 0.2 s takes about 30870 frames at 44100 Hz.
void renderNote(const Instrument& ins, const Note& note, float sampleRate, std::uint32_t seed, Output& out) {
    const float gate = std::max(note.length, 0.0f);
    const EnvelopeShape env(ins.envelope, gate);
    const float total = gate + env.release();
    const auto noteFrames = static_cast<std::size_t>(total * sampleRate);
    const auto startFrame = static_cast<std::size_t>(std::max(0.0f, std::round(note.start * sampleRate)));
    // In a one-shot, a note that starts past the end is dropped. In a loop its position is wrapped
    // further down.
    if (!out.wrap && startFrame >= out.frames) return;

    const std::size_t partialCount = std::min<std::size_t>(ins.partials.size(), 8);
    std::array<float, 8> phase{};
    std::array<float, 8> increment{};
    std::array<float, 8> weight{};
    float weightSum = 0.0f;
    // Dividing by the sum of absolute gains keeps the number of partials from changing the
    // loudness: gains 1 and 0.5 become 0.667 and 0.333. The check for zero avoids a division by
    // zero when all gains are zero.
    for (std::size_t p = 0; p < partialCount; ++p) weightSum += std::fabs(ins.partials[p].gain);
    for (std::size_t p = 0; p < partialCount; ++p) weight[p] = weightSum > 0 ? ins.partials[p].gain / weightSum : 0.0f;

    Noise noise{seed | 1u};
    SvFilter filter, filter2;
    const bool filtered = ins.filter.mode != FilterMode::None;
    const bool twoStages = ins.filter.stages >= 2;
    // Without a slide time of its own, the slide spans the note's length; the small minimum keeps
    // the division by slideTime valid for a zero-length note.
    const float slideTime = ins.slideTime > 0 ? ins.slideTime : std::max(gate, 1e-3f);
    const float level = ins.gain * note.velocity;
    float left = 1.0f, right = 1.0f;
    // Equal-power panning, scaled so that the centre leaves both sides at 1, the same level as
    // mono. Full right gives 0 and about 1.414.
    if (out.channels == 2) {
        const float angle = (std::clamp(ins.pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        left = std::cos(angle) * std::numbers::sqrt2_v<float>;
        right = std::sin(angle) * std::numbers::sqrt2_v<float>;
    }
    // Tremolo only lowers the gain: a depth of 0.4 moves it between 0.6 and 1.
    auto gainAt = [&](float t) {
        const float tremolo = 1.0f - ins.tremolo.depth * (0.5f + 0.5f * std::sin(kTwoPi * ins.tremolo.rate * t));
        return env.at(t) * tremolo * level;
    };

    // Pitch, filter, envelope and tremolo move at control rate; the envelope
    // gain is interpolated linearly across each block.
    std::array<float, kControlBlock> block{};
    float gainStart = gainAt(0.0f);
    for (std::size_t first = 0; first < noteFrames; first += kControlBlock) {
        const std::size_t n = std::min<std::size_t>(kControlBlock, noteFrames - first);
        const float t = static_cast<float>(first) / sampleRate;
        // The slide starts at the note's own pitch, moves evenly in semitones and stays at
        // pitchSlide once slideTime has passed.
        float semitones = ins.pitchSlide * std::min(t / slideTime, 1.0f);
        if (ins.vibrato.depth != 0.0f) semitones += ins.vibrato.depth * std::sin(kTwoPi * ins.vibrato.rate * t);
        const float factor = std::exp2(semitones / 12.0f);
        // An increment is the fraction of a cycle per sample. Partials too high for the sample
        // rate are held at 0.45 instead of folding back as false low tones.
        for (std::size_t p = 0; p < partialCount; ++p)
            increment[p] = std::clamp(note.frequency * ins.partials[p].ratio * factor, 0.0f, 0.45f * sampleRate) / sampleRate;

        switch (ins.wave) {
        case Waveform::Sine: oscillate<Waveform::Sine>(partialCount, phase, increment, weight, block.data()); break;
        case Waveform::Triangle: oscillate<Waveform::Triangle>(partialCount, phase, increment, weight, block.data()); break;
        case Waveform::SoftSquare: oscillate<Waveform::SoftSquare>(partialCount, phase, increment, weight, block.data()); break;
        case Waveform::Noise:
            for (std::size_t i = 0; i < n; ++i) block[i] = noise.next();
            break;
        }
        if (filtered) {
            // The cutoff sweeps by equal ratios over the whole note, release included: from 4000
            // to 1000 it passes 2000 halfway. Both ends must be above zero for the ratio to make
            // sense; otherwise the cutoff stays put.
            float cutoff = ins.filter.cutoff;
            if (ins.filter.cutoffEnd > 0 && ins.filter.cutoff > 0) cutoff *= std::pow(ins.filter.cutoffEnd / ins.filter.cutoff, std::min(t / total, 1.0f));
            filter.tune(cutoff, ins.filter.resonance, sampleRate);
            filter.run(ins.filter.mode, block.data(), n);
            // The second stage needs its own filter object, because each stage remembers its own
            // past samples.
            if (twoStages) {
                filter2.tune(cutoff, ins.filter.resonance, sampleRate);
                filter2.run(ins.filter.mode, block.data(), n);
            }
        }
        // This value becomes gainStart of the next block, so the ramps join without a step. The
        // last block may be short, hence the division by n.
        const float gainEnd = gainAt(static_cast<float>(first + n) / sampleRate);
        const float gainStep = (gainEnd - gainStart) / static_cast<float>(n);
        float gain = gainStart;
        std::size_t frame = startFrame + first;
        // In a loop of 1000 frames, a note starting at 990 puts its first block at 990. Its second
        // block would begin at 1022 and lands on 22.
        if (frame >= out.frames) {
            if (!out.wrap) return;
            frame %= out.frames;
        }
        // Add the block in at most two contiguous runs: up to the clip's end, then from its start.
        std::size_t done = 0;
        while (done < n) {
            const int run = static_cast<int>(std::min(n - done, out.frames - frame));
            const float* src = block.data() + done;
            float* dst = out.samples.data() + frame * static_cast<std::size_t>(out.channels);
            if (out.channels == 2) {
                for (int i = 0; i < run; ++i) {
                    const float v = src[i] * (gain + gainStep * static_cast<float>(i));
                    dst[2 * i] += v * left;
                    dst[2 * i + 1] += v * right;
                }
            } else {
                for (int i = 0; i < run; ++i) dst[i] += src[i] * (gain + gainStep * static_cast<float>(i));
            }
            // Carries the ramp across the split, so the run after the wrap goes on from the gain
            // where the previous one stopped.
            gain += gainStep * static_cast<float>(run);
            done += static_cast<std::size_t>(run);
            frame += static_cast<std::size_t>(run);
            if (frame == out.frames) {
                if (!out.wrap) return;
                frame = 0;
            }
        }
        gainStart = gainEnd;
    }
}

// Scales up as well as down, so the loudest sample ends at `peak`. A peak of zero, below zero or
// NaN leaves the mix as it is, and a practically silent mix is left alone to avoid a huge scale.
void normalise(std::span<float> samples, float peak) {
    if (!(peak > 0.0f)) return;
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 1e-9f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

// One-shots start and end at silence even if a note is cut by the duration.
void declickEdges(std::span<float> samples, int channels, float sampleRate) {
    // Each fade takes at most half of the sound, so the two never overlap. At 44100 Hz they are 44
    // and 220 frames; a sound of 100 frames fades out over 50. The first and last frames are
    // multiplied by zero.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const std::size_t fadeIn = std::min<std::size_t>(frames / 2, static_cast<std::size_t>(0.001f * sampleRate));
    const std::size_t fadeOut = std::min<std::size_t>(frames / 2, static_cast<std::size_t>(0.005f * sampleRate));
    for (std::size_t f = 0; f < fadeIn; ++f)
        for (int c = 0; c < channels; ++c) samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *= static_cast<float>(f) / static_cast<float>(fadeIn);
    for (std::size_t f = 0; f < fadeOut; ++f)
        for (int c = 0; c < channels; ++c) samples[(frames - 1 - f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *= static_cast<float>(f) / static_cast<float>(fadeOut);
}

}  // namespace

// Reads a letter, an optional # or b, and an octave from 0 to 9; anything else returns 0. "A4"
// gives note number 12 × 5 + 9 = 69 and so 440 Hz, and "C4" gives 60, about 261.6 Hz. The octave
// belongs to the letter, so "Cb4" is 59, one semitone below C4.
float noteFrequency(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return 0.0f;
    // Clearing this bit turns lower case into upper case. A leading b is therefore the note B, and
    // "bb3" reads as B flat.
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    if (i >= name.size()) return 0.0f;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0.0f;
        octave = octave * 10 + (name[i] - '0');
        if (octave > 9) return 0.0f;
    }
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

// A relative cost, not a time: sounding seconds multiplied by partials. A note of 0.5 s with a
// release of 0.5 s and four partials counts as 4. Noise without partials still counts as one.
float renderWork(const SoundDesc& desc) {
    double work = 0.0;
    for (const Note& n : desc.notes) {
        if (n.instrument >= desc.instruments.size()) continue;
        const Instrument& ins = desc.instruments[n.instrument];
        const std::size_t partials = std::clamp<std::size_t>(ins.partials.size(), 1, 8);  // renderNote's own bound
        work += (std::max(n.length, 0.0f) + std::max(ins.envelope.release, 0.0f)) * static_cast<double>(partials);
    }
    return static_cast<float>(work);
}

// An authored duration wins. Without one, a one-shot lasts until its latest release ends, so a
// start of 0.2, a length of 0.3 and a release of 0.1 give 0.6 s. A loop is not measured this way
// and yields 0. The release minimum matches the one in EnvelopeShape, and notes without a valid
// instrument are skipped as in render.
float renderedDuration(const SoundDesc& desc) {
    float duration = desc.duration;
    if (!desc.loop && !(duration > 0.0f)) {
        duration = 0.0f;
        for (const Note& n : desc.notes) {
            if (n.instrument >= desc.instruments.size()) continue;
            const float release = std::max(desc.instruments[n.instrument].envelope.release, 0.001f);
            duration = std::max(duration, std::max(n.start, 0.0f) + std::max(n.length, 0.0f) + release);
        }
    }
    if (!(duration > 0.0f)) return 0.0f;
    return std::min(duration, kMaxDuration);
}

AudioClip render(const SoundDesc& desc, int sampleRate, std::stop_token stop) {
    const float rate = static_cast<float>(sampleRate);
    const float duration = renderedDuration(desc);
    const int channels = desc.stereo ? 2 : 1;
    const auto frames = static_cast<std::size_t>(std::llround(duration * rate));
    if (sampleRate <= 0 || frames == 0) {
        log::warning("audio", "sound '" + desc.name + "' renders to no samples");
        return AudioClip::fromFloat(desc.name, sampleRate > 0 ? sampleRate : 44100, channels, {});
    }
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    MixBuffer mix(count);
    if (!mix.data()) {
        log::error("audio", "no memory to render sound '" + desc.name + "'");
        return AudioClip::fromInt16(desc.name, sampleRate, channels, {});
    }
    const std::span<float> samples(mix.data(), count);
    Output out{samples, frames, channels, desc.loop};
    const std::uint32_t seed = hashName(desc.name);
    for (std::size_t i = 0; i < desc.notes.size(); ++i) {
        const Note& note = desc.notes[i];
        if (note.instrument >= desc.instruments.size()) continue;
        // Checked between notes, so a note already begun is finished first. A stopped render
        // returns a clip without samples, not a partial mix.
        if (stop.stop_requested()) return AudioClip::fromInt16(desc.name, sampleRate, channels, {});
        // Mixing in the position gives repeated noise notes different starting states. It counts
        // skipped notes too, and reordering notes changes their noise.
        renderNote(desc.instruments[note.instrument], note, rate, seed ^ (static_cast<std::uint32_t>(i + 1) * 0x9E3779B9u), out);
    }
    // The fades come after the scaling; they only lower samples, so the peak is not exceeded. A
    // loop gets no fades, because they would leave a dip at every repeat.
    normalise(samples, desc.peak);
    if (!desc.loop) declickEdges(samples, channels, rate);
    // Mixed in floats, kept in 16 bits: half the memory of every clip the game holds.
    return AudioClip::fromInt16(desc.name, sampleRate, channels, mix.toInt16());
}

}  // namespace eng::synth
