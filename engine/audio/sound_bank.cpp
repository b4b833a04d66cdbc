/*
 * Turns JSON text into playable sounds and keeps them by name. Parsing goes from the root object
 * through the shared instruments to one SoundReader per sound, which flattens voices and tracks
 * into a single note list. A bad entry throws and is logged and skipped on its own, so its
 * neighbours still load. Clips are made either together at load, over several threads, or one by
 * one when find first needs them. Until then an entry holds only its description and sample rate,
 * from which a clip can also be rendered elsewhere and handed in through adopt.
 */
#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {

namespace {

using nlohmann::json;

// Thrown by the readers below at any depth and caught in parseSoundFile, once per instrument and
// once per sound, so the message needs only the detail; the catch site adds the entry's name.
struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pairs the synth's own instrument with a value only the track reader needs: legato shapes note
// lengths while parsing and never reaches the SoundDesc.
struct AuthoredInstrument {
    synth::Instrument instrument;
    float legato = 0.9f;  // fraction of a track step the note is held
};

using InstrumentMap = std::map<std::string, AuthoredInstrument, std::less<>>;

// An absent key gives the fallback as it is, without clamping, while a present one is clamped
// instead of refused: a "volume" of 3 with range 0 to 1 reads as 1. A value of the wrong type
// throws, so a typing slip isn't mistaken for a missing key.
float number(const json& j, const char* key, float fallback, float lo, float hi) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw BadEntry(std::string("'") + key + "' must be a number");
    const auto v = it->get<double>();
    // Must come before the clamp, because std::clamp hands a NaN straight through.
    if (!std::isfinite(v)) throw BadEntry(std::string("'") + key + "' is not finite");
    return std::clamp(static_cast<float>(v), lo, hi);
}

bool flag(const json& j, const char* key, bool fallback) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw BadEntry(std::string("'") + key + "' must be true or false");
    return it->get<bool>();
}

// Null means the key is absent, which callers take as "keep what you have"; a value of another
// type throws. The pointer leads into j and lives only as long as it does.
const json* object(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_object()) throw BadEntry(std::string("'") + key + "' must be an object");
    return &*it;
}

synth::Waveform waveform(const std::string& name) {
    if (name == "sine") return synth::Waveform::Sine;
    if (name == "triangle") return synth::Waveform::Triangle;
    if (name == "softsquare") return synth::Waveform::SoftSquare;
    if (name == "noise") return synth::Waveform::Noise;
    throw BadEntry("unknown wave '" + name + "'");
}

synth::FilterMode filterMode(const std::string& name) {
    if (name == "lowpass") return synth::FilterMode::LowPass;
    if (name == "highpass") return synth::FilterMode::HighPass;
    if (name == "bandpass") return synth::FilterMode::BandPass;
    if (name == "none") return synth::FilterMode::None;
    throw BadEntry("unknown filter type '" + name + "'");
}

// The current rate and depth serve as fallbacks, so an entry naming only one of them leaves the
// other as inherited.
void readModulation(const json& j, const char* key, synth::Modulation& m, float maxDepth) {
    if (const json* o = object(j, key)) {
        m.rate = number(*o, "rate", m.rate, 0.0f, 100.0f);
        m.depth = number(*o, "depth", m.depth, 0.0f, maxDepth);
    }
}

AuthoredInstrument readInstrument(const json& j, const InstrumentMap& shared);

// Accepts either the name of a shared instrument or an inline object. It returns a copy, so
// whatever the caller overrides afterwards doesn't change the shared one. Together with
// readInstrument it recurses when an inline object has a "base" of its own.
AuthoredInstrument resolveInstrument(const json& j, const InstrumentMap& shared) {
    if (j.is_string()) {
        const auto it = shared.find(j.get<std::string>());
        if (it == shared.end()) throw BadEntry("unknown instrument '" + j.get<std::string>() + "'");
        return it->second;
    }
    if (j.is_object()) return readInstrument(j, shared);
    throw BadEntry("an instrument must be a name or an object");
}

