/*
 * Makes a component's tween once, on the first call to tween(), and applies the authored settings
 * to it. Control calls and start() all go through tween(), so whichever comes first creates it.
 */
#include "engine/tween/authored_tween.h"

#include "engine/tween/tween_system.h"

namespace eng {

void AuthoredTween::describe(FieldList& f) {
    // The last arguments repeat the member initializers in the header; change both together.
    f.add("duration", &AuthoredTween::duration, 1.f)
        .add("delay", &AuthoredTween::delay, 0.f)
        .add("ease", &AuthoredTween::ease, Ease::OutQuad)
        .add("loops", &AuthoredTween::loops, 1)
        .add("loopType", &AuthoredTween::loopType, LoopType::Restart)
        .add("autoPlay", &AuthoredTween::autoPlay, true)
        .add("autoKill", &AuthoredTween::autoKill, false)
        .add("updatePhase", &AuthoredTween::updatePhase, UpdatePhase::Frame);
}

TweenHandle AuthoredTween::tween() {
    if (made_) return tween_;
    // Set before the outcome is known, so without a tween system the handle stays empty for good
    // and is not tried again.
    made_ = true;
    TweenManager* tweens = TweenSystem::of(world());
    if (!tweens) return {};
    tween_ = makeTween(*tweens);
    tween_.setDelay(delay).setEase(ease).setLoops(loops, loopType).setAutoKill(autoKill).setUpdatePhase(updatePhase);
    if (!autoPlay) tween_.pause();
    return tween_;
}

void AuthoredTween::setUpdatePhase(UpdatePhase phase) {
    // Stored first, so that a tween made by the call below already starts out with the new phase.
    updatePhase = phase;
    tween().setUpdatePhase(phase);
}

}  // namespace eng
