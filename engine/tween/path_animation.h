#pragma once
// An authored path tween of the object's own position (the road-map car):
// waypoints, shape, duration and ease decide the speed along the way. The
// waypoints are given as positions, or as marker objects whose places (read
// when the tween is made) become the waypoints.
#include <vector>

#include "engine/tween/authored_tween.h"
#include "engine/tween/tween_path.h"

namespace eng {

class PathAnimation : public AuthoredTween {
public:
    static constexpr std::string_view typeName = "PathAnimation";
    static void describe(FieldList& f);
    template <class Hints>
    static void describeScene(Hints& h) {
        AuthoredTween::describeScene(h);
        h.enumNames("shape", {"Linear", "Smooth"});
    }

    std::vector<Vec3> waypoints;                 // in the object's parent space when local
    std::vector<Ref<SceneObject>> waypointMarkers;  // used when `waypoints` is empty
    PathShape shape = PathShape::Linear;
    bool localPositions = true;

    // Fraction of the whole way (loops counted) the tween has covered.
    float elapsedPercentage() { return tween().elapsedPercentage(true); }
    // Time the path takes once.
    float pathDuration() { return duration; }

protected:
    TweenHandle makeTween(TweenManager& tweens) override;

private:
    std::vector<Vec3> markerPoints();
};

}  // namespace eng
