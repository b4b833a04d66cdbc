#include "engine/audio/sound_library.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace eng {

SoundLibrary::SoundLibrary(std::filesystem::path contentRoot, int sampleRate)
    : contentRoot_(std::move(contentRoot)), sampleRate_(sampleRate) {}

void SoundLibrary::preload() {
    if (bank_) return;
    int rate = sampleRate_;
    if (rate <= 0) {
        AudioSystem* audio = world().system<AudioSystem>();
        rate = audio ? audio->mixer().sampleRate() : 44100;
    }
    bank_.emplace();
    bank_->loadFile(contentRoot_ / "sounds" / "sounds.json", rate, SoundRendering::OnFirstUse);
}

const SoundAsset* SoundLibrary::findSound(std::string_view name) {
    preload();
    return bank_->find(name);
}

bool SoundLibrary::hasSound(std::string_view name) {
    preload();
    return bank_->contains(name);
}

}  // namespace eng
