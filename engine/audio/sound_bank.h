#pragma once
// Authored sounds: a JSON file of synthesiser parameters, one entry per sound,
// rendered to clips once at load. An entry that cannot be read is logged and
// left out; the others still load.
//
// File layout:
//   { "instruments": { "<name>": <instrument>, … },          shared, optional
//     "sounds": { "<sound name>": <sound>, … } }
//   <sound>: { "volume", "loop", "stereo", "peak", "duration",
//              "tempo" (beats per minute), "beats" (loop length in beats),
//              "voices": [ { "instrument", "note" | "freq", "start", "length",
//                            "velocity", "repeat": { "count", "interval", "semitones", "velocity" } } ],
//              "tracks": [ { "instrument", "notes": "C4:1 E4+G4:2 r:1", "start" (beats), "transpose" } ] }
//   <instrument>: a name from "instruments", or an object with an optional
//              "base" name and any of "wave", "partials", "envelope" {attack, decay, sustain, release},
//              "slide" {semitones, time}, "vibrato" {rate, depth}, "tremolo" {rate, depth},
//              "filter" {type, cutoff, cutoffEnd, resonance, stages}, "gain", "pan", "legato".
// A track of a loop repeats until the loop's beats are filled.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

namespace eng {

struct SoundAsset {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // the authored playback volume
    bool loop = false;
};

// When a bank turns its descriptions into clips: all at once while loading
// (on several threads), or each sound the first time it is looked up, so that
// start-up pays only for the sounds the first screen plays.
enum class SoundRendering { AllAtLoad, OnFirstUse };

class SoundBank {
public:
    // False (with a log line) when the file cannot be read or is not a JSON
    // object; entries already loaded stay.
    bool loadFile(const std::filesystem::path& path, int sampleRate = 44100,
                  SoundRendering rendering = SoundRendering::AllAtLoad);
    bool loadText(std::string_view json, int sampleRate, std::string_view origin = "sounds",
                  SoundRendering rendering = SoundRendering::AllAtLoad);

    // Renders a sound still waiting for its clip (main thread only).
    const SoundAsset* find(std::string_view name) const;
    // The entry as it stands, without rendering: its clip is none until rendered.
    const SoundAsset* peek(std::string_view name) const;
    // The description and sample rate a clip is rendered from, for rendering
    // it elsewhere; null when the sound is not authored.
    const synth::SoundDesc* description(std::string_view name, int* sampleRate = nullptr) const;
    // Gives a sound a clip rendered elsewhere; a clip it already has stays.
    void adopt(std::string_view name, std::shared_ptr<const AudioClip> clip);
    bool contains(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }
    std::vector<std::string> names() const;
    std::size_t size() const { return sounds_.size(); }

private:
    struct Entry {
        synth::SoundDesc desc;  // kept until the clip is rendered
        int sampleRate = 0;
        mutable SoundAsset asset;  // asset.clip is none until rendered
    };
    std::map<std::string, Entry, std::less<>> sounds_;
};

// Parses every sound of a sound file into synthesiser descriptions without
// rendering them (used by the bank and by tools). Bad entries are logged and skipped.
struct ParsedSound {
    synth::SoundDesc desc;
    float volume = 1.0f;
};
std::vector<ParsedSound> parseSoundFile(std::string_view json, std::string_view origin, bool* ok = nullptr);

}  // namespace eng
