/*
 * Plays sounds in two ways: calls without a parent act on the shared template, calls with one act
 * on copies hanging directly under that object. Init fills the template map that both ways look
 * up, so it has to run before any Play. Copies enter the list in Play and leave it in OnUpdate
 * once marked, or in DestroyImmediately. GenerateSoundController prepares the children that Init
 * later registers.
 */
#include "game/effects/sound_manager.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/effects/live_copies.h"

namespace rv {

void SoundManager::Init() {
    for (SoundController* controller : object().componentsInChildren<SoundController>()) {
        const ESoundType type = controller->GetSoundType();
        // Children that GenerateSoundController could not bind carry this type and are passed over
        // without a warning.
        if (type == ESoundType::Unknown) continue;
        if (_controllers.contains(type)) {
            eng::log::warning("sound", "'" + controller->object().name() + "': a second template of " +
                                           std::string(SoundTypeName(type)) + " is ignored");
            // Skipped before its Init, so the ignored template leaves the registered one
            // untouched.
            continue;
        }
        controller->Init();
        _controllers[type] = *controller;
    }
}

SoundController* SoundManager::Template(ESoundType type) const {
    const auto found = _controllers.find(type);
    return found == _controllers.end() ? nullptr : found->second.get();
}

std::vector<SoundController*> SoundManager::Copies(ESoundType type, const eng::SceneObject* parent) const {
    std::vector<SoundController*> copies;
    // The parent check matters: a null parent would otherwise match copies that have no parent at
    // all. A type without a template also yields nothing, even if copies of it are still listed.
    if (!parent || !Template(type)) return copies;
    for (const auto& ref : _activateList) {
        SoundController* copy = ref.get();
        if (copy && copy->GetSoundType() == type && copy->object().parent() == parent) copies.push_back(copy);
    }
    return copies;
}

void SoundManager::Play(ESoundType type) {
    // The template is a single voice: playing a one-shot again restarts it, so overlapping sounds
    // need the overload with a parent.
    if (SoundController* templ = Template(type)) templ->Play();
}

void SoundManager::Play(ESoundType type, eng::SceneObject* parent) {
    SoundController* templ = Template(type);
    if (!templ || !parent) return;
    eng::SceneObject& copy = world().instantiate(templ->object());
    copy.setParent(parent, true);
    auto* controller = copy.component<SoundController>();
    if (!controller) return;
    controller->SetManager(*this);
    // Gives the copy its own audio source and clean marks, whatever state the template is in; Play
    // needs both.
    controller->Init();
    controller->Play();
    _activateList.push_back(*controller);
}

void SoundManager::Stop(ESoundType type) {
    if (SoundController* templ = Template(type)) templ->Stop();
}

void SoundManager::Stop(ESoundType type, const eng::SceneObject* parent) {
    // Stopped copies stay in the list until the next OnUpdate, but IsPlaying reports false for
    // them at once.
    for (SoundController* copy : Copies(type, parent)) copy->Stop();
}

void SoundManager::FadeOut(ESoundType type, float fadeOutDuration) {
    if (SoundController* templ = Template(type)) templ->FadeOut(fadeOutDuration);
}

void SoundManager::FadeOut(ESoundType type, const eng::SceneObject* parent, float fadeOutDuration) {
    for (SoundController* copy : Copies(type, parent)) copy->FadeOut(fadeOutDuration);
}

void SoundManager::SetVolume(ESoundType type, float volume) {
    if (SoundController* templ = Template(type)) templ->SetVolume(volume);
}

void SoundManager::SetVolume(ESoundType type, const eng::SceneObject* parent, float volume) {
    for (SoundController* copy : Copies(type, parent)) copy->SetVolume(volume);
}

bool SoundManager::IsPlaying(ESoundType type) const {
    const SoundController* templ = Template(type);
    return templ && templ->IsPlaying();
}

bool SoundManager::IsPlaying(ESoundType type, const eng::SceneObject* parent) const {
    const auto copies = Copies(type, parent);
    // False when there are no copies. Finished copies that are still listed do not count, as their
    // playing mark is already cleared.
    return std::any_of(copies.begin(), copies.end(), [](const SoundController* c) { return c->IsPlaying(); });
}

// Has to run every frame: fades of copies advance only here, and finished copies would otherwise
// pile up in the list.
void SoundManager::OnUpdate() { UpdateLiveCopies(_activateList, world()); }

void SoundManager::DestroyImmediately(SoundController& controller) { DestroyLiveCopyNow(_activateList, controller, world()); }

void SoundManager::GenerateSoundController() {
    std::vector<std::string> used;
    // Removes the controllers but keeps their objects. It has to be immediate, because the loop
    // below skips any child that still has a controller.
    for (SoundController* old : object().componentsInChildren<SoundController>(true)) world().destroyImmediate(*old);

    for (std::size_t i = 0; i < object().childCount(); ++i) {
        eng::SceneObject& child = *object().child(i);
        eng::AudioSource* source = child.component<eng::AudioSource>();
        // Children without an audio source keep their name and get no controller.
        if (!source || child.component<SoundController>()) continue;
        // Named by their clips without rendering them: music renders when it first plays.
        const std::string clipName = source->clipName();
        if (clipName.empty()) {
            // With no clip name there is nothing to bind to, so the child gets no controller and
            // Init will not see it.
            child.setName("Unknown");
            continue;
        }
        child.setName("SFX_" + clipName);
        auto& controller = child.addComponent<SoundController>();
        // A clip "BGM_Home" makes the name "SFX_BGM_Home", which is looked up as the enum member.
        // A clip "Foo" that matches no member ends as "Unknown_SFX_Foo" and keeps the default type
        // Unknown.
        const ESoundType type = SoundTypeFromName(child.name());
        if (type != ESoundType::Unknown) controller.SetSoundType(type);
        else child.setName("Unknown_" + child.name());
        // Compares the final name, so unmatched clips are checked as well: a second "Foo" becomes
        // "Duplicated_Foo". Resetting the type to Unknown leaves the first child as the only
        // template of its type among those handled here.
        if (std::find(used.begin(), used.end(), child.name()) != used.end()) {
            child.setName("Duplicated_" + clipName);
            controller.SetSoundType(ESoundType::Unknown);
        } else {
            used.push_back(child.name());
        }
    }
}

}  // namespace rv
