/*
 * Moves one object between resting, pressed, lifted and landing. On each frame TryPickUp may claim
 * a finger, StepHeld tells a tap from a drag and moves the object, and Release either puts it back
 * or lets OnRelease choose a new resting place. _touchID says whether a finger holds it, _landing
 * whether it is on its way down, and _initPosition is the place where every landing ends. Init
 * must run first: until then dragging is off and no resting place is recorded.
 */
#include "game/museum/interactive_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world_2d.h"
#include "game/effects/sound_manager.h"
#include "game/framework/rect_utility.h"

namespace rv {

namespace {

SoundManager* Sound() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }

// Height of a hop at progress t in [0, 1]: up and back down once.
float Hop(float t, float height) { return height * 4 * t * (1 - t); }

// Null when the finger is not in this frame's list; StepHeld treats that like a lifted finger.
const TouchControlData* FindTouch(const std::vector<TouchControlData>& touches, int id) {
    for (const TouchControlData& touch : touches)
        if (touch._id == id) return &touch;
    return nullptr;
}

}  // namespace

void InteractiveItem::describe(eng::FieldList& f) {
    f.add("_clickOffsetY", &InteractiveItem::_clickOffsetY, 30.f)
        .add("_clickScaleOffset", &InteractiveItem::_clickScaleOffset, 0.2f)
        .add("_pickupDuration", &InteractiveItem::_pickupDuration, 0.1f)
        .add("_jumpPowerReleaseHigh", &InteractiveItem::_jumpPowerReleaseHigh, 130.f)
        .add("_jumpPowerReleaseLow", &InteractiveItem::_jumpPowerReleaseLow, 35.f)
        .add("_scaleDurationRelease", &InteractiveItem::_scaleDurationRelease, 0.35f)
        .add("_jumpDurationHigh", &InteractiveItem::_jumpDurationHigh, 0.35f)
        .add("_jumpDurationLow", &InteractiveItem::_jumpDurationLow, 0.35f)
        .add("_jumpPowerHigh", &InteractiveItem::_jumpPowerHigh, 50.f)
        .add("_jumpPowerLow", &InteractiveItem::_jumpPowerLow, 10.f)
        .add("_bounceDuration", &InteractiveItem::_bounceDuration, 0.35f)
        .add("_exit", &InteractiveItem::_exit)
        .add("_exitList", &InteractiveItem::_exitList);
}

// Records the authored position and scale as the resting state, so it must run while the object
// still stands where the scene put it.
void InteractiveItem::Init() {
    _initPosition = transform().localPosition();
    _localScale = transform().localScale();
    _landing = false;
    _touchID = -1;
    _clickOffset = {};
    _dragEnabled = true;
    _initialised = true;
}

void InteractiveItem::ResetPosition() { transform().setLocalPosition(_initPosition); }

// An exit authored in the scene wins, because a value already present is not replaced.
void InteractiveItem::ExitToCheck(eng::SceneObject* exit) {
    if (!_exit) _exit = exit;
}

void InteractiveItem::ExitList(const std::vector<eng::Ref<eng::SceneObject>>& places) {
    if (_exitList.empty()) _exitList = places;
}

// The order lets one frame do several steps: a finger that has just come down is already measured
// by StepHeld, and a drop starts its landing with the same dt. With dragging off or the object
// hidden nothing advances, not even a landing.
void InteractiveItem::OnUpdate(const std::vector<TouchControlData>& touches, float dt,
                               const std::function<bool(int)>& fingerFree) {
    if (!_dragEnabled || !object().activeInHierarchy()) return;
    if (!IsHeld()) TryPickUp(touches, fingerFree);
    if (IsHeld()) StepHeld(touches, dt);
    StepLanding(dt);
}

bool InteractiveItem::Under(eng::Vec2 screen) const {
    return eng::rectangleContainsScreenPoint(transform(), screen, eng::Camera::main(world()));
}

// The finger as a local position under the parent, keeping the object's own z. None without a
// parent or when the point cannot be projected; the object then stays where it is for that frame.
std::optional<eng::Vec3> InteractiveItem::FingerInParent(eng::Vec2 screen) const {
    const eng::Transform* parent = transform().parent();
    if (!parent) return std::nullopt;
    const auto local = eng::screenPointToLocalPointInRectangle(*parent, screen, eng::Camera::main(world()));
    if (!local) return std::nullopt;
    return eng::Vec3{local->x, local->y, transform().localPosition().z};
}

