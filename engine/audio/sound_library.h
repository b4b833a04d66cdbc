#pragma once
// The world's authored sounds: reads the sound file under the content folder
// (sounds/sounds.json) on the first look-up, renders each sound once at the
// mixer's sample rate the first time it is asked for, and hands the clips to
// audio sources that name a sound.
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/audio/sound_bank.h"
#include "engine/core/world_system.h"

namespace eng {

class SoundLibrary : public WorldSystem {
public:
    // `sampleRate` 0: the rate of the world's audio system (44100 without one).
    explicit SoundLibrary(std::filesystem::path contentRoot = {}, int sampleRate = 0);

    // The named sound, rendered now if it has not been yet; none if it is not
    // authored (the loader has logged why).
    const SoundAsset* findSound(std::string_view name);
    // Whether the sound is authored, without rendering it.
    bool hasSound(std::string_view name);
    // Loads now if nothing has been loaded yet (at start-up rather than on the first sound).
    void preload();

private:
    std::filesystem::path contentRoot_;
    int sampleRate_;
    std::optional<SoundBank> bank_;
};

}  // namespace eng
