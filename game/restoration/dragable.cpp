/*
 * Turns each frame's touches into picking up, carrying and letting go. OnUpdate stores the touches
 * and runs the current state: idle looks for a press on the object, ondrag follows the finger kept
 * in _touchID. Selecting and releasing hang on the begin and end of ondrag, so a lifted finger, a
 * vanished one and Reset all let go the same way. Init has to come before the first OnUpdate,
 * because it prepares the states and records the place OnRelease returns to.
 */
#include "game/restoration/dragable.h"

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_raycaster.h"
#include "game/framework/rect_utility.h"

namespace rv {

Dragable::Dragable() {
    RV_REGISTER_STATE(idle);
    RV_REGISTER_STATE(ondrag);
    RV_REGISTER_STATE_METHOD(Dragable, State_IdleBegin);
    RV_REGISTER_STATE_METHOD(Dragable, State_IdleUpdate);
    RV_REGISTER_STATE_METHOD(Dragable, State_IdleEnd);
    RV_REGISTER_STATE_METHOD(Dragable, State_OnDragBegin);
    RV_REGISTER_STATE_METHOD(Dragable, State_OnDragUpdate);
    RV_REGISTER_STATE_METHOD(Dragable, State_OnDragEnd);
}

// The local position at this moment becomes the home for OnRelease, so the object must already
// stand at its resting place.
void Dragable::Init() {
    _hasRectTransform = transform().isRect();
    _initPosition = transform().localPosition();
    InitStates();
    SwitchState(idle);
}

eng::Transform* Dragable::RectTransform() const { return _hasRectTransform ? &transform() : nullptr; }

// Before Init there is no current state, and in idle there is nothing to let go, so OnRelease does
// not run a second time.
void Dragable::Reset() {
    if (CurrentState() != nullptr && !IsState(idle)) SwitchState(idle);
}

// While inactive neither state is updated: an object held at that moment stays in ondrag and keeps
// its finger until updates resume or Reset is called.
void Dragable::OnUpdate(const std::vector<TouchControlData>& touchs) {
    if (!_isActive) return;
    _touchs = touchs;
    UpdateState();
}

bool Dragable::IsSelected() const { return IsState(ondrag); }

void Dragable::NeedTimer(float time) {
    if (time > 0) {
        _needTime = true;
        _timer.Reset();
        _timer.SetTime(time);
    } else {
        _needTime = false;
        _timer.Reset();
    }
}

// Scales keep a depth of 1: a flat scale would make the object's transform
// singular, and pointers and children could no longer find their way into it.
void Dragable::OnSelect() { transform().setLocalScale({2, 2, 1}); }

// The scale goes back to 1, not to the value it had before the pick-up.
void Dragable::OnRelease() {
    transform().setLocalPosition(_initPosition);
    transform().setLocalScale({1, 1, 1});
}

void Dragable::onDisable() {
    // A stage that is left (back pressed, focus lost) while a finger holds
    // the object lets it go, so it ends in a defined place. Going away with
    // its scene there is nothing to put back.
    for (const eng::SceneObject* o = &object(); o != nullptr; o = o->parent())
        if (o->pendingDestroy()) return;
    Reset();
}

// The rectangle is searched for again whenever the reference is empty. Until one is found, each
// call logs the warning and uses the object's own plane.
std::optional<eng::Vec3> Dragable::ToGameScreen(eng::Vec2 screenPosition) const {
    if (!_gameScreen) {
        _gameScreen = world().findObject(GAME_SCREEN_NAME);
        if (!_gameScreen)
            eng::log::warning("drag", "no \"" + std::string(GAME_SCREEN_NAME) + "\" rectangle in the scene; '" +
                                          object().name() + "' moves on its own plane");
    }
    const eng::Transform& plane = _gameScreen ? _gameScreen->transform() : transform();
    return eng::screenPointToWorldPointInRectangle(plane, screenPosition, eng::Camera::main(world()));
}

// A hit on a child counts as something else and fails. With no hit at all, the box test alone
// decides.
bool Dragable::Contains(eng::Vec2 screenPosition) const {
    const eng::Ref<eng::SceneObject> topmost = eng::raycastTopmost(world(), screenPosition);
    if (topmost && topmost.get() != &object()) return false;
    const auto point = ToGameScreen(screenPosition);
    return point && RectUtility::Contains(eng::Vec2{point->x, point->y}, transform());
}

bool Dragable::FingerHeldElsewhere(int fingerId) const {
    for (eng::SceneObject* root : world().roots())
        for (const Dragable* other : root->componentsInChildren<Dragable>())
            if (other != this && other->IsSelected() && other->_touchID == fingerId) return true;
    return false;
}

// The finger is stored before the switch, so OnSelect can already read it through TouchId.
void Dragable::PickUp(int fingerId) {
    _touchID = fingerId;
    SwitchState(ondrag);
}

void Dragable::ResetHoldTimer() {
    if (!_needTime) return;
    _startTimer = false;
    _timer.Reset();
}

void Dragable::State_IdleBegin() { ResetHoldTimer(); }
void Dragable::State_IdleEnd() { ResetHoldTimer(); }

void Dragable::State_IdleUpdate() {
    // A click noted at the end of a drag lasts until this next idle update, which is the owner's
    // time to read IsClicked.
    _isClicked = false;
    const float frameTime = world().time().deltaTime();
    for (const TouchControlData& touch : _touchs) {
        if (touch._id < 0) continue;
        const eng::Vec2 at{touch._position.x, touch._position.y};
        if (touch._status == TouchStatus::Start && Contains(at)) {
            if (FingerHeldElsewhere(touch._id)) continue;
            if (!_needTime) {
                PickUp(touch._id);
                return;
            }
            // OutOfTime is tested only in the Down branch, so even the shortest hold needs a
            // second frame. Returning here keeps another finger on the object from advancing the
            // timer twice in one frame.
            _startTimer = true;
            _timer.Update(frameTime);
            return;
        }
        if (_startTimer && touch._status == TouchStatus::Down && Contains(at)) {
            if (FingerHeldElsewhere(touch._id)) continue;
            _timer.Update(frameTime);
            if (_timer.OutOfTime()) PickUp(touch._id);
            return;
        }
    }
}

void Dragable::State_OnDragBegin() { OnSelect(); }

void Dragable::State_OnDragUpdate() {
    const TouchControlData* held = nullptr;
    for (const TouchControlData& touch : _touchs)
        if (touch._id == _touchID) held = &touch;
    if (held == nullptr) {
        SwitchState(idle);
        return;
    }
    if (held->_status != TouchStatus::Up) {
        // Without a point on the plane the object stays where it is, still held.
        if (const auto point = ToGameScreen({held->_position.x, held->_position.y})) {
            transform().setPosition(*point);
            transform().setLocalPosition(transform().localPosition() + _clickOffset);
        }
        return;
    }
    // Only the two end points are compared: pressed at (100, 200), dragged away and lifted at
    // (100, 200) is a click, lifted at (130, 200) is not.
    if (held->_position == held->_startPosition) _isClicked = true;
    SwitchState(idle);
}

void Dragable::State_OnDragEnd() {
    // _touchID is cleared last, so an override of OnRelease can still ask which finger let go.
    OnRelease();
    _touchID = -1;
}

}  // namespace rv