void InteractiveItem::TryPickUp(const std::vector<TouchControlData>& touches,
                                const std::function<bool(int)>& fingerFree) {
    for (const TouchControlData& touch : touches) {
        if (touch._status != TouchStatus::Start) continue;
        const eng::Vec2 screen{touch._position.x, touch._position.y};
        // An empty fingerFree counts as every finger being free.
        if (!Under(screen) || (fingerFree && !fingerFree(touch._id))) continue;
        _touchID = touch._id;
        _pressPosition = screen;
        _pressTravel = 0;
        _heldTime = 0;
        _tapPending = true;
        OnSelect();
        return;
    }
}

// A landing still under way is finished first, so a new hold starts from the resting place and the
// normal scale rather than from mid-hop.
void InteractiveItem::OnSelect() {
    CompleteLanding();
    _pickupElapsed = 0;
    if (SoundManager* sound = Sound(); sound && !sound->IsPlaying(ESoundType::SFX_Home_PutDown, &object()))
        sound->Play(ESoundType::SFX_Home_PutDown, &object());
}

void InteractiveItem::StepHeld(const std::vector<TouchControlData>& touches, float dt) {
    const TouchControlData* touch = FindTouch(touches, _touchID);
    _heldTime += dt;
    if (touch) {
        const eng::Vec2 screen{touch->_position.x, touch->_position.y};
        // The greatest distance counts, not the current one: a finger that wanders 40 pixels away
        // and comes back is still dragging.
        _pressTravel = std::max(_pressTravel, (screen - _pressPosition).length());
    }
    // A finger missing from the list counts as lifted, so a lost touch cannot leave the object
    // held.
    if (!touch || touch->_status == TouchStatus::Up) {
        // With 10 pixels of travel, a lift after 0.3 seconds is a tap and one after 0.6 seconds is
        // a drop.
        Release(_pressTravel < kTapDistance && _heldTime <= kTapTime);
        return;
    }
    // A tap in the making does not lift the object, so a tap leaves it alone.
    if (_pressTravel < kTapDistance && _heldTime <= kTapTime) return;
    _tapPending = false;
    // Starts counting only once the tap is ruled out, so the rise plays in full. With the default
    // tuning, 0.05 seconds in, p is 0.5: the object is 15 units above the finger and its scale is
    // larger by 0.1.
    _pickupElapsed += dt;
    const float p = _pickupDuration > 0 ? std::min(1.f, _pickupElapsed / _pickupDuration) : 1.f;
    _clickOffset = {0, _clickOffsetY * p, 0};
    transform().setLocalScale(_localScale + eng::Vec3{1, 1, 0} * (_clickScaleOffset * p));
    if (auto finger = FingerInParent({touch->_position.x, touch->_position.y}))
        transform().setLocalPosition(*finger + _clickOffset);
}

void InteractiveItem::ForceRelease() {
    if (IsHeld()) Release(false);
}

// _touchID is cleared before the hooks run, so OnTap and OnRelease already see the object as not
// held.
void InteractiveItem::Release(bool wasTap) {
    _touchID = -1;
    _tapPending = false;
    if (wasTap) {
        // The press may have cut a landing short; either way a tapped object ends exactly at rest.
        transform().setLocalPosition(_initPosition);
        transform().setLocalScale(_localScale);
        _clickOffset = {};
        OnTap();
        return;
    }
    OnRelease();
}

