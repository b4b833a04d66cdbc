/*
 * Keeps the armed flag, the timer that runs while it is set, and the turn-back tween in step.
 * OnClick arms the button or goes back, update ends an armed state that has run out of time, and
 * both use TurnBack to return to rest. With _doubleClick off, a tap goes straight to Back and the
 * button is never armed.
 */
#include "game/app/shell/back_button.h"

#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/app/shell/ui_manager.h"

namespace rv {
namespace {

// BackButtonSound is not a component type, so the search tests each candidate with a dynamic cast.
// When nothing is found, the last cast turns null into null.
BackButtonSound* findBackButtonSound(eng::World& world) {
    eng::Component* found = world.firstComponent(
        [](const eng::Component& c) { return dynamic_cast<const BackButtonSound*>(&c) != nullptr; }, false);
    return dynamic_cast<BackButtonSound*>(found);
}

}  // namespace

void BackButton::Reset() {
    transform().setLocalRotation(eng::Quat::identity());
    Disarm();
    StopAnimation();
}

void BackButton::start() {
    Disarm();
    StopAnimation();
    eng::Button* button = object().componentInChildren<eng::Button>();
    if (!button) return;
    _button = button;
    // Bound to this component's handle: a button that outlives it stays safe to tap.
    _clickAction = button->addClickAction(eng::bind(*this, &BackButton::OnClick));
}

void BackButton::onDestroy() {
    if (eng::Button* button = _button.get()) button->removeClickAction(_clickAction);
    StopAnimation();
}

void BackButton::update() {
    // The key runs the button's own click, so it follows the same two-step rule as a tap. It is
    // handled before the timer, so a second press in the frame where time runs out still goes
    // back.
    if (world().input().backKeyReleased())
        if (eng::Button* button = _button.get()) button->invokeClick();
    if (!_isActive) return;
    _timer.Update(world().time().deltaTime());
    if (_timer.OutOfTime()) {
        _timer.Reset();
        TurnBack();
        _isActive = false;
    }
}

void BackButton::OnClick() {
    if (BackButtonSound* sound = findBackButtonSound(world())) sound->PlayBackButtonSound(object());
    if (!_doubleClick) {
        Back();
        return;
    }
    if (_isActive) {
        // Back comes before TurnBack because it stops the current animation; the other way round
        // it would end the new turn at once.
        Back();
        TurnBack();
        _isActive = false;
        _timer.Reset();
        return;
    }
    // A turn-back may still be running. Stopped at 45 degrees, a further 90 would give 135;
    // completed to 0 first, the button ends at 90.
    StopAnimation();
    // Turned about its own axis (0, 0, -1): clockwise on the screen.
    transform().setLocalRotation(transform().localRotation() * eng::Quat::fromAxisAngle({0, 0, -1}, _rotate));
    _isActive = true;
}

void BackButton::Back() {
    StopAnimation();
    if (UIManager* manager = UIManager::Instance()) manager->OnBack();
}

void BackButton::Disarm() {
    _isActive = false;
    _timer.Reset();
    // The timer gets its length only here, so a changed _duration counts from the next start or
    // Reset.
    _timer.SetTime(_duration);
}

void BackButton::StopAnimation() {
    if (!_tweener) return;
    // Completed before it is killed, so the button lands on the end rotation instead of staying
    // part-way.
    _tweener.complete();
    _tweener.kill();
    _tweener.reset();
}

void BackButton::TurnBack() {
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (!tweens) {
        transform().setLocalRotation(eng::Quat::identity());
        return;
    }
    // Forgotten when it ends or is stopped: the handle then reads as none.
    _tweener = eng::tweenLocalRotation(*tweens, object().ref(), {0, 0, 0}, TURN_BACK_DURATION).setOwner(*this);
}

}  // namespace rv
