#pragma once
// A path through authored waypoints, walked at constant speed: a fraction of
// the way is a fraction of the path's length, whatever the spacing of the
// waypoints.
#include <vector>

#include "engine/math/vec.h"

namespace eng {

enum class PathShape {
    Linear,  // straight segments between waypoints
    Smooth,  // a curve through every waypoint
};

class TweenPath {
public:
    TweenPath() = default;
    TweenPath(std::vector<Vec3> waypoints, PathShape shape = PathShape::Linear);

    const std::vector<Vec3>& waypoints() const { return waypoints_; }
    PathShape shape() const { return shape_; }
    float length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
    bool empty() const { return waypoints_.empty(); }

    // The point `fraction` (0..1, clamped) of the way along the path.
    Vec3 pointAt(float fraction) const;

private:
    void sample();

    std::vector<Vec3> waypoints_;
    PathShape shape_ = PathShape::Linear;
    std::vector<Vec3> points_;    // the path as a fine polyline
    std::vector<float> lengths_;  // running length at each polyline point
};

}  // namespace eng
