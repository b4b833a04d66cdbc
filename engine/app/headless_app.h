#pragma once
// Runs a world without a window: every frame takes the same fixed time and
// input comes from a script, so a run is the same every time.
//
//     eng::HeadlessApp app({.frameTime = 1.0f / 60, .screen = {1920, 1080}});
//     app.world().createObject("Root").addComponent<Mover>();
//     app.input().fingerDown(0, {100, 200});
//     app.runFrames(3);
//     app.runSeconds(0.5f);
#include <cstdint>
#include <functional>

#include "engine/core/input.h"
#include "engine/core/world.h"

namespace eng {

struct HeadlessConfig {
    float frameTime = 1.0f / 60;
    ScreenSize screen{1920, 1080};
    std::uint64_t randomSeed = 0x5EED;
};

class HeadlessApp {
public:
    explicit HeadlessApp(HeadlessConfig config = {});

    World& world() { return world_; }
    ScriptedInput& input() { return *input_; }
    float frameTime() const { return frameTime_; }
    void setFrameTime(float seconds);

    void runFrame() { runFrames(1); }
    void runFrames(int count);
    // Whole frames covering `seconds` (rounded up, so at least that much time passes).
    void runSeconds(float seconds);
    // Runs frames until the condition holds (checked after each frame) or
    // maxFrames have run; returns whether it held.
    bool runUntil(const std::function<bool()>& condition, int maxFrames);
    std::int64_t framesRun() const { return framesRun_; }

private:
    World world_;
    ScriptedInput* input_;  // owned by world_.input()
    float frameTime_;
    std::int64_t framesRun_ = 0;
};

}  // namespace eng