AuthoredInstrument readInstrument(const json& j, const InstrumentMap& shared) {
    AuthoredInstrument a;
    // The base has to be in place before any other key is read, since each later read uses the
    // current value as its fallback. With a base of attack 0.2 and release 0.5, an envelope giving
    // only attack 0.01 ends up with 0.01 and 0.5.
    if (const auto it = j.find("base"); it != j.end()) a = resolveInstrument(*it, shared);
    synth::Instrument& ins = a.instrument;
    if (const auto it = j.find("wave"); it != j.end()) {
        if (!it->is_string()) throw BadEntry("'wave' must be a name");
        ins.wave = waveform(it->get<std::string>());
    }
    if (const auto it = j.find("partials"); it != j.end()) {
        if (!it->is_array() || it->empty() || it->size() > 8) throw BadEntry("'partials' must list 1 to 8 [ratio, gain] pairs");
        // Partials replace the inherited list as a whole; unlike the envelope, they aren't merged
        // entry by entry.
        ins.partials.clear();
        for (const json& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw BadEntry("a partial must be [ratio, gain]");
            ins.partials.push_back({std::clamp(p[0].get<float>(), 0.0f, 32.0f), std::clamp(p[1].get<float>(), -4.0f, 4.0f)});
        }
    }
    if (const json* e = object(j, "envelope")) {
        ins.envelope.attack = number(*e, "attack", ins.envelope.attack, 0.0f, 10.0f);
        ins.envelope.decay = number(*e, "decay", ins.envelope.decay, 0.0f, 10.0f);
        ins.envelope.sustain = number(*e, "sustain", ins.envelope.sustain, 0.0f, 1.0f);
        ins.envelope.release = number(*e, "release", ins.envelope.release, 0.0f, 10.0f);
    }
    if (const json* s = object(j, "slide")) {
        ins.pitchSlide = number(*s, "semitones", ins.pitchSlide, -48.0f, 48.0f);
        ins.slideTime = number(*s, "time", ins.slideTime, 0.0f, 10.0f);
    }
    readModulation(j, "vibrato", ins.vibrato, 12.0f);
    readModulation(j, "tremolo", ins.tremolo, 1.0f);
    if (const json* f = object(j, "filter")) {
        if (const auto it = f->find("type"); it != f->end()) {
            if (!it->is_string()) throw BadEntry("filter 'type' must be a name");
            ins.filter.mode = filterMode(it->get<std::string>());
        }
        ins.filter.cutoff = number(*f, "cutoff", ins.filter.cutoff, 20.0f, 20000.0f);
        ins.filter.cutoffEnd = number(*f, "cutoffEnd", ins.filter.cutoffEnd, 0.0f, 20000.0f);
        ins.filter.resonance = number(*f, "resonance", ins.filter.resonance, 0.1f, 20.0f);
        // The cast cuts off the fraction after clamping, so 1.9 gives one stage and only 2 or more
        // gives two.
        ins.filter.stages = static_cast<int>(number(*f, "stages", static_cast<float>(ins.filter.stages), 1.0f, 2.0f));
    }
    ins.gain = number(j, "gain", ins.gain, 0.0f, 4.0f);
    ins.pan = number(j, "pan", ins.pan, -1.0f, 1.0f);
    a.legato = number(j, "legato", a.legato, 0.05f, 4.0f);
    return a;
}

// "note" wins when both keys are present, and "freq" is then not even looked at. A result of zero
// or below from noteFrequency is taken as "not a name".
float pitchOf(const json& voice) {
    if (const auto it = voice.find("note"); it != voice.end()) {
        if (!it->is_string()) throw BadEntry("'note' must be a note name");
        const float f = synth::noteFrequency(it->get<std::string>());
        if (f <= 0.0f) throw BadEntry("'" + it->get<std::string>() + "' is not a note name");
        return f;
    }
    return number(voice, "freq", 440.0f, 0.0f, 20000.0f);
}

