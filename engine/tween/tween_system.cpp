/*
 * Advances the manager's fixed-step tweens by the physics step's time and its frame tweens by the
 * frame's time, naming the phase so that the two sets stay apart.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

TweenManager* TweenSystem::of(World& world) {
    if (auto* system = world.system<TweenSystem>()) return &system->tweens();
    log::error("tween", "this world has no tween system; add one with world.addSystem<eng::TweenSystem>()");
    return nullptr;
}

void TweenSystem::onPhysicsStep() { tweens_.update(UpdatePhase::FixedStep, world().time().fixedDeltaTime()); }

void TweenSystem::onFrameTweens() { tweens_.update(UpdatePhase::Frame, world().time().deltaTime()); }

}  // namespace eng
