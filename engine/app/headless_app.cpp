/*
 * Drives a world with a fixed time step and scripted input. The other run methods all go through
 * runFrames(), so the frame count covers every frame run through this class.
 */
#include "engine/app/headless_app.h"

#include <cmath>
#include <memory>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr float kDefaultFrameTime = 1.0f / 60;
}  // namespace

HeadlessApp::HeadlessApp(HeadlessConfig config) : frameTime_(kDefaultFrameTime) {
    auto script = std::make_unique<ScriptedInput>();
    // Keep the pointer before ownership moves to the world's input; it is valid only while that
    // source stays installed.
    input_ = script.get();
    world_.input().setSource(std::move(script));
    world_.setScreenSize(config.screen);
    world_.random().setSeed(config.randomSeed);
    // Goes through the setter, so an unusable configured time leaves the default of 1/60 s.
    setFrameTime(config.frameTime);
}

void HeadlessApp::setFrameTime(float seconds) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        log::warning("app", "frame time must be positive; keeping " + std::to_string(frameTime_));
        return;
    }
    frameTime_ = seconds;
}

void HeadlessApp::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        world_.runFrame(frameTime_);
        ++framesRun_;
    }
}

void HeadlessApp::runSeconds(float seconds) {
    if (!(seconds > 0)) return;
    // A little slack so 0.5 s at 1/60 s per frame is 30 frames, not 31.
    runFrames(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f)));
}

bool HeadlessApp::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        runFrames(1);
        if (condition()) return true;
    }
    return false;
}

}  // namespace eng
