#pragma once
// One sound as the game handles it: the authored template of an ESoundType
// under the sound manager, and every per-parent copy made from it. Sits on an
// object that also carries the audio source with the authored clip, volume
// and loop flag.
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/effects/sound_type.h"

namespace eng {
class SceneFieldHints;
}

namespace rv {

class SoundManager;

class SoundController : public eng::Component {
public:
    static constexpr std::string_view typeName = "SoundController";
    static void describe(eng::FieldList& fields);
    // Content names the sound type by member ("SFX_BGM_Home").
    static void describeScene(eng::SceneFieldHints& hints);

    // Clears the playing, fading and destruction marks, finds the audio
    // source on this object and reads its loop flag.
    void Init();
    // Starts the sound from the beginning; a looping sound that already plays
    // is left alone. Nothing without an audio source.
    void Play();
    // Only while playing: stops the audio and marks the controller for destruction.
    void Stop();
    // Lowers the volume to 0 over `fadeOutDuration` seconds of OnUpdate calls;
    // the sound keeps playing silently until stopped or ended.
    void FadeOut(float fadeOutDuration);
    // Advances a fade and notices a one-shot that has ended.
    void OnUpdate();

    // The audio source's volume; −1 without one. Setting is ignored without one.
    float Volume() const;
    void SetVolume(float volume);
    bool Loop() const { return _isLoop; }
    bool IsPlaying() const { return _isPlaying; }
    bool NeedDestroy() const { return _needDestroy; }
    ESoundType GetSoundType() const { return _soundType; }
    void SetSoundType(ESoundType type) { _soundType = type; }

    // The manager that keeps this copy in its list; none for templates.
    void SetManager(eng::Ref<SoundManager> manager) { _manager = manager; }

protected:
    void onDestroy() override;

private:
    void Finish();

    ESoundType _soundType = ESoundType::Unknown;
    bool _isLoop = false;
    eng::Ref<eng::AudioSource> _audioSource;
    bool _isFadeOut = false;
    bool _isPlaying = false;
    bool _needDestroy = false;
    float _fadeOutDelta = 0.0f;  // volume units per second
    eng::Ref<SoundManager> _manager;
};

}  // namespace rv
