/*
 * Flattens waypoints into a polyline once, at construction, and records the running length at each
 * point. pointAt then searches those lengths and interpolates between two neighbours, which makes
 * equal fractions cover equal distances along the polyline.
 */
#include "engine/tween/tween_path.h"

#include <algorithm>

namespace eng {
namespace {

constexpr int kSamplesPerSegment = 24;

// Catmull-Rom through p1..p2 with neighbours p0 and p3.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    // At t = 0 this yields p1 and at t = 1 it yields p2, so neighbouring segments meet exactly at
    // the waypoints.
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

}  // namespace

TweenPath::TweenPath(std::vector<Vec3> waypoints, PathShape shape) : waypoints_(std::move(waypoints)), shape_(shape) {
    sample();
}

void TweenPath::sample() {
    points_.clear();
    lengths_.clear();
    if (waypoints_.empty()) return;
    points_.push_back(waypoints_.front());
    const std::size_t n = waypoints_.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (shape_ == PathShape::Linear) {
            points_.push_back(waypoints_[i + 1]);
            continue;
        }
        // At either end of the path the missing neighbour is replaced by the end waypoint itself.
        const Vec3 p0 = waypoints_[i == 0 ? 0 : i - 1];
        const Vec3 p3 = waypoints_[std::min(i + 2, n - 1)];
        // Starts at 1 because the segment's first point is already stored; three smooth waypoints
        // give 1 + 2 * 24 = 49 points.
        for (int s = 1; s <= kSamplesPerSegment; ++s)
            points_.push_back(catmullRom(p0, waypoints_[i], waypoints_[i + 1], p3,
                                         static_cast<float>(s) / kSamplesPerSegment));
    }
    lengths_.reserve(points_.size());
    float running = 0;
    lengths_.push_back(0);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        running += distance(points_[i - 1], points_[i]);
        lengths_.push_back(running);
    }
}

Vec3 TweenPath::pointAt(float fraction) const {
    if (points_.empty()) return {};
    const float total = length();
    if (total <= 0 || points_.size() == 1) return points_.front();
    const float target = std::clamp(fraction, 0.f, 1.f) * total;
    // With lengths 0, 2, 6 and a target of 3, this finds index 2, and t becomes (3 - 2) / 4 =
    // 0.25.
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
    if (it == lengths_.begin()) return points_.front();
    if (it == lengths_.end()) return points_.back();
    const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
    const float span = lengths_[i] - lengths_[i - 1];
    const float t = span > 0 ? (target - lengths_[i - 1]) / span : 0.f;
    return lerp(points_[i - 1], points_[i], t);
}

}  // namespace eng
