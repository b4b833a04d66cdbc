#pragma once
// Tweens of a scene object's transform. The object is looked up through its
// handle on every step; when it has been destroyed the tween ends quietly
// (no completion callback). Angles are Euler degrees; the plane's rotation is
// the z angle.
#include "engine/core/ref.h"
#include "engine/tween/tween_manager.h"

namespace eng {

class SceneObject;

enum class Axis { X, Y, Z };

TweenHandle tweenPosition(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration);
TweenHandle tweenLocalPosition(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration);
// One axis of the local position; the other two stay free for other tweens.
TweenHandle tweenLocalAxis(TweenManager& tweens, Ref<SceneObject> target, Axis axis, float end, float duration);
TweenHandle tweenScale(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration);
TweenHandle tweenRotation(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration,
                          RotationPath path = RotationPath::Shortest);
TweenHandle tweenLocalRotation(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration,
                               RotationPath path = RotationPath::Shortest);

// Jumps are sequences: other tweens may join them.
TweenHandle tweenJump(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float power, int jumps,
                      float duration);
TweenHandle tweenLocalJump(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float power, int jumps,
                           float duration);

// Shakes end exactly where they began. Position shakes move the world
// position; rotation shakes add Euler offsets to the local rotation.
TweenHandle shakePosition(TweenManager& tweens, Ref<SceneObject> target, float duration, Vec3 strength,
                          const ShakeSettings& settings = {});
TweenHandle shakeRotation(TweenManager& tweens, Ref<SceneObject> target, float duration, Vec3 strength,
                          const ShakeSettings& settings = {});
TweenHandle shakeScale(TweenManager& tweens, Ref<SceneObject> target, float duration, Vec3 strength,
                       const ShakeSettings& settings = {});

// Along a path of local (or world) positions.
TweenHandle tweenAlongPath(TweenManager& tweens, Ref<SceneObject> target, TweenPath path, float duration,
                           bool localPositions = true);

}  // namespace eng
