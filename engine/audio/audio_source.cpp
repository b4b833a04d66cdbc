/*
 * Plays a scene object's sound through a mixer voice that is created on the first play and then
 * kept. play() takes the clip from the sound library or, while it is still rendering, registers
 * the source and waits for clipArrived to call play() again. Setters store the value here and pass
 * it on to the voice if there is one, so the fields hold settings made before a voice exists.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

void AudioSource::describe(FieldList& fields) {
    fields.add("sound", &AudioSource::sound_);
    fields.add("clip", &AudioSource::clip_);
    fields.add("volume", &AudioSource::volume_, 1.0f);
    fields.add("loop", &AudioSource::loop_, false);
}

// Only checks and logs, so a wrong name shows up at wake-up rather than at the first play. A clip
// already set makes the name irrelevant.
void AudioSource::awake() {
    if (clip_ || sound_.empty()) return;
    auto* library = world().system<SoundLibrary>();
    if (!library) {
        log::error("audio", "'" + object().name() + "' names sound '" + sound_ + "' but the world has no sound library");
        return;
    }
    if (!library->hasSound(sound_))
        log::error("audio", "'" + object().name() + "' names sound '" + sound_ + "', which is not authored");
}

const std::shared_ptr<const AudioClip>& AudioSource::clip() {
    // The result is kept in clip_, so later calls skip the library; a failed lookup is tried again
    // next time.
    if (!clip_ && !sound_.empty() && attached()) {
        if (auto* library = world().system<SoundLibrary>())
            if (const SoundAsset* asset = library->findSound(sound_)) clip_ = asset->clip;
    }
    return clip_;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    // The mixer halts a voice when its clip changes, so a playing source falls silent until the
    // next play().
    if (voice_) voice_.setClip(clip_);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) voice_.setVolume(volume_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) voice_.setLoop(loop_);
}

bool AudioSource::ensureVoice() {
    if (voice_) return true;
    auto* system = world().system<AudioSystem>();
    if (!system) {
        if (!warnedNoSystem_) log::warning("audio", "'" + object().name() + "': the world has no audio system; the source stays silent");
        warnedNoSystem_ = true;
        return false;
    }
    voice_ = system->mixer().createVoice();
    // No voice is free when loops hold them all; the next play() asks again.
    if (!voice_) return false;
    voice_.setClip(clip_);
    voice_.setVolume(volume_);
    voice_.setLoop(loop_);
    return true;
}

std::string AudioSource::clipName() {
    if (clip_) return clip_->name();
    if (sound_.empty() || !attached()) return {};
    auto* library = world().system<SoundLibrary>();
    return library && library->hasSound(sound_) ? sound_ : std::string();
}

void AudioSource::clipArrived(const std::string& sound, std::shared_ptr<const AudioClip> clip) {
    if (sound != sound_) return;  // the source was given another sound meanwhile
    // A clip set while waiting wins over the one that arrives.
    if (!clip_) clip_ = std::move(clip);
    // The flag is cleared before play() runs. If stop() cleared it earlier, the clip is kept but
    // nothing starts.
    if (std::exchange(waitingForClip_, false)) play();
}

void AudioSource::play() {
    if (!attached() || !isActiveAndEnabled()) return;
    if (!clip_ && !sound_.empty()) {
        auto* library = world().system<SoundLibrary>();
        if (const SoundAsset* asset = library ? library->soundToPlay(sound_) : nullptr) {
            clip_ = asset->clip;
        } else if (library && library->rendering(sound_)) {
            // Repeated plays while waiting register the source only once.
            if (!waitingForClip_) library->playWhenReady(sound_, Ref<AudioSource>(this));
            waitingForClip_ = true;
            return;
        }
    }
    // Also ends the call quietly when the library had neither a clip nor a render under way.
    if (!clip_ || !ensureVoice()) return;
    // The clip may have been replaced through the authored field since the voice last saw it.
    if (voice_.clip() != clip_) voice_.setClip(clip_);
    if (voice_.volume() != volume_) voice_.setVolume(volume_);
    if (voice_.loop() != loop_) voice_.setLoop(loop_);
    voice_.play();
}

void AudioSource::stop() {
    // Without this, a clip arriving later would start a source that was stopped.
    waitingForClip_ = false;
    if (voice_) voice_.stop();
}

bool AudioSource::isPlaying() const { return waitingForClip_ || (voice_ && voice_.isPlaying()); }

float AudioSource::time() const { return voice_ ? static_cast<float>(voice_.time()) : 0.0f; }

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { voice_.release(); }

}  // namespace eng
