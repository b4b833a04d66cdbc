#pragma once
// Owns and advances every tween. Tweens are created here and controlled
// through the TweenHandles returned; the manager advances per-frame tweens in
// `update(Frame, dt)` and physics-step tweens in `update(FixedStep, step)`.
//
// Timing: a tween's clock starts when it is created (or restarted) and gains
// the time of every later frame; the frame it was created in adds nothing.
// `beginFrame()` marks where one frame ends and the next begins.
//
// Callbacks run inside the update. They may kill, restart and create tweens
// freely: a killed tween's handle reads as none at once, its memory goes when
// the update returns, and a tween created during the update waits for the
// next frame.
#include <cstdint>
#include <memory>

#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tween_types.h"

namespace eng {

class TweenPool;

class TweenManager {
public:
    explicit TweenManager(std::uint32_t randomSeed = 0x5eed);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A value from its current value to `end` (or by `end`, when relative).
    TweenHandle tween(TweenAccess<float> access, float end, float duration);
    TweenHandle tween(TweenAccess<Vec2> access, Vec2 end, float duration);
    TweenHandle tween(TweenAccess<Vec3> access, Vec3 end, float duration);
    TweenHandle tween(TweenAccess<Color> access, Color end, float duration);

    // Angles in degrees (Euler angles, or a single angle in the plane).
    TweenHandle rotate(TweenAccess<Vec3> eulerDegrees, Vec3 end, float duration,
                       RotationPath path = RotationPath::Shortest);
    TweenHandle rotate(TweenAccess<float> degrees, float end, float duration,
                       RotationPath path = RotationPath::Shortest);

    // Shakes the value about where it stands when the shake starts, and puts
    // it back there at the end. The pattern is drawn once, here, from the
    // manager's seeded random source.
    TweenHandle shake(TweenAccess<Vec3> access, float duration, Vec3 strength, const ShakeSettings& settings = {});

    // `jumps` hops of height `power` on the way to `end` (y is up). A jump is a
    // sequence, so more tweens can join it.
    TweenHandle jump(TweenAccess<Vec3> access, Vec3 end, float power, int jumps, float duration);

    // Moves along the path at constant speed (before easing).
    TweenHandle path(TweenAccess<Vec3> access, TweenPath path, float duration);

    // An empty sequence to fill in the frame it is created.
    TweenHandle sequence();

    void beginFrame();
    void update(UpdatePhase phase, float dt);
    // One whole frame without physics steps: beginFrame + update(Frame).
    void advanceFrame(float dt);

    // Kills every tween (their kill callbacks run).
    void killAll();
    // Tweens alive at the top level (nested ones count with their sequence).
    std::size_t activeCount() const;
    void setRandomSeed(std::uint32_t seed);

private:
    std::shared_ptr<TweenPool> pool_;
};

}  // namespace eng
