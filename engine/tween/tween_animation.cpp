/*
 * Builds one tween on the component's own scene object from its authored fields. The field list
 * extends the base class's, and makeTween combines those fields with the inherited duration.
 */
#include "engine/tween/tween_animation.h"

#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"

namespace eng {

void TweenAnimation::describe(FieldList& f) {
    AuthoredTween::describe(f);
    f.add("kind", &TweenAnimation::kind, TweenAnimationKind::Scale)
        .add("endValue", &TweenAnimation::endValue, Vec3{1, 1, 1})
        .add("relative", &TweenAnimation::relative, false)
        .add("rotationPath", &TweenAnimation::rotationPath, RotationPath::Shortest);
}

TweenHandle TweenAnimation::makeTween(TweenManager& tweens) {
    const Ref<SceneObject> self = object().ref();
    TweenHandle made;
    // Only the two rotation kinds use rotationPath. A value outside the enum matches no case, so
    // made stays a none handle and setRelative on it does nothing.
    switch (kind) {
        case TweenAnimationKind::Move: made = tweenPosition(tweens, self, endValue, duration); break;
        case TweenAnimationKind::LocalMove: made = tweenLocalPosition(tweens, self, endValue, duration); break;
        case TweenAnimationKind::Rotate: made = tweenRotation(tweens, self, endValue, duration, rotationPath); break;
        case TweenAnimationKind::LocalRotate:
            made = tweenLocalRotation(tweens, self, endValue, duration, rotationPath);
            break;
        case TweenAnimationKind::Scale: made = tweenScale(tweens, self, endValue, duration); break;
    }
    // Applied after the switch, so one line serves every kind.
    return made.setRelative(relative);
}

}  // namespace eng
