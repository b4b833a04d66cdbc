#pragma once
// One particle effect as the game handles it: the authored template of an
// EParticleType under the particle manager, and every live copy made from it.
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_system.h"
#include "game/effects/particle_type.h"

namespace eng {
class SceneFieldHints;
}

namespace rv {

class ParticleManager;

class ParticleController : public eng::Component {
public:
    static constexpr std::string_view typeName = "ParticleController";
    static void describe(eng::FieldList& fields);
    // Content names the effect type by member ("FX_Digg").
    static void describeScene(eng::SceneFieldHints& hints);

    // Takes the particle system on this object and reads its loop flag and
    // start colour; clears the playing and destruction marks.
    void Init();
    // Plays the system with its children, if there is one.
    void Play();
    // Stops emitting (children too) and marks the copy for destruction; only
    // while playing.
    void Stop();
    // Notices a one-shot effect that has finished and marks it for destruction.
    void OnUpdate();

    bool Loop() const { return _isLoop; }
    bool NeedDestroy() const { return _needDestroy; }
    bool IsDragable() const { return _isDragable; }
    EParticleType GetParticleType() const { return _particleType; }
    // The start colour found by Init.
    eng::Color DefaultColor() const { return _color; }
    // The system's current start colour; white without a system.
    eng::Color Color() const;
    void SetColor(eng::Color color);

    // The manager that keeps this copy in its list; none for templates.
    void SetManager(eng::Ref<ParticleManager> manager) { _manager = manager; }

protected:
    void onDestroy() override;

private:
    EParticleType _particleType = EParticleType::Unknown;
    bool _isDragable = false;
    eng::Ref<eng::ParticleSystem> _particleSystem;
    eng::Color _color = eng::Color::white();
    bool _isPlaying = false;
    bool _needDestroy = false;
    bool _isLoop = false;
    eng::Ref<ParticleManager> _manager;
};

}  // namespace rv
