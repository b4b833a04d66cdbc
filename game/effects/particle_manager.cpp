/*
 * Turns requests for an effect type into copies of that type's template and tracks them in one
 * list. Init has to fill the template map first, as both Play overloads do nothing for a type
 * without a template. Stopping only marks copies; the list shrinks in OnUpdate, or through
 * DestroyImmediately when a copy's object dies earlier.
 */
#include "game/effects/particle_manager.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/world.h"
#include "game/effects/live_copies.h"

namespace rv {

void ParticleManager::Init() {
    for (ParticleController* controller : object().componentsInChildren<ParticleController>()) {
        controller->Init();
        // Stored by key, so when two templates share a type, the one visited later replaces the
        // earlier.
        _controllers[controller->GetParticleType()] = *controller;
    }
}

ParticleController* ParticleManager::Template(EParticleType type) const {
    auto found = _controllers.find(type);
    // Null means either that the type was not registered or that its template no longer exists, so
    // callers need just one check.
    return found == _controllers.end() ? nullptr : found->second.get();
}

std::vector<ParticleController*> ParticleManager::RunningCopies(EParticleType type) const {
    std::vector<ParticleController*> running;
    for (const auto& ref : _activateList) {
        ParticleController* copy = ref.get();
        // Copies already marked for destruction are left out. A looping effect that is stopped and
        // played again before the next OnUpdate therefore gets a fresh copy instead of moving the
        // dying one.
        if (copy && copy->GetParticleType() == type && !copy->NeedDestroy()) running.push_back(copy);
    }
    return running;
}

// Copies the template as a root at its own placement, then hangs the copy
// under `parent` keeping that placement; the caller positions it.
ParticleController& ParticleManager::Spawn(ParticleController& templ, eng::SceneObject& parent) {
    eng::SceneObject& copy = world().instantiate(templ.object());
    copy.setParent(&parent, true);
    // Used unchecked: `templ` is itself a component of the copied object, so the copy carries a
    // controller too.
    auto* controller = copy.component<ParticleController>();
    controller->SetManager(*this);
    return *controller;
}

void ParticleManager::Play(eng::Vec3 position, EParticleType type, eng::SceneObject* parent) {
    ParticleController* templ = Template(type);
    if (!parent || !templ) return;
    // Two calls for a looping type, at x = 1 and then x = 3, leave one copy standing at x = 3; for
    // a one-shot they leave two copies.
    if (templ->Loop()) {
        auto running = RunningCopies(type);
        for (ParticleController* copy : running) copy->transform().setPosition(position);
        if (!running.empty()) return;
    }
    ParticleController& copy = Spawn(*templ, *parent);
    copy.transform().setPosition(position);
    // Replaces whatever local scale the reparenting left, so the effect takes its size from the
    // parent.
    copy.transform().setLocalScale({1, 1, 1});
    // Init binds the copy to its own particle system and clears its marks, so it has to precede
    // Play.
    copy.Init();
    copy.Play();
    _activateList.push_back(copy);
}

void ParticleManager::Play(std::span<const TouchControlData> touches, EParticleType type, eng::SceneObject* parent) {
    ParticleController* templ = Template(type);
    if (touches.empty() || !parent || !templ) return;
    const TouchControlData& touch = touches.front();
    // Only the first touch counts. A draggable one-shot passes on each call, so five calls during
    // a drag add five copies, while a draggable looping effect just follows the finger.
    if (!templ->IsDragable() && touch._status != TouchStatus::Start) return;
    auto point = eng::screenPointToLocalPointInRectangle(parent->transform(), touch._position.xy(),
                                                         eng::Camera::main(world()));
    // The touch position has no counterpart in the parent's rectangle plane, so there is nowhere
    // to put the effect.
    if (!point) return;
    eng::Vec3 local(*point, 0);
    if (templ->Loop()) {
        auto running = RunningCopies(type);
        for (ParticleController* copy : running) copy->transform().setLocalPosition(local);
        if (!running.empty()) return;
    }
    ParticleController& copy = Spawn(*templ, *parent);
    copy.transform().setLocalScale({1, 1, 1});
    copy.transform().setLocalPosition(local);
    copy.Init();
    copy.Play();
    _activateList.push_back(copy);
}

void ParticleManager::Stop(EParticleType type) {
    // Stop only sets marks and leaves the list alone; the objects go in the next OnUpdate.
    for (ParticleController* copy : RunningCopies(type)) copy->Stop();
}

void ParticleManager::Stop(EParticleType type, const eng::SceneObject* parent) {
    for (const auto& ref : _activateList) {
        ParticleController* copy = ref.get();
        // Copies already marked need no filter here, because their Stop returns without effect.
        if (copy && copy->GetParticleType() == type && copy->object().parent() == parent) copy->Stop();
    }
}

void ParticleManager::OnUpdate() { UpdateLiveCopies(_activateList, world()); }

// Also reached from a copy's onDestroy, which keeps the list free of copies that died with their
// parent.
void ParticleManager::DestroyImmediately(ParticleController& controller) { DestroyLiveCopyNow(_activateList, controller, world()); }

}  // namespace rv
