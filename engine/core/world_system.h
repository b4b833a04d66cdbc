#pragma once
// A per-world service that plugs into the frame without the core knowing it:
// tweens, pointer events, audio, particles, skeletons, rendering. Register
// with world.addSystem<T>(...), find with world.system<T>(). Hooks run in
// registration order at these points of the frame:
//
//   1  time advances, input sampled   -> onFrameStart
//   2  each physics step: fixedUpdate -> onPhysicsStep
//   3                                 -> onPointerDispatch
//   4  start
//   5  update                         -> onAfterUpdate
//   6                                 -> onFrameTweens, then onSkeletons
//   7  lateUpdate                     -> onAfterLateUpdate
//   8  deferred destruction
//   9                                 -> onRender
//
// Drawing is the front-end's, after the frame; onRender is where systems hand
// the frame's results on (the audio output feeds the sound device).
namespace eng {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    // Valid from onAttached() on (not inside the constructor).
    World& world() const { return *world_; }

    virtual void onAttached() {}

    virtual void onFrameStart() {}
    virtual void onPhysicsStep() {}
    virtual void onPointerDispatch() {}
    virtual void onAfterUpdate() {}
    virtual void onFrameTweens() {}
    virtual void onSkeletons() {}
    virtual void onAfterLateUpdate() {}
    virtual void onRender() {}

private:
    friend class World;
    World* world_ = nullptr;
};

}  // namespace eng
