/*
 * Turns authored settings into a path tween: makeTween picks the points and hands them to
 * tweenAlongPath with the space they are in.
 */
#include "engine/tween/path_animation.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"

namespace eng {

void PathAnimation::describe(FieldList& f) {
    AuthoredTween::describe(f);
    f.add("waypoints", &PathAnimation::waypoints)
        .add("waypointMarkers", &PathAnimation::waypointMarkers)
        .add("shape", &PathAnimation::shape, PathShape::Linear)
        .add("localPositions", &PathAnimation::localPositions, true);
}

std::vector<Vec3> PathAnimation::markerPoints() {
    std::vector<Vec3> points;
    const Transform* parent = transform().parent();
    for (const Ref<SceneObject>& marker : waypointMarkers) {
        const SceneObject* o = marker.get();
        if (!o) continue;
        const Vec3 world = o->transform().position();
        // Points must be in the space the tween writes, which is the parent's when localPositions
        // is set. Without a parent, local and world positions agree.
        points.push_back(localPositions && parent ? parent->inverseTransformPoint(world) : world);
    }
    return points;
}

TweenHandle PathAnimation::makeTween(TweenManager& tweens) {
    // A single authored waypoint is enough for the markers to be ignored; the two lists are not
    // merged.
    std::vector<Vec3> points = waypoints.empty() ? markerPoints() : waypoints;
    if (points.empty()) log::warning("tween", "path on '" + object().name() + "' has no waypoints; it stays put");
    return tweenAlongPath(tweens, object().ref(), TweenPath(std::move(points), shape), duration, localPositions);
}

}  // namespace eng
