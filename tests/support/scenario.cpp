/*
 * Turns gestures into scripted input followed by frames of the headless app. Input is always
 * queued before the frame that should see it, so the order inside each helper matters. The last
 * position of a finger is remembered, which is where its next move starts.
 */
#include "tests/support/scenario.h"

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"

namespace eng::test {

namespace {
constexpr int kFingerSlots = 10;
// Limits only the index into the remembered positions, whose count must match the array in
// Scenario; the input still receives the finger number as given.
int slot(int finger) { return std::clamp(finger, 0, kFingerSlots - 1); }
}  // namespace

Scenario& Scenario::runFrames(int count) {
    app_.runFrames(count);
    return *this;
}

Scenario& Scenario::runSeconds(float seconds) {
    app_.runSeconds(seconds);
    return *this;
}

Scenario& Scenario::press(Vec2 at, int finger) {
    fingers_[slot(finger)] = at;
    input().fingerDown(finger, at);
    return runFrames(1);
}

Scenario& Scenario::hold(int frames) { return runFrames(frames); }

Scenario& Scenario::moveTo(Vec2 to, int frames, int finger) {
    frames = std::max(1, frames);
    const Vec2 from = fingers_[slot(finger)];
    // Starts at 1 so the last frame lands exactly on the target: 0 to 100 in four frames visits
    // 25, 50, 75 and 100.
    for (int i = 1; i <= frames; ++i) {
        input().fingerMove(finger, lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        runFrames(1);
    }
    fingers_[slot(finger)] = to;
    return *this;
}

Scenario& Scenario::release(int finger) {
    input().fingerUp(finger);
    return runFrames(1);
}

Scenario& Scenario::cancel(int finger) {
    input().fingerCancel(finger);
    return runFrames(1);
}

Scenario& Scenario::pressBack() {
    input().setBackKey(true);
    runFrames(1);
    input().setBackKey(false);
    return runFrames(1);
}

Vec2 Scenario::screenPointOf(const SceneObject& object) {
    const Transform& t = object.transform();
    const Vec3 centre = t.transformPoint(Vec3(t.rect().center()));
    const Camera* camera = nullptr;
    if (auto* canvas = object.componentInParent<Canvas>(true)) camera = canvas->rootCanvas()->camera.get();
    else camera = Camera::main(world());
    return worldToScreenPoint(camera, centre);
}

}  // namespace eng::test