// Builds one sound and is good for one read, which moves the description out. It keeps references
// to the JSON and the shared instruments, so both must outlive it; parseSoundFile uses it as a
// temporary inside a single expression.
class SoundReader {
public:
    SoundReader(std::string name, const json& j, const InstrumentMap& shared) : j_(j), shared_(shared) {
        desc_.name = std::move(name);
    }

    ParsedSound read() {
        if (!j_.is_object()) throw BadEntry("a sound must be an object");
        ParsedSound out;
        out.volume = number(j_, "volume", 1.0f, 0.0f, 1.0f);
        // The loop flag, tempo and beats must be read before the tracks, because readTrack uses
        // all three to place notes and decide where to stop.
        desc_.loop = flag(j_, "loop", false);
        desc_.stereo = flag(j_, "stereo", false);
        desc_.peak = number(j_, "peak", desc_.peak, 0.0f, 1.0f);
        desc_.duration = number(j_, "duration", 0.0f, 0.0f, synth::kMaxDuration);
        tempo_ = number(j_, "tempo", 100.0f, 20.0f, 400.0f);
        beats_ = number(j_, "beats", 0.0f, 0.0f, 1024.0f);
        // A loop needs a known length. An explicit duration takes precedence; otherwise it comes
        // from the beats: 8 beats at tempo 120 are 8 × 0.5 = 4 seconds, capped at kMaxDuration.
        if (desc_.loop && !(desc_.duration > 0.0f)) {
            if (!(beats_ > 0.0f)) throw BadEntry("a loop needs 'beats' or 'duration'");
            desc_.duration = std::min(beats_ * secondsPerBeat(), synth::kMaxDuration);
        }
        if (const auto it = j_.find("voices"); it != j_.end()) {
            if (!it->is_array()) throw BadEntry("'voices' must be a list");
            for (const json& v : *it) readVoice(v);
        }
        if (const auto it = j_.find("tracks"); it != j_.end()) {
            if (!it->is_array()) throw BadEntry("'tracks' must be a list");
            for (const json& t : *it) readTrack(t);
        }
        if (desc_.notes.empty()) throw BadEntry("no voices or tracks");
        // Checked once all notes are known and before anything is rendered, so an oversized sound
        // costs no synthesis time. The negated comparison also refuses a NaN.
        if (const float work = synth::renderWork(desc_); !(work <= synth::kMaxRenderWork))
            throw BadEntry("asks for " + std::to_string(static_cast<long long>(work)) +
                           " s of synthesis (notes x length), more than the " +
                           std::to_string(static_cast<int>(synth::kMaxRenderWork)) + " s a sound may take");
        // One instrument off centre makes the whole sound stereo, even where the entry says
        // "stereo": false.
        for (const auto& ins : desc_.instruments) desc_.stereo = desc_.stereo || ins.pan != 0.0f;
        out.desc = std::move(desc_);
        return out;
    }

private:
    float secondsPerBeat() const { return 60.0f / tempo_; }

    // Each voice or track gets its own copy in the description, even when several name the same
    // shared instrument. Notes refer to it by index, which stays right because the list only grows
    // during reading.
    std::size_t addInstrument(const json& owner, float& legato) {
        const auto it = owner.find("instrument");
        if (it == owner.end()) throw BadEntry("a voice or track needs an 'instrument'");
        AuthoredInstrument a = resolveInstrument(*it, shared_);
        legato = a.legato;
        desc_.instruments.push_back(std::move(a.instrument));
        return desc_.instruments.size() - 1;
    }

    // All voices, repeats and tracks of a sound share this one limit, and passing it drops the
    // whole sound, not just the surplus notes.
    void addNote(synth::Note note) {
        if (desc_.notes.size() >= kMaxNotes) throw BadEntry("more than " + std::to_string(kMaxNotes) + " notes");
        desc_.notes.push_back(note);
    }

