/*
 * Runs flights and shakes as small state machines stepped once per frame. MoveTo or Play takes the
 * state out of Unknown, update carries it through its phases, and the callback runs after the
 * state is back at Unknown, so it may start the next move itself. Both components drop their
 * callback when destroyed.
 */
#include "game/restoration/fly.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/smooth_damp.h"
#include "game/framework/rect_utility.h"

namespace rv {

bool FlyTarget::IsArrived(const eng::Transform& src) const { return RectUtility::Contains(transform(), src); }

void SmoothTowards(eng::Transform& mover, const eng::Transform& target, eng::Vec2& velocity, float smoothTime,
                   float maxSpeed, float dt) {
    const eng::Vec3 from = mover.position();
    const eng::Vec3 to = target.position();
    // The velocity is read and written on each step, so the caller must keep it from frame to
    // frame.
    const eng::Vec2 next = eng::smoothDamp({from.x, from.y}, {to.x, to.y}, velocity, smoothTime, dt, maxSpeed);
    mover.setPosition({next.x, next.y, from.z});
}

void Fly::describe(eng::FieldList& f) {
    f.add("_flyDuration", &Fly::_flyDuration, 1.0f)
        .add("_maxSpeed", &Fly::_maxSpeed, kMaxFlySpeed)
        .add("_target", &Fly::_target);
}

// A target made here starts at the object's own origin, so a flight without a point has already
// arrived on its first step.
void Fly::EnsureTarget() {
    if (_target) return;
    eng::SceneObject& made = world().createObject("FlyTarget");
    made.transform().makeRect();
    made.setParent(&object(), false);
    made.transform().setLocalPosition({0, 0, 0});
    made.transform().setLocalScale({1, 1, 1});
    _target = &made.addComponent<FlyTarget>();
    _targetAlreadyHave = false;
}

void Fly::start() { EnsureTarget(); }

void Fly::MoveTo(const eng::Vec2* point) {
    if (_state != EState::Unknown) return;
    // MoveTo may come before start has run, so the target is ensured here too.
    EnsureTarget();
    if (point != nullptr) {
        eng::Transform& target = _target->transform();
        target.setPosition({point->x, point->y, target.position().z});
    }
    _state = EState::BeforeFly;
}

void Fly::update() {
    switch (_state) {
        case EState::BeforeFly:
            // As a child of the moving object the target would travel along and the gap would
            // never close, so it becomes a sibling first.
            if (_target) _target->object().setParent(object().parent(), true);
            _state = EState::Fly;
            break;
        case EState::Fly:
            // A target lost in flight counts as an arrival, so whoever waits for the callback
            // still gets it.
            if (!_target) {
                _state = EState::AfterFly;
                break;
            }
            SmoothTowards(transform(), _target->transform(), _currentSpeed, _flyDuration, _maxSpeed,
                          world().time().deltaTime());
            // Arrival means touching boxes, not matching centres: a mover 100 wide coming level at
            // a target 60 wide stops with centres up to 80 apart.
            if (_target->IsArrived(transform())) _state = EState::AfterFly;
            break;
        case EState::AfterFly:
            _state = EState::Unknown;
            _onArriveCallback();
            break;
        default:
            break;
    }
}

void Fly::onDestroy() {
    _onArriveCallback = nullptr;
    _state = EState::Unknown;
}

// --- shake ------------------------------------------------------------------------

void Shake::describe(eng::FieldList& f) { f.add("_time", &Shake::_time, 0.1f).add("_range", &Shake::_range, 30.0f); }

void Shake::start() {
    _finish = false;
    _forward = false;
    // The rest pose is taken once, in world space, and Restore returns to it.
    _vector = transform().position();
    _quaternion = transform().rotation();
    _timer.Reset();
    _timer.SetTime(_time);
    _state = EState::Unknown;
}

void Shake::Play() {
    if (_state != EState::Unknown) return;
    _finish = false;
    _state = EState::BeforeShake;
}

void Shake::Restore() {
    transform().setPosition(_vector);
    transform().setRotation(_quaternion);
}

void Shake::update() {
    switch (_state) {
        case EState::BeforeShake:
            transform().setRotation(transform().rotation() * eng::Quat::fromAxisAngle({0, 1, 0}, _range / 2));
            _forward = true;
            _state = EState::Shake;
            break;
        case EState::Shake:
            _timer.Update(world().time().deltaTime());
            // Each frame makes one swing and _time only sets when they end. With _range 30 the
            // object is first tilted by 15 about y, then its turn about z goes -30, 0, -30 and so
            // on.
            transform().setRotation(transform().rotation() *
                                    eng::Quat::fromAxisAngle({0, 0, 1}, _forward ? -_range : _range));
            _forward = !_forward;
            if (_timer.OutOfTime()) _state = EState::AfterShake;
            break;
        case EState::AfterShake:
            _timer.Reset();
            _finish = true;
            Restore();
            _state = EState::Unknown;
            _onFinishCallback();
            break;
        default:
            break;
    }
}

void Shake::onDestroy() {
    // Only a shake cut short has a pose to put back.
    if (_state != EState::Unknown) Restore();
    _onFinishCallback = nullptr;
    _timer.Reset();
    _state = EState::Unknown;
}

}  // namespace rv
