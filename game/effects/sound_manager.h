#pragma once
// Plays every sound of the game by type. Keeps one authored template per
// ESoundType (found among its descendants) and plays it either on the shared
// template itself (music, global effects) or as a fresh copy attached to a
// caller's object, which the caller can stop, fade or query and which dies
// with that object. OnUpdate, once per frame, advances the copies and
// destroys the finished ones; templates are never updated.
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/app/shell/back_button.h"
#include "game/effects/sound_controller.h"
#include "game/effects/sound_type.h"
#include "game/framework/mono_singleton.h"

namespace eng {
class SceneObject;
}

namespace rv {

class SoundManager : public MonoSingleton<SoundManager>, public BackButtonSound {
public:
    static constexpr std::string_view typeName = "SoundManager";

    // Registers and initialises every typed template among the descendants;
    // the first template of a type wins.
    void Init();

    // On the shared template. Nothing for a type without template.
    void Play(ESoundType type);
    // A fresh copy under `parent` (keeping its world placement), played at once.
    void Play(ESoundType type, eng::SceneObject* parent);

    void Stop(ESoundType type);
    void Stop(ESoundType type, const eng::SceneObject* parent);
    void FadeOut(ESoundType type, float fadeOutDuration);
    void FadeOut(ESoundType type, const eng::SceneObject* parent, float fadeOutDuration);
    // The template's volume is inherited by later copies.
    void SetVolume(ESoundType type, float volume);
    void SetVolume(ESoundType type, const eng::SceneObject* parent, float volume);
    bool IsPlaying(ESoundType type) const;
    // Whether any copy of the type under `parent` plays.
    bool IsPlaying(ESoundType type, const eng::SceneObject* parent) const;

    void OnUpdate();
    // A back button was tapped: its click, attached to the button.
    void PlayBackButtonSound(eng::SceneObject& source) override { Play(ESoundType::SFX_General_BackButton, &source); }
    // Takes the copy out of the list and destroys its object.
    void DestroyImmediately(SoundController& controller);

    // Authoring: rebuilds the controllers of the direct children from their
    // audio sources' clip names ("BGM_Home" binds to SFX_BGM_Home) and marks
    // the children that bind to nothing or to a member already taken.
    void GenerateSoundController();

    // The live copies, oldest first.
    std::span<const eng::Ref<SoundController>> ActivateList() const { return _activateList; }

private:
    SoundController* Template(ESoundType type) const;
    // Copies of the type under `parent`; none when `parent` is absent or the type has no template.
    std::vector<SoundController*> Copies(ESoundType type, const eng::SceneObject* parent) const;

    std::map<ESoundType, eng::Ref<SoundController>> _controllers;
    std::vector<eng::Ref<SoundController>> _activateList;
};

}  // namespace rv