    void readVoice(const json& v) {
        if (!v.is_object()) throw BadEntry("a voice must be an object");
        float legato = 1.0f;
        synth::Note note;
        note.instrument = addInstrument(v, legato);
        note.frequency = pitchOf(v);
        note.start = number(v, "start", 0.0f, 0.0f, synth::kMaxDuration);
        note.length = number(v, "length", 0.1f, 0.0f, synth::kMaxDuration);
        note.velocity = number(v, "velocity", 1.0f, 0.0f, 4.0f);
        int count = 1;
        float interval = 0.0f, semitones = 0.0f, velocityStep = 1.0f;
        if (const json* r = object(v, "repeat")) {
            count = static_cast<int>(number(*r, "count", 1.0f, 1.0f, 64.0f));
            // Without an interval, repeats follow end to end, each starting when the previous
            // note's length is over.
            interval = number(*r, "interval", note.length, 0.0f, synth::kMaxDuration);
            semitones = number(*r, "semitones", 0.0f, -24.0f, 24.0f);
            velocityStep = number(*r, "velocity", 1.0f, 0.0f, 2.0f);
        }
        // The note is added before it is changed, so the first one sounds as written and the steps
        // build up. From 220 Hz at 0 s, with count 3, interval 0.5, semitones 12 and velocity 0.5,
        // the notes are 220, 440 and 880 Hz at 0, 0.5 and 1 s, with velocities 1, 0.5 and 0.25.
        for (int i = 0; i < count; ++i) {
            addNote(note);
            note.start += interval;
            note.frequency *= std::exp2(semitones / 12.0f);
            note.velocity *= velocityStep;
        }
    }

    void readTrack(const json& t) {
        if (!t.is_object()) throw BadEntry("a track must be an object");
        float legato = 0.9f;
        const std::size_t instrument = addInstrument(t, legato);
        const auto it = t.find("notes");
        if (it == t.end() || !it->is_string()) throw BadEntry("a track needs 'notes' text");
        const float transpose = number(t, "transpose", 0.0f, -48.0f, 48.0f);
        const float velocity = number(t, "velocity", 1.0f, 0.0f, 4.0f);
        const float startBeat = number(t, "start", 0.0f, 0.0f, 1024.0f);
        // Transposition is already applied to the frequencies that come back, so the walk below
        // deals only with timing.
        const std::vector<Step> steps = parseSteps(it->get<std::string>(), transpose);
        float patternBeats = 0.0f;
        for (const Step& s : steps) patternBeats += s.beats;
        // Text without any token gives no steps and is refused here, which also keeps the modulo
        // in the walk from dividing by zero.
        if (!(patternBeats > 0.0f)) throw BadEntry("a track's notes last no beats");
        // A loop's track repeats to fill the loop; a one-shot's plays once.
        const float endBeat = desc_.loop ? beats_ : startBeat + patternBeats;
        float beat = startBeat;
        // The index wraps so that a short pattern fills the loop: three one-beat steps in a 4-beat
        // loop play first, second, third, first. Summed float lengths can land a hair before the
        // end, and the small tolerance stops that from starting one more step there. For a loop
        // the end counts from beat 0, so a later start leaves fewer beats to fill.
        for (std::size_t i = 0; beat < endBeat - 1e-4f; i = (i + 1) % steps.size()) {
            const Step& s = steps[i];
            // Legato changes only how long a note is held, not when the next begins. At tempo 120
            // a 2-beat step with legato 0.9 is held 2 × 0.9 × 0.5 = 0.9 s, while the next step
            // starts after 1 s; above 1, notes overlap. A rest has no frequencies, so it adds no
            // note and merely moves the beat on.
            for (float f : s.frequencies) addNote({instrument, beat * secondsPerBeat(), s.beats * legato * secondsPerBeat(), f, velocity});
            beat += s.beats;
        }
    }

    struct Step {
        std::vector<float> frequencies;  // empty: a rest
        float beats = 1.0f;
    };

