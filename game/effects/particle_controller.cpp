/*
 * Keeps a playing mark and a destruction mark beside one particle system. Init looks the system up
 * and has to run before Play, because without that reference Play, Stop and OnUpdate return at
 * once. An effect ends either through Stop or when OnUpdate finds its system finished, and both
 * set the destruction mark by which the manager's update pass drops the copy.
 */
#include "game/effects/particle_controller.h"

#include "engine/core/scene_object.h"
#include "engine/io/scene_types.h"
#include "game/effects/particle_manager.h"

namespace rv {

void ParticleController::describe(eng::FieldList& fields) {
    fields.add("_particleType", &ParticleController::_particleType, EParticleType::Unknown);
    fields.add("_isDragable", &ParticleController::_isDragable, false);
}

void ParticleController::describeScene(eng::SceneFieldHints& hints) {
    std::vector<std::string> names;
    // Names go in by ascending value from 0, so a name's position in the list equals its enum
    // value; Unknown lies far outside that range and is not offered.
    for (int i = 0; i < kParticleTypeCount; ++i) names.emplace_back(ParticleTypeName(static_cast<EParticleType>(i)));
    hints.enumNames("_particleType", std::move(names));
}

void ParticleController::Init() {
    _isPlaying = false;
    _needDestroy = false;
    _particleSystem = object().component<eng::ParticleSystem>();
    if (eng::ParticleSystem* system = _particleSystem.get()) {
        _isLoop = system->loop();
        _color = system->startColor();
    }
}

void ParticleController::Play() {
    eng::ParticleSystem* system = _particleSystem.get();
    if (!system) return;
    _isPlaying = true;
    system->play();
}

void ParticleController::Stop() {
    eng::ParticleSystem* system = _particleSystem.get();
    // A copy that never played, or was already stopped, is left unmarked by this call.
    if (!system || !_isPlaying) return;
    _isPlaying = false;
    _needDestroy = true;
    system->stop();
}

void ParticleController::OnUpdate() {
    eng::ParticleSystem* system = _particleSystem.get();
    // Passes only on the first update after the system ended by itself, since the playing mark is
    // cleared right below.
    if (!_isPlaying || !system || system->isPlaying()) return;
    _isPlaying = false;
    _needDestroy = true;
    system->stop();
}

eng::Color ParticleController::Color() const {
    const eng::ParticleSystem* system = _particleSystem.get();
    return system ? system->startColor() : eng::Color::white();
}

void ParticleController::SetColor(eng::Color color) {
    if (eng::ParticleSystem* system = _particleSystem.get()) system->setStartColor(color);
}

void ParticleController::onDestroy() {
    // A copy that dies with its parent leaves the manager's list.
    if (ParticleManager* manager = _manager.get()) manager->DestroyImmediately(*this);
}

}  // namespace rv
