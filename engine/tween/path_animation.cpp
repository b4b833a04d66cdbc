#include "engine/tween/path_animation.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"

namespace eng {

void PathAnimation::describe(FieldList& f) {
    AuthoredTween::describe(f);
    f.add("waypoints", &PathAnimation::waypoints)
        .add("shape", &PathAnimation::shape, PathShape::Linear)
        .add("localPositions", &PathAnimation::localPositions, true);
}

TweenHandle PathAnimation::makeTween(TweenManager& tweens) {
    if (waypoints.empty()) log::warning("tween", "path on '" + object().name() + "' has no waypoints; it stays put");
    return tweenAlongPath(tweens, object().ref(), TweenPath(waypoints, shape), duration, localPositions);
}

}  // namespace eng