// Chooses the resting place and the strength of the hop. _initPosition is final when this returns,
// and the landing only moves the picture towards it.
void InteractiveItem::OnRelease() {
    const eng::Vec3 local = transform().localPosition();
    // Without a surface to fall to, only the lift above the finger is taken back: dropped at y 130
    // with an offset of 30, it rests at 100.
    eng::Vec3 target{local.x, local.y - _clickOffset.y, local.z};
    std::optional<eng::RayCastHit2D> hit;
    if (const auto* physics = world().system<eng::PhysicsWorld2D>()) {
        const eng::Vec3 from = transform().position();
        hit = physics->rayCast({from.x, from.y}, {0, -1});
    }
    const eng::Transform* parent = transform().parent();
    // A surface no more than 1 unit away counts as already reached, so the object gets the low hop
    // and no fall.
    if (hit && hit->distance > 1 && parent) {
        // The hit is in world space, while resting places are local to the parent.
        target.y = parent->inverseTransformPoint({hit->point.x, hit->point.y, 0}).y;
        _jumpPower = _jumpPowerHigh;
        _jumpDuration = _jumpDurationHigh;
        _jumpPowerRelease = _jumpPowerReleaseHigh;
    } else {
        _jumpPower = _jumpPowerLow;
        _jumpDuration = _jumpDurationLow;
        _jumpPowerRelease = _jumpPowerReleaseLow;
    }
    target = AvoidExit(target);
    _initPosition = target;
    _clickOffset = {};
    StartLanding(target);
}

// The exit test is done in world space. The place is picked at random from the list; its x and y
// are taken over, and the target's z is kept. A picked place that no longer exists leaves the
// target unchanged.
eng::Vec3 InteractiveItem::AvoidExit(eng::Vec3 target) const {
    const eng::Transform* parent = transform().parent();
    if (!_exit || _exitList.empty() || !parent) return target;
    const eng::Vec3 at = parent->transformPoint(target);
    if (!RectUtility::Contains(eng::Vec2{at.x, at.y}, _exit->transform())) return target;
    const auto& place = _exitList[world().random().range(0, static_cast<int>(_exitList.size()))];
    if (!place) return target;
    const eng::Vec3 local = parent->inverseTransformPoint(place->transform().position());
    return {local.x, local.y, target.z};
}

// Relies on _initPosition already holding the target, as StepLanding heads for that. The start
// position and scale are recorded because a drop may come before the growth is complete.
void InteractiveItem::StartLanding(eng::Vec3) {
    _landing = true;
    _bouncing = false;
    _landingElapsed = 0;
    _landingFrom = transform().localPosition();
    _releaseScale = transform().localScale();
}

void InteractiveItem::StepLanding(float dt) {
    if (!_landing) return;
    _landingElapsed += dt;
    if (!_bouncing) {
        const float t = _jumpDuration > 0 ? std::min(1.f, _landingElapsed / _jumpDuration) : 1.f;
        const float s = _scaleDurationRelease > 0 ? std::min(1.f, _landingElapsed / _scaleDurationRelease) : 1.f;
        // A straight line to the target with the hop added on top. The hop is 0 at both ends and
        // highest at t 0.5, where 130 * 4 * 0.5 * 0.5 gives the full 130.
        eng::Vec3 p = _landingFrom + (_initPosition - _landingFrom) * t;
        p.y += Hop(t, _jumpPowerRelease);
        transform().setLocalPosition(p);
        transform().setLocalScale(_releaseScale + (_localScale - _releaseScale) * s);
        if (t < 1) return;
        if (SoundManager* sound = Sound(); sound && !sound->IsPlaying(ESoundType::SFX_Home_PutDown, &object()))
            sound->Play(ESoundType::SFX_Home_PutDown, &object());
        // The bounce runs on the same clock, restarted from zero, and begins on the next frame.
        _bouncing = true;
        _landingElapsed = 0;
        return;
    }
    const float t = _bounceDuration > 0 ? std::min(1.f, _landingElapsed / _bounceDuration) : 1.f;
    transform().setLocalPosition(_initPosition + eng::Vec3{0, Hop(t, _jumpPower), 0});
    // Needed when _scaleDurationRelease is longer than the hop, which would otherwise end with the
    // scale halfway.
    transform().setLocalScale(_localScale);
    if (t >= 1) CompleteLanding();
}

void InteractiveItem::CompleteLanding() {
    if (!_landing) return;
    _landing = false;
    _bouncing = false;
    transform().setLocalPosition(_initPosition);
    transform().setLocalScale(_localScale);
}

void InteractiveItem::onDisable() {
    // Before Init there is no resting place to go back to.
    if (!_initialised) return;
    // Hiding the room lets go of a held object where it is and ends every
    // landing, so nothing is left in mid-air or stuck to a finger.
    ForceRelease();
    // Must follow ForceRelease, which starts a landing of its own; the other way round, that
    // landing would still be pending while the object is hidden.
    CompleteLanding();
    ResetPosition();
    _clickOffset = {};
}

}  // namespace rv
