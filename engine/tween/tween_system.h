#pragma once
// Puts a TweenManager into a world's frame: physics-step tweens advance after
// each physics step's callbacks, frame tweens after the frame's updates and
// coroutines, and a new frame begins when input is sampled (so a tween
// created during a frame first moves in the next one).
//
//     auto& tweens = world.addSystem<eng::TweenSystem>().tweens();
#include <cstdint>

#include "engine/core/world_system.h"
#include "engine/tween/tween_manager.h"

namespace eng {

class World;

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(std::uint32_t randomSeed = 0x5eed) : tweens_(randomSeed) {}

    TweenManager& tweens() { return tweens_; }

    // The tween manager of a world, or null (with one error line) if the
    // world has no tween system.
    static TweenManager* of(World& world);

    void onFrameStart() override { tweens_.beginFrame(); }
    void onPhysicsStep() override;
    void onFrameTweens() override;

private:
    TweenManager tweens_;
};

}  // namespace eng
