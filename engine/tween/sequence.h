#pragma once
// A timeline of nested tweens, intervals and callbacks. Nested tweens are
// owned by the sequence: it seeks them as its playhead moves, forwards in the
// order they were added and backwards in reverse, so rewinding restores the
// start values last to first.
#include <vector>

#include "engine/tween/tween.h"

namespace eng {

class Sequence final : public Tween {
public:
    explicit Sequence(TweenPool& pool) : Tween(pool, true) {}

    bool locked() const { return locked_; }
    void appendTween(Tween& tween);
    void joinTween(Tween& tween);
    void insertTween(double atTime, Tween& tween);
    void appendInterval(double seconds);
    void prependInterval(double seconds);
    void insertCallback(double atTime, TweenCallback callback);
    void appendCallback(TweenCallback callback) { insertCallback(duration, std::move(callback)); }

    void appendChildren(std::vector<Tween*>& out) const override;

private:
    struct Item {
        double start = 0;
        double length = 0;
        Tween* tween = nullptr;
        TweenCallback callback;
    };

    void captureStart() override { locked_ = true; }
    void render(double from, double to, bool withCallbacks) override;
    void renderTimeline(double playhead, bool withCallbacks);
    double timelineAt(int loop, double offset) const;
    void place(double start, Tween& tween);

    std::vector<Item> items_;
    double lastStart_ = 0;
    double playhead_ = 0;
    bool zeroFired_ = false;
    bool locked_ = false;
};

}  // namespace eng
