#pragma once
// Plays particle effects by type. Keeps one authored template per
// EParticleType (found among its descendants) and the live copies it has
// made; a looping effect runs as one copy that is only moved. Copies that were
// stopped or have finished are destroyed by OnUpdate, once per frame.
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/app/shell/touch_controller.h"
#include "game/effects/particle_controller.h"
#include "game/effects/particle_type.h"
#include "game/framework/mono_singleton.h"

namespace eng {
class SceneObject;
}

namespace rv {

class ParticleManager : public MonoSingleton<ParticleManager> {
public:
    static constexpr std::string_view typeName = "ParticleManager";

    // Registers and initialises every template among the descendants.
    void Init();

    // A copy under `parent` at the world `position`; for a looping effect that
    // already runs, its copies are moved there instead.
    void Play(eng::Vec3 position, EParticleType type, eng::SceneObject* parent);
    // A copy under `parent` at the first touch. A plain effect starts only on
    // the touch's first frame, a draggable one on every frame it is held.
    void Play(std::span<const TouchControlData> touches, EParticleType type, eng::SceneObject* parent);

    // Stops every live copy of the type; with a parent only those directly under it.
    void Stop(EParticleType type);
    void Stop(EParticleType type, const eng::SceneObject* parent);

    // Destroys the copies that were stopped or have finished.
    void OnUpdate();
    // Takes the copy out of the list and destroys its object.
    void DestroyImmediately(ParticleController& controller);

    // The live copies, oldest first.
    std::span<const eng::Ref<ParticleController>> ActivateList() const { return _activateList; }

private:
    ParticleController* Template(EParticleType type) const;
    std::vector<ParticleController*> RunningCopies(EParticleType type) const;
    ParticleController& Spawn(ParticleController& templ, eng::SceneObject& parent);

    std::map<EParticleType, eng::Ref<ParticleController>> _controllers;
    std::vector<eng::Ref<ParticleController>> _activateList;
};

}  // namespace rv
