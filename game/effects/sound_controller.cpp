/*
 * Drives one audio source and records whether it is playing, fading or due for destruction. Init
 * has to come first, since it finds the source that the other methods work on. Stop and the end of
 * the audio both lead to Finish, whose destruction mark makes the manager's update pass remove a
 * copy.
 */
#include "game/effects/sound_controller.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/scene_types.h"
#include "game/effects/sound_manager.h"

namespace rv {

void SoundController::describe(eng::FieldList& fields) {
    fields.add("_soundType", &SoundController::_soundType, ESoundType::Unknown);
}

void SoundController::describeScene(eng::SceneFieldHints& hints) {
    std::vector<std::string> names;
    for (int i = 0; i < kSoundTypeCount; ++i) names.emplace_back(SoundTypeName(static_cast<ESoundType>(i)));
    hints.enumNames("_soundType", std::move(names));
}

void SoundController::Init() {
    _isFadeOut = false;
    _isPlaying = false;
    _needDestroy = false;
    _fadeOutDelta = 0.0f;
    _audioSource = object().component<eng::AudioSource>();
    // The loop flag is read once here; a later change on the source goes unnoticed until Init runs
    // again.
    if (const eng::AudioSource* source = _audioSource.get()) _isLoop = source->loop();
}

void SoundController::Play() {
    eng::AudioSource* source = _audioSource.get();
    if (!source) return;
    // Only loops are protected from a restart; a one-shot that is still sounding starts over.
    if (_isLoop && _isPlaying) return;
    _isPlaying = true;
    source->play();
}

void SoundController::Stop() {
    if (!_audioSource || !_isPlaying) return;
    Finish();
}

void SoundController::Finish() {
    _isFadeOut = false;
    _isPlaying = false;
    // Set in the same OnUpdate that notices the end, so the manager's pass, which tests it right
    // afterwards, drops the copy in that frame.
    _needDestroy = true;
    if (eng::AudioSource* source = _audioSource.get()) source->stop();
}

void SoundController::FadeOut(float fadeOutDuration) {
    const float volume = Volume();
    // Returns both for a silent source (0) and for a missing one (−1), so a fade always starts
    // from a positive volume. A volume of 0.8 over 2 seconds gives 0.4 per second, which is 0.02
    // for a frame of 0.05 seconds.
    if (!(volume > 0.0f)) return;
    // A zero or negative duration silences at the next update instead of dividing by zero.
    _fadeOutDelta = fadeOutDuration > 0.0f ? volume / fadeOutDuration : volume / 1e-6f;
    _isFadeOut = true;
}

void SoundController::OnUpdate() {
    eng::AudioSource* source = _audioSource.get();
    if (!source) return;
    // The clamp stops the last step at exactly 0. Reaching silence does not end the sound: the
    // playing mark stays set until the audio stops or Stop is called.
    if (_isFadeOut && source->volume() > 0.0f)
        source->setVolume(std::clamp(source->volume() - _fadeOutDelta * world().time().deltaTime(), 0.0f, 1.0f));
    if (_isPlaying && !source->isPlaying()) Finish();
}

float SoundController::Volume() const {
    const eng::AudioSource* source = _audioSource.get();
    return source ? source->volume() : -1.0f;
}

void SoundController::SetVolume(float volume) {
    if (eng::AudioSource* source = _audioSource.get()) source->setVolume(volume);
}

void SoundController::onDestroy() {
    // A copy that dies with its parent leaves the manager's list.
    if (SoundManager* manager = _manager.get()) manager->DestroyImmediately(*this);
}

}  // namespace rv
