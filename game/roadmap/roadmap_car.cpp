#include "game/roadmap/roadmap_car.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/path_animation.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/user.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"

namespace rv {

namespace {

SoundManager* Sound() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }
ParticleManager* Particles() { return ParticleManager::Exist() ? ParticleManager::Instance() : nullptr; }
// The drive's hum plays on the screen registry's object, so that it outlives
// the car's own object being hidden.
eng::SceneObject* SoundHost() { return UIManager::Exist() ? &UIManager::Instance()->object() : nullptr; }

constexpr float kHumFadeOut = 0.5f;

}  // namespace

void RoadmapCar::describe(eng::FieldList& f) { f.add("_particle", &RoadmapCar::_particle); }

eng::PathAnimation* RoadmapCar::Path() const { return object().component<eng::PathAnimation>(); }

void RoadmapCar::Init() {
    _targetCulturalRelicID = -1;
    _targetPosition = {};
    _onPositionCallback = nullptr;
    if (eng::PathAnimation* path = Path()) {
        path->setUpdatePhase(eng::UpdatePhase::FixedStep);
        path->pause();
        _isPause = true;
    }
    _quaternion = transform().localRotation();
    if (const std::optional<eng::Vec3> first = FirstWaypoint()) transform().setLocalPosition(*first);
}

std::optional<eng::Vec3> RoadmapCar::FirstWaypoint() const {
    eng::PathAnimation* path = Path();
    if (path == nullptr) return std::nullopt;
    if (!path->waypoints.empty()) return path->waypoints.front();
    const eng::Transform* parent = transform().parent();
    for (const eng::Ref<eng::SceneObject>& marker : path->waypointMarkers)
        if (marker) return parent ? parent->inverseTransformPoint(marker->transform().position()) : marker->transform().position();
    return std::nullopt;
}

void RoadmapCar::MoveTowards(eng::Vec3 target, int culturalRelicID) {
    if (HasTarget()) return;
    _targetCulturalRelicID = culturalRelicID;
    _targetPosition = target;
    const eng::Vec3 d = target - transform().localPosition();
    if (std::fabs(d.x) > kArrivalDistance) {
        eng::PathAnimation* path = Path();
        if (d.x >= 0) {
            transform().setLocalRotation(_quaternion);
            if (path) path->playForward();
        } else {
            // Facing the other way: turned about the vertical axis.
            transform().setLocalRotation(transform().localRotation() * eng::Quat::fromEuler({0, 180, 0}));
            if (path) path->playBackwards();
        }
        if (SoundManager* sound = Sound()) sound->Play(ESoundType::SFX_Map_EnterLevel, SoundHost());
        if (ParticleManager* particles = Particles(); particles && _particle)
            particles->Play(_particle->transform().position(), EParticleType::FX_Smok, _particle.get());
    }
    _isPause = false;
}

void RoadmapCar::SetOnPositionCallback(Function<> callback) {
    if (!callback || HasTarget()) return;
    _onPositionCallback = std::move(callback);
}

float RoadmapCar::Position() const {
    eng::PathAnimation* path = Path();
    if (path == nullptr) return -1;
    return path->elapsedPercentage() * path->pathDuration();
}

void RoadmapCar::SetPosition(float time) {
    eng::PathAnimation* path = Path();
    if (path == nullptr) return;
    // A save from another version of the map may hold a time off this path.
    if (!std::isfinite(time) || time < 0) time = 0;
    time = std::min(time, path->pathDuration());
    path->goTo(time, false);
}

void RoadmapCar::SetUser(User* user) {
    // The latest record: a load replaces the record the car was given.
    if (user != nullptr) _user = user;
}

void RoadmapCar::fixedUpdate() {
    if (_isPause) return;
    const eng::Vec3 d = _targetPosition - transform().localPosition();
    if (std::fabs(d.x) <= kArrivalDistance) {
        Arrive();
        return;
    }
    // A level repaired before has its place on the path saved: once the hum
    // has played out, the car jumps there instead of driving the whole way.
    SoundManager* sound = Sound();
    if (sound != nullptr && !sound->IsPlaying(ESoundType::SFX_Map_EnterLevel, SoundHost()) && _user != nullptr &&
        _user->IsCulturalRelicUnlocked(_targetCulturalRelicID) && _user->GetRoadmapCarPosition(_targetCulturalRelicID) > 0)
        SetPosition(_user->GetRoadmapCarPosition(_targetCulturalRelicID));
}

void RoadmapCar::Arrive() {
    if (ParticleManager* particles = Particles(); particles && _particle) particles->Stop(EParticleType::FX_Smok, _particle.get());
    Function<> arrived = std::move(_onPositionCallback);
    _onPositionCallback = nullptr;
    if (SoundManager* sound = Sound()) sound->FadeOut(ESoundType::SFX_Map_EnterLevel, SoundHost(), kHumFadeOut);
    _targetCulturalRelicID = -1;
    _targetPosition = {};
    if (eng::PathAnimation* path = Path()) path->pause();
    _isPause = true;
    // Last: the callback may start the level, which hides the map.
    arrived();
}

void RoadmapCar::onDisable() {
    if (eng::PathAnimation* path = Path()) path->pause();
    _isPause = true;
    _targetCulturalRelicID = -1;
    _targetPosition = {};
    _onPositionCallback = nullptr;
    transform().setLocalRotation(_quaternion);
}

}  // namespace rv
