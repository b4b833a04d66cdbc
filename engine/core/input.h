#pragma once
// Per-frame input: the touch list and the back key.
//
// An InputSource reports which fingers touch the screen (and which lifted)
// since the last frame; Input turns that into touches with phases and deltas
// once per frame. ScriptedInput is the source for tests and the headless app;
// the window front-end brings its own.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // pixels, origin bottom-left
    Vec2 deltaPosition;  // since the previous frame
    float deltaTime = 0;  // seconds since this touch last changed
};

enum class FingerState { Down, Lifted, Cancelled };

struct FingerSample {
    int fingerId = 0;
    Vec2 position;
    FingerState state = FingerState::Down;
};

struct InputSample {
    // Every finger on the screen, plus those that lifted or were cancelled
    // since the previous sample.
    std::vector<FingerSample> fingers;
    bool backKeyDown = false;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame.
    virtual InputSample sample() = 0;
};

// Input driven by calls between frames. A finger pressed and released before
// the next frame still shows as began in one frame and ended in the next.
class ScriptedInput final : public InputSource {
public:
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId);
    void fingerCancel(int fingerId);
    void setBackKey(bool down);
    bool isDown(int fingerId) const;

    InputSample sample() override;

private:
    struct Finger {
        int id;
        Vec2 position;
        FingerState state;
        bool reported;  // seen down in at least one sample
        bool liftPending;
    };
    Finger* findFinger(int fingerId);
    std::vector<Finger> fingers_;
    bool backDown_ = false;
    bool lastReportedBack_ = false;
    bool backTapPending_ = false;  // pressed and released between samples
};

class Input {
public:
    std::span<const Touch> touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* findTouch(int fingerId) const;

    bool backKeyDown() const { return backDown_; }
    bool backKeyPressed() const { return backDown_ && !backWasDown_; }
    bool backKeyReleased() const { return !backDown_ && backWasDown_; }

    // The source that update() samples; none means no touches and no keys.
    void setSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }

    // Driven by the world at the start of each frame (realTime in seconds).
    void update(double realTime);
    // Applies one sample directly (update() does this with the source's).
    void apply(const InputSample& sample, double realTime);

private:
    struct Tracked {
        Touch touch;
        double lastChange = 0;
        bool endPending = false;  // lifted before its first frame: ends next frame
    };
    std::unique_ptr<InputSource> source_;
    std::vector<Tracked> tracked_;
    // Contacts reported on the id of a finger that ends in the same sample:
    // they begin in the next frame, after the end has been seen.
    std::vector<FingerSample> deferred_;
    std::vector<Touch> touches_;
    bool backDown_ = false;
    bool backWasDown_ = false;
};

}  // namespace eng
