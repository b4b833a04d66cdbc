#pragma once
// The world's authored sounds: reads the sound file under the content folder
// (sounds/sounds.json) on the first look-up, renders each sound once at the
// mixer's sample rate the first time it is asked for, and hands the clips to
// audio sources that name a sound.
//
// With background rendering on (the window front-end turns it on), no frame
// waits for the synthesiser: music loops render on a worker thread when first
// played (or are mapped from the files the build rendered them to ahead,
// see setRenderedFolder), and the source starts at the frame boundary after its
// clip is ready; short one-shots render on the worker right after the sound file is
// read, ahead of the first touch that plays them. Off (tests, tools), every
// sound renders on the main thread when first asked for, so runs with fixed
// frame times stay the same every time.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_bank.h"
#include "engine/core/ref.h"
#include "engine/core/world_system.h"

namespace eng {

class AudioSource;
class BackgroundRendering;

class SoundLibrary : public WorldSystem {
public:
    // `sampleRate` 0: the rate of the world's audio system (44100 without one).
    explicit SoundLibrary(std::filesystem::path contentRoot = {}, int sampleRate = 0);
    ~SoundLibrary() override;

    // The named sound, rendered now if it has not been yet; none if it is not
    // authored (the loader has logged why).
    const SoundAsset* findSound(std::string_view name);
    // Whether the sound is authored, without rendering it.
    bool hasSound(std::string_view name);
    // Loads now if nothing has been loaded yet (at start-up rather than on the first sound).
    void preload();

    void setBackgroundRendering(bool on);
    // Where the build wrote the sounds it rendered ahead (NAME.wav); the
    // worker maps a sound from there instead of rendering it. Empty: none.
    void setRenderedFolder(std::filesystem::path folder) { renderedFolder_ = std::move(folder); }
    bool backgroundRendering() const { return background_ != nullptr; }
    // For a source about to play: the sound if its clip is ready. A one-shot
    // not rendered yet renders now; a loop, with background rendering on, is
    // handed to the worker and none comes back (rendering(name) tells).
    const SoundAsset* soundToPlay(std::string_view name);
    // Being rendered on the worker, not yet handed over.
    bool rendering(std::string_view name) const;
    // `source` plays once the sound's clip is handed over (if it still exists).
    void playWhenReady(std::string_view name, Ref<AudioSource> source);

    // Hands finished clips over at the start of the frame.
    void onFrameStart() override;

private:
    void queueOneShots();

    std::filesystem::path renderedFileOf(std::string_view name) const;

    std::filesystem::path contentRoot_;
    std::filesystem::path renderedFolder_;
    int sampleRate_;
    std::optional<SoundBank> bank_;
    struct Waiting {
        std::string sound;
        Ref<AudioSource> source;
    };
    std::vector<Waiting> waiting_;
    std::unique_ptr<BackgroundRendering> background_;  // last: its worker stops first
};

}  // namespace eng
