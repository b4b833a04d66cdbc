#pragma once
// A headless app with gesture helpers, so a scene test reads like what the
// player does:
//
//     eng::test::Scenario s;
//     s.press({400, 300}).hold(3).release();   // 1 + 3 + 1 frames
//     s.tapOn(button);                          // press and release on its centre
//     s.drag({100, 100}, {400, 100}, 10);       // press, 10 frames of movement, release
//     s.runSeconds(0.5f);
//
// Every gesture call runs the frames in which it is seen: press one frame
// (the touch begins), hold(n) n frames, moveTo(p, n) n frames, release one
// frame (the touch ends). The touch is gone in the frame after release.
#include "engine/app/headless_app.h"
#include "engine/math/vec.h"

namespace eng {
class SceneObject;
}

namespace eng::test {

class Scenario {
public:
    explicit Scenario(HeadlessConfig config = {}) : app_(config) {}

    HeadlessApp& app() { return app_; }
    World& world() { return app_.world(); }
    ScriptedInput& input() { return app_.input(); }

    Scenario& runFrames(int count);
    Scenario& runSeconds(float seconds);

    Scenario& press(Vec2 at, int finger = 0);
    Scenario& hold(int frames);
    // Moves in equal steps over `frames` frames (at least one).
    Scenario& moveTo(Vec2 to, int frames = 1, int finger = 0);
    Scenario& release(int finger = 0);
    Scenario& cancel(int finger = 0);
    Scenario& tap(Vec2 at, int finger = 0) { return press(at, finger).release(finger); }
    Scenario& drag(Vec2 from, Vec2 to, int frames, int finger = 0) {
        return press(from, finger).moveTo(to, frames, finger).release(finger);
    }
    Scenario& tapOn(const SceneObject& object, int finger = 0) { return tap(screenPointOf(object), finger); }

    // The back key: down for one frame, then up for one frame.
    Scenario& pressBack();

    // Where the centre of an object's rectangle (or its origin) is on the
    // screen, through its canvas's camera or the main camera.
    Vec2 screenPointOf(const SceneObject& object);

private:
    HeadlessApp app_;
    Vec2 fingers_[10] = {};
};

}  // namespace eng::test
