#pragma once
// Critically damped smoothing of a point towards a target: it eases in
// without overshooting, its speed is bounded, and the velocity carries over
// between calls (the caller keeps it), so a moving target is followed
// smoothly.
#include <limits>

#include "engine/math/vec.h"

namespace eng {

// About 59 % of a step change is covered after `smoothTime`; within 1 % after
// about 4.6 times that. A zero `dt` returns `current` unchanged.
Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float dt,
                float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace eng