    // Splits on white space, one step per token: pitches joined by plus signs, then an optional
    // colon and a length in beats. "x+y:2" is a chord of two pitches lasting 2 beats, "r:0.5" a
    // rest of half a beat, and a token without a colon lasts 1 beat.
    static std::vector<Step> parseSteps(const std::string& text, float transpose) {
        std::vector<Step> steps;
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            Step step;
            std::string pitches = token;
            if (const auto colon = token.find(':'); colon != std::string::npos) {
                pitches = token.substr(0, colon);
                char* end = nullptr;
                const std::string beats = token.substr(colon + 1);
                step.beats = std::strtof(beats.c_str(), &end);
                // strtof stops at the first character it can't use, so anything left over, as in
                // "1.5x", marks a bad length. It also accepts "nan", which the negated comparison
                // refuses.
                if (beats.empty() || *end != '\0' || !(step.beats >= kShortestStep) || step.beats > 64.0f)
                    throw BadEntry("bad length in note '" + token + "'");
            }
            if (pitches != "r" && pitches != "-") {
                std::size_t from = 0;
                // Using <= means the piece after a trailing plus is looked up too, as an empty
                // name, instead of being dropped silently. After the last piece, from is one past
                // the size and the loop ends.
                while (from <= pitches.size()) {
                    const std::size_t plus = std::min(pitches.find('+', from), pitches.size());
                    const std::string name = pitches.substr(from, plus - from);
                    const float f = synth::noteFrequency(name);
                    if (f <= 0.0f) throw BadEntry("'" + name + "' is not a note name");
                    step.frequencies.push_back(f * std::exp2(transpose / 12.0f));
                    from = plus + 1;
                }
            }
            steps.push_back(std::move(step));
        }
        return steps;
    }

    static constexpr std::size_t kMaxNotes = 4096;
    // With a loop of at most 1024 beats, this limits one track to 65536 steps, rests included,
    // which the note limit doesn't count.
    static constexpr float kShortestStep = 1.0f / 64.0f;  // beats; keeps a track's walk finite

    const json& j_;
    const InstrumentMap& shared_;
    synth::SoundDesc desc_;
    float tempo_ = 100.0f;
    float beats_ = 0.0f;
};

}  // namespace

// Success here is about the outline of the file: ok becomes true once the root and its "sounds"
// object are found, even if every sound inside was skipped. Setting it false first covers both
// early returns.
std::vector<ParsedSound> parseSoundFile(std::string_view text, std::string_view origin, bool* ok) {
    std::vector<ParsedSound> sounds;
    if (ok) *ok = false;
    // With exceptions switched off, a syntax error yields a discarded value, tested on the next
    // line.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log::error("audio", std::string(origin) + ": not a JSON object; no sounds loaded");
        return sounds;
    }
    InstrumentMap shared;
    if (const auto it = root.find("instruments"); it != root.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            try {
                // Instruments see only those already in the map, and nlohmann's default object
                // iterates in key order, so a "base" given by name must sort before the instrument
                // using it: "b" can build on "a", but not the reverse. The right side is evaluated
                // first, so a throw leaves no empty entry under the name; a sound asking for it
                // then fails as unknown.
                shared[name] = readInstrument(value, shared);
            } catch (const std::exception& e) {
                log::error("audio", std::string(origin) + ": instrument '" + name + "' skipped: " + e.what());
            }
        }
    }
    const auto it = root.find("sounds");
    if (it == root.end() || !it->is_object()) {
        log::error("audio", std::string(origin) + ": no \"sounds\" object");
        return sounds;
    }
    for (const auto& [name, value] : it->items()) {
        try {
            sounds.push_back(SoundReader(name, value, shared).read());
        } catch (const std::exception& e) {
            log::error("audio", std::string(origin) + ": sound '" + name + "' skipped: " + e.what());
        }
    }
    if (ok) *ok = true;
    return sounds;
}

