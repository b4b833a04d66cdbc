/*
 * Builds a repeating hint from tweens and plays it when no touch has come for the idle time.
 * ShowHint stores the stage's callbacks and assembles a paused sequence: show, move, fade out,
 * wait. UpdateTimer, fed with each frame's touches, restarts that sequence once the timer runs out
 * and rewinds it at the next touch. OnShow and OnEnd run from inside the sequence and prepare or
 * fade the picture; the fade's completion then restores its neutral pose. Without a prior
 * ShowHint, UpdateTimer does nothing.
 */
#include "game/restoration/hint_animation.h"

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/image.h"

namespace rv {

namespace {

eng::Image* ImageOf(eng::SceneObject* object) { return object ? object->component<eng::Image>() : nullptr; }

void Hide(eng::SceneObject* object) {
    if (object != nullptr) object->setActive(false);
}


}  // namespace

void HintAnimation::describe(eng::FieldList& f) {
    f.add("_error", &HintAnimation::_error)
        .add("_hint", &HintAnimation::_hint)
        .add("_hintHand", &HintAnimation::_hintHand)
        .add("_idleTime", &HintAnimation::_idleTime, 15.0f)
        .add("_fadeInDuration", &HintAnimation::_fadeInDuration, 0.25f)
        .add("_fadeOutDuration", &HintAnimation::_fadeOutDuration, 0.25f)
        .add("_sequenceInterval", &HintAnimation::_sequenceInterval, 3.0f)
        .add("_rotateDurationDiscovery", &HintAnimation::_rotateDurationDiscovery, 0.5f)
        .add("_rotationDiscovery", &HintAnimation::_rotationDiscovery, 120.0f)
        .add("_rotateDurationDig", &HintAnimation::_rotateDurationDig, 0.5f)
        .add("_rotationDig", &HintAnimation::_rotationDig, -30.0f)
        .add("_localMoveDurationClean", &HintAnimation::_localMoveDurationClean, 0.5f)
        .add("_localMoveDistanceClean", &HintAnimation::_localMoveDistanceClean, 30.0f)
        .add("_localMoveDurationRepairAfter", &HintAnimation::_localMoveDurationRepairAfter, 0.75f)
        .add("_localMoveDistanceRepairAfter", &HintAnimation::_localMoveDistanceRepairAfter, 80.0f);
}

void HintAnimation::start() {
    _isStart = true;
    HideAll();
    _idleTimer.SetTime(_idleTime);
    _idleTimer.Reset();
}

void HintAnimation::HideAll() {
    Hide(_error.get());
    Hide(_hint.get());
    Hide(_hintHand.get());
}

// The tweens are made without auto-kill, so they are killed before their handles are dropped.
// Clearing the callbacks lets go of the stage; a new ShowHint is needed before a hint can appear
// again, even after the component is re-enabled.
void HintAnimation::CleanUp() {
    HideAll();
    _sequence.kill();
    _sequence.reset();
    _tweener.kill();
    _tweener.reset();
    _idleTimer.Reset();
    _hintSprite = nullptr;
    _hintPosition = nullptr;
    _hintTargetPosition = nullptr;
}

void HintAnimation::onDisable() {
    _isStart = false;
    CleanUp();
}

// Unlike CleanUp this keeps the sequence and the callbacks, so Restart is enough to let the idle
// time count again from the beginning.
void HintAnimation::Pause() {
    _isStart = false;
    _idleTimer.Reset();
    if (_sequence) _sequence.rewind();
}

bool HintAnimation::IsShowing() const { return _sequence && _sequence.isPlaying(); }

void HintAnimation::FadeIn(eng::SceneObject* target, float alpha) {
    eng::Image* image = ImageOf(target);
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (target == nullptr) return;
    target->setActive(true);
    if (image == nullptr) return;
    // Starts fully transparent, so the picture does not flash at full strength before the fade
    // begins.
    image->color = {1, 1, 1, 0};
    if (tweens) eng::fadeColor(*tweens, *image, {1, 1, 1, alpha}, _fadeInDuration);
}

void HintAnimation::FadeOut(eng::SceneObject* target, void (HintAnimation::*then)()) {
    eng::Image* image = ImageOf(target);
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (image == nullptr || tweens == nullptr) return;
    eng::fadeColor(*tweens, *image, {1, 1, 1, 0}, _fadeOutDuration).onComplete(eng::bind(*this, then));
}

// Runs at the start of each cycle and asks the stage again for position and sprite, so a repeated
// hint follows a target or tool that has changed since ShowHint.
void HintAnimation::OnShow() {
    if (_hintPosition) {
        if (eng::Transform* at = _hintPosition()) transform().setPosition(at->position());
    }
    if (_hintSprite)
        if (eng::Image* image = ImageOf(_hint.get())) image->sprite = _hintSprite();
    if (eng::SceneObject* hint = _hint.get()) {
        switch (_hintType) {
            // The tool turns about its pivot, so an off-centre point makes it swing like a held
            // tool; OnEndFaded puts the centre pivot back.
            case EHintType::Discovery: hint->transform().setPivot({0.2f, 0.2f}); break;
            case EHintType::Dig: hint->transform().setPivot({0.38f, 0.4f}); break;
            // Shifts the start left by half the distance, and the tween covers the other half:
            // with the default 30 it starts at x = -15 and glides 15 units out and back.
            // Repair_After does the same with 80, starting at -40.
            case EHintType::Clean: hint->transform().setLocalPosition({-_localMoveDistanceClean / 2, 0, 0}); break;
            case EHintType::Repair_After:
                hint->transform().setLocalPosition({-_localMoveDistanceRepairAfter / 2, 0, 0});
                break;
            default: break;
        }
    }
    FadeIn(_hint.get(), 0.5f);
    if (_hintType == EHintType::Discovery) FadeIn(_error.get(), 1.0f);
}

void HintAnimation::OnEnd() {
    FadeOut(_hint.get(), &HintAnimation::OnEndFaded);
    if (_hintType == EHintType::Discovery) FadeOut(_error.get(), &HintAnimation::OnErrorFaded);
}

// The pose is restored after the fade, since doing it earlier would make the visible picture jump.
// Keep _fadeOutDuration below _sequenceInterval (0.25 s against 3 s by default): a longer fade
// would end in the next cycle and hide the picture just shown.
void HintAnimation::OnEndFaded() {
    eng::SceneObject* hint = _hint.get();
    if (hint == nullptr) return;
    hint->setActive(false);
    if (eng::Image* image = ImageOf(hint)) image->color = eng::Color::white();
    switch (_hintType) {
        case EHintType::Discovery:
        case EHintType::Dig:
            hint->transform().setPivot({0.5f, 0.5f});
            hint->transform().setLocalRotation({});
            break;
        case EHintType::Clean:
        case EHintType::Repair_After: hint->transform().setLocalPosition({0, 0, 0}); break;
        default: break;
    }
}

void HintAnimation::OnErrorFaded() {
    eng::SceneObject* error = _error.get();
    if (error == nullptr) return;
    error->setActive(false);
    if (eng::Image* image = ImageOf(error)) image->color = eng::Color::white();
}

// Prepares a hint but does not show it. The previous hint is dropped before the early return, so
// calling this with Unknown leaves no hint to play.
void HintAnimation::ShowHint(EHintType hintType, GetHintPosition hintPosition, GetHintSprite hintSprite,
                             GetHintTargetPosition hintTargetPosition) {
    _hintType = hintType;
    _hintPosition = std::move(hintPosition);
    _hintSprite = std::move(hintSprite);
    _hintTargetPosition = std::move(hintTargetPosition);
    _sequence.kill();
    _tweener.kill();
    _sequence.reset();
    _tweener.reset();
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    eng::SceneObject* hint = _hint.get();
    if (tweens == nullptr || hint == nullptr || hintType == EHintType::Unknown) return;

    // Each tween is relative and has an even number of yoyo loops, so it ends where it began and
    // cycles do not drift. By default Discovery swings 120 degrees and back three times, 6 x 0.5 s
    // = 3 s, and with the 3 s interval a cycle lasts 6 s; Dig turns -30 degrees and back once in 1
    // s.
    switch (hintType) {
        case EHintType::Discovery:
            _tweener = eng::tweenLocalRotation(*tweens, hint->ref(), {0, 0, _rotationDiscovery}, _rotateDurationDiscovery,
                                               eng::RotationPath::AsGiven)
                           .setRelative()
                           .setLoops(6, eng::LoopType::Yoyo);
            break;
        case EHintType::Dig:
            _tweener = eng::tweenLocalRotation(*tweens, hint->ref(), {0, 0, _rotationDig}, _rotateDurationDig,
                                               eng::RotationPath::AsGiven)
                           .setRelative()
                           .setLoops(2, eng::LoopType::Yoyo);
            break;
        case EHintType::Clean:
            _tweener = eng::tweenLocalAxis(*tweens, hint->ref(), eng::Axis::X, _localMoveDistanceClean / 2,
                                           _localMoveDurationClean)
                           .setRelative()
                           .setLoops(2, eng::LoopType::Yoyo);
            break;
        default:
            // The hand's glide from a fragment to its place belongs to the repair stage.
            _tweener = eng::tweenLocalAxis(*tweens, hint->ref(), eng::Axis::X, _localMoveDistanceRepairAfter / 2,
                                           _localMoveDurationRepairAfter)
                           .setRelative()
                           .setLoops(2, eng::LoopType::Yoyo);
            break;
    }
    _tweener.setAutoKill(false);
    _sequence = tweens->sequence();
    _sequence.appendCallback(eng::bind(*this, &HintAnimation::OnShow))
        .append(_tweener)
        .appendCallback(eng::bind(*this, &HintAnimation::OnEnd))
        .appendInterval(_sequenceInterval)
        .setLoops(-1)  // once started it repeats until a touch stops it
        .setAutoKill(false);
    // Stays paused until UpdateTimer finds the idle time used up.
    _sequence.pause();
}

void HintAnimation::UpdateTimer(std::span<const TouchControlData> touches) {
    if (!_sequence || !_tweener || !_isStart) return;
    if (touches.empty()) {
        _idleTimer.Update(world().time().deltaTime());
        // The timer is not reset when it runs out, so the isPlaying test keeps a running hint from
        // restarting each frame. If the stage has no position to offer, nothing is shown and the
        // question is asked again next frame.
        if (_idleTimer.OutOfTime() && !_sequence.isPlaying() && _hintPosition && _hintPosition() != nullptr) {
            eng::log::debug("hint", "the child has been idle for " + std::to_string(_idleTime) + " s: hint shown");
            _sequence.restart();
        }
        return;
    }
    // A touch removes the hint at once, without the fade, and clears the rotation a swing may have
    // left half done. This also applies during the wait between cycles, as the sequence still
    // counts as playing.
    if (_sequence.isPlaying()) {
        _sequence.rewind();
        HideAll();
        if (eng::SceneObject* hint = _hint.get()) hint->transform().setLocalRotation({});
    }
    _idleTimer.Reset();
}

}  // namespace rv
