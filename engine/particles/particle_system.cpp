/*
 * Connects a particle simulator to a scene object. The simulator is built lazily from `desc`,
 * which awake() may first replace with a named effect; enabling enrols the component with the
 * world system, which then calls simulate() to place and step it. Play, stop and the state queries
 * go through family(), so they act on one system or on a whole subtree.
 */
#include "engine/particles/particle_system.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_world.h"

namespace eng {

namespace {

EmitterPlacement placementOf(const Transform& transform) {
    Vec3 scale = transform.lossyScale();
    return {transform.position().xy(), transform.eulerAngles().z, {scale.x, scale.y}};
}

}  // namespace

void ParticleSystem::describe(FieldList& fields) {
    fields.add("effect", &ParticleSystem::effect);
    fields.add("desc", &ParticleSystem::desc);
}

// A named effect overrides the authored `desc`; when it can't be found, `desc` stays in use.
void ParticleSystem::awake() {
    if (effect.empty()) return;
    auto* particles = world().system<ParticleWorldSystem>();
    if (!particles) {
        log::error("particles", "\"" + object().name() + "\" names effect \"" + effect +
                                    "\" but the world has no particle system to read it");
        return;
    }
    if (const ParticleSystemDesc* named = particles->findEffect(effect)) setDescription(*named);
}

void ParticleSystem::onEnable() {
    if (auto* particles = world().system<ParticleWorldSystem>()) particles->enroll(*this);
    // Placed before playing, so the first particles are born where the object stands.
    runner().setPlacement(placementOf(transform()));
    if (simulator().desc().playOnActivate) runner().play();
}

// Only the stepping ends here: the simulator keeps its particles and its place in the cycle.
void ParticleSystem::onDisable() {
    if (auto* particles = world().system<ParticleWorldSystem>()) particles->withdraw(*this);
}

void ParticleSystem::setDescription(ParticleSystemDesc description) {
    desc = std::move(description);
    // The play state goes with the old simulator, so the new one stays idle until played.
    simulator_.reset();
}

// Const queries can build the simulator too, hence the mutable pointer. Once it exists, writing to
// `desc` directly has no effect on it; setDescription() is what forces a rebuild.
ParticleSimulator& ParticleSystem::runner() const {
    if (!simulator_) simulator_ = std::make_unique<ParticleSimulator>(desc);
    return *simulator_;
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    return object().componentsInChildren<ParticleSystem>();
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* system : family(withChildren)) {
        // simulate() skips idle systems, so an idle emitter may still hold an old placement.
        system->runner().setPlacement(placementOf(system->transform()));
        system->runner().play();
    }
}

void ParticleSystem::stop(bool withChildren) {
    for (ParticleSystem* system : family(withChildren)) system->runner().stopEmitting();
}

void ParticleSystem::stopAndClear(bool withChildren) {
    for (ParticleSystem* system : family(withChildren)) system->runner().stopAndClear();
}

bool ParticleSystem::isPlaying(bool withChildren) const {
    for (ParticleSystem* system : family(withChildren)) {
        if (system->simulator().isPlaying()) return true;
    }
    return false;
}

bool ParticleSystem::isAlive(bool withChildren) const {
    for (ParticleSystem* system : family(withChildren)) {
        if (system->simulator().isAlive()) return true;
    }
    return false;
}

void ParticleSystem::simulate(float dt) {
    // Most systems are idle templates: nothing to place or move (play()
    // places the emitter when it starts).
    if (!runner().isAlive() && !runner().isPlaying()) return;
    runner().setPlacement(placementOf(transform()));
    runner().step(dt);
}

}  // namespace eng
