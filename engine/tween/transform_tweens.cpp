/*
 * Binds the general tweens of TweenManager to a scene object's transform. The helpers at the top
 * each pair a getter and a setter for one property in one space, so the start value, the end value
 * and the written values can be compared. The public functions choose such an access and pass it
 * on with their settings; the manager returns the handle. No object pointer is kept between steps,
 * because the access looks the object up through its Ref.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/scene_object.h"
#include "engine/tween/ref_access.h"

namespace eng {
namespace {

// Once the object is gone a read gives a default Vec3, not the last position, so the access's
// alive check has to be asked before the value is relied on.
TweenAccess<Vec3> worldPosition(const Ref<SceneObject>& target) {
    return accessThrough<Vec3>(
        target, [](SceneObject& o) { return o.transform().position(); },
        [](SceneObject& o, const Vec3& v) { o.transform().setPosition(v); });
}

TweenAccess<Vec3> localPosition(const Ref<SceneObject>& target) {
    return accessThrough<Vec3>(
        target, [](SceneObject& o) { return o.transform().localPosition(); },
        [](SceneObject& o, const Vec3& v) { o.transform().setLocalPosition(v); });
}

TweenAccess<Vec3> localScale(const Ref<SceneObject>& target) {
    return accessThrough<Vec3>(
        target, [](SceneObject& o) { return o.transform().localScale(); },
        [](SceneObject& o, const Vec3& v) { o.transform().setLocalScale(v); });
}

// All three angles are written together, so two rotation tweens running on one object overwrite
// each other, even if they mean to turn different axes.
TweenAccess<Vec3> worldEuler(const Ref<SceneObject>& target) {
    return accessThrough<Vec3>(
        target, [](SceneObject& o) { return o.transform().eulerAngles(); },
        [](SceneObject& o, const Vec3& v) { o.transform().setEulerAngles(v); });
}

TweenAccess<Vec3> localEuler(const Ref<SceneObject>& target) {
    return accessThrough<Vec3>(
        target, [](SceneObject& o) { return o.transform().localEulerAngles(); },
        [](SceneObject& o, const Vec3& v) { o.transform().setLocalEulerAngles(v); });
}

// Returns a reference into v, so the caller can assign through it while v lives. Any axis other
// than X and Y selects z.
float& component(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z; }

}  // namespace

TweenHandle tweenPosition(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration) {
    return tweens.tween(worldPosition(target), end, duration);
}

TweenHandle tweenLocalPosition(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration) {
    return tweens.tween(localPosition(target), end, duration);
}

TweenHandle tweenLocalAxis(TweenManager& tweens, Ref<SceneObject> target, Axis axis, float end, float duration) {
    // The lambdas outlive this call, so they capture the axis by value.
    auto access = accessThrough<float>(
        target,
        [axis](SceneObject& o) {
            Vec3 p = o.transform().localPosition();
            return component(p, axis);
        },
        [axis](SceneObject& o, const float& value) {
            // The position is read afresh for each write, so changes made to the other two
            // components since the last step survive. Writing 5 on Y turns (1, 2, 3) into (1, 5,
            // 3); a copy kept from the start would undo the other changes.
            Vec3 p = o.transform().localPosition();
            component(p, axis) = value;
            o.transform().setLocalPosition(p);
        });
    return tweens.tween(std::move(access), end, duration);
}

TweenHandle tweenScale(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration) {
    return tweens.tween(localScale(target), end, duration);
}

TweenHandle tweenRotation(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration,
                          RotationPath path) {
    return tweens.rotate(worldEuler(target), end, duration, path);
}

TweenHandle tweenLocalRotation(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float duration,
                               RotationPath path) {
    return tweens.rotate(localEuler(target), end, duration, path);
}

TweenHandle tweenJump(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float power, int jumps,
                      float duration) {
    return tweens.jump(worldPosition(target), end, power, jumps, duration);
}

TweenHandle tweenLocalJump(TweenManager& tweens, Ref<SceneObject> target, Vec3 end, float power, int jumps,
                           float duration) {
    return tweens.jump(localPosition(target), end, power, jumps, duration);
}

TweenHandle shakePosition(TweenManager& tweens, Ref<SceneObject> target, float duration, Vec3 strength,
                          const ShakeSettings& settings) {
    return tweens.shake(worldPosition(target), duration, strength, settings);
}

// Works on the local angles, whereas tweenRotation works on the world ones. Both end up turning
// the same object, so running them together makes them compete.
TweenHandle shakeRotation(TweenManager& tweens, Ref<SceneObject> target, float duration, Vec3 strength,
                          const ShakeSettings& settings) {
    return tweens.shake(localEuler(target), duration, strength, settings);
}

TweenHandle shakeScale(TweenManager& tweens, Ref<SceneObject> target, float duration, Vec3 strength,
                       const ShakeSettings& settings) {
    return tweens.shake(localScale(target), duration, strength, settings);
}

// The flag must match the space the path's points are in, since nothing is converted here. Under
// an unrotated, unscaled parent at x = 10, a point at x = 2 lands at world x 12 when local and at
// 2 when not.
TweenHandle tweenAlongPath(TweenManager& tweens, Ref<SceneObject> target, TweenPath path, float duration,
                           bool localPositions) {
    return tweens.path(localPositions ? localPosition(target) : worldPosition(target), std::move(path), duration);
}

}  // namespace eng
