#pragma once
// Makers of the concrete tweens behind TweenManager. Internal to the module.
#include <memory>

#include "engine/tween/tween.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tween_types.h"

namespace eng {

std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<float> access, float end, float duration);
std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<Vec2> access, Vec2 end, float duration);
std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<Vec3> access, Vec3 end, float duration);
std::unique_ptr<Tween> makeValueTween(TweenPool& pool, TweenAccess<Color> access, Color end, float duration);
std::unique_ptr<Tween> makeRotationTween(TweenPool& pool, TweenAccess<Vec3> access, Vec3 end, float duration,
                                         RotationPath path);
std::unique_ptr<Tween> makeRotationTween(TweenPool& pool, TweenAccess<float> access, float end, float duration,
                                         RotationPath path);

// Offsets from the start point, followed linearly at equal time per waypoint.
std::unique_ptr<Tween> makeShakeTween(TweenPool& pool, TweenAccess<Vec3> access, float duration, Vec3 strength,
                                      const ShakeSettings& settings);
// The hops themselves; a jump is a sequence holding one of these.
std::unique_ptr<Tween> makeJumpTween(TweenPool& pool, TweenAccess<Vec3> access, Vec3 end, float power,
                                     int jumps, float duration);
std::unique_ptr<Tween> makePathTween(TweenPool& pool, TweenAccess<Vec3> access, TweenPath path, float duration);

}  // namespace eng