namespace {

// Seconds of oscillator output a sound needs: what its rendering time follows.
float renderCost(const synth::SoundDesc& desc) { return synth::renderWork(desc); }

// Sounds are independent, so they render on several threads, the costliest
// first; each clip comes out the same whichever thread made it.
std::vector<AudioClip> renderAll(const std::vector<ParsedSound>& sounds, int sampleRate) {
    // Sized up front so that threads can write to their own elements without the vector ever
    // reallocating.
    std::vector<AudioClip> clips(sounds.size());
    std::vector<std::size_t> order(sounds.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Starting with the costliest keeps a long sound from being picked up last and running alone
    // while the other threads have nothing left.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return renderCost(sounds[a].desc) > renderCost(sounds[b].desc); });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each position to exactly one thread, so no two of them write
        // the same clip and no lock is needed.
        for (std::size_t i = next++; i < order.size(); i = next++) clips[order[i]] = synth::render(sounds[order[i]].desc, sampleRate);
    };
    // hardware_concurrency may return 0 when it can't tell, hence the max with 1. The calling
    // thread counts as one of these, so with 4 only 3 helpers are started, and with no sounds none
    // are.
    const std::size_t threads = std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, sounds.size()});
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    return clips;
}

}  // namespace

// Returns parseSoundFile's verdict on the outline; skipped sounds don't make it false. When the
// outline is bad the list is empty and the bank keeps what it had.
bool SoundBank::loadText(std::string_view text, int sampleRate, std::string_view origin, SoundRendering rendering) {
    bool ok = false;
    std::vector<ParsedSound> sounds = parseSoundFile(text, origin, &ok);
    std::vector<AudioClip> clips;
    if (rendering == SoundRendering::AllAtLoad) clips = renderAll(sounds, sampleRate);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        Entry entry;
        entry.sampleRate = sampleRate;
        entry.asset.volume = sounds[i].volume;
        entry.asset.loop = sounds[i].desc.loop;
        // No clips means rendering was put off, and the null clip left in the asset is what find
        // takes as the sign to render.
        if (!clips.empty()) entry.asset.clip = std::make_shared<const AudioClip>(std::move(clips[i]));
        // The name is copied out before the description is moved away, since it lives inside it
        // and is needed as the key.
        std::string name = sounds[i].desc.name;
        entry.desc = std::move(sounds[i].desc);
        // A sound loaded again under the same name replaces the whole entry, including any clip
        // already rendered for the earlier one.
        sounds_.insert_or_assign(std::move(name), std::move(entry));
    }
    return ok;
}

bool SoundBank::loadFile(const std::filesystem::path& path, int sampleRate, SoundRendering rendering) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::error("audio", "cannot read sound file " + path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the file name, without its folders, goes along as the origin that prefixes log
    // messages.
    return loadText(text.str(), sampleRate, path.filename().string(), rendering);
}

// Null only for an unknown name. The first call for a sound without a clip renders it on the
// calling thread, which takes as long as the synthesis does; the result is kept, so later calls
// are just a lookup.
const SoundAsset* SoundBank::find(std::string_view name) const {
    const auto it = sounds_.find(name);
    if (it == sounds_.end()) return nullptr;
    const Entry& entry = it->second;
    if (!entry.asset.clip) entry.asset.clip = std::make_shared<const AudioClip>(synth::render(entry.desc, entry.sampleRate));
    return &entry.asset;
}

// The lookup without rendering: the asset may come back with a null clip, which callers must check
// for.
const SoundAsset* SoundBank::peek(std::string_view name) const {
    const auto it = sounds_.find(name);
    return it != sounds_.end() ? &it->second.asset : nullptr;
}

// Gives what find itself would render from, the description and the rate set at load, so a clip
// made elsewhere from these two fits when passed to adopt. For an unknown name sampleRate is left
// untouched.
const synth::SoundDesc* SoundBank::description(std::string_view name, int* sampleRate) const {
    const auto it = sounds_.find(name);
    if (it == sounds_.end()) return nullptr;
    if (sampleRate) *sampleRate = it->second.sampleRate;
    return &it->second.desc;
}

// The first clip wins: if find or an earlier adopt has already filled the entry, the new one is
// dropped, as it is for an unknown name. A clip already in use is therefore not swapped for
// another.
void SoundBank::adopt(std::string_view name, std::shared_ptr<const AudioClip> clip) {
    const auto it = sounds_.find(name);
    if (it != sounds_.end() && !it->second.asset.clip) it->second.asset.clip = std::move(clip);
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(sounds_.size());
    for (const auto& [name, asset] : sounds_) out.push_back(name);
    return out;
}

}  // namespace eng
