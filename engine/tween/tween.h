#pragma once
// The timeline every tween shares: delay, loops, direction, play state and the
// callbacks around them. Value tweens and sequences derive from it and only
// say how a position on the timeline is shown. Internal to the tween module:
// users hold TweenHandles.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

namespace eng {

class TweenPool;

struct TweenCallbacks {
    TweenCallback onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill, onRewind;
};

class Tween {
public:
    static constexpr double kInfinite = std::numeric_limits<double>::infinity();

    Tween(TweenPool& pool, bool isSequence);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings, written through handles before (or while) the tween runs.
    float delay = 0;
    float duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool autoKill = true;
    bool relative = false;
    UpdatePhase phase = UpdatePhase::Frame;
    TweenCallbacks callbacks;
    // The component this tween belongs to: once it is destroyed the tween
    // (with its whole tree) is killed quietly. Set by setOwner, or by the
    // first callback bound to an owner.
    CallbackOwner owner;

    // Bookkeeping owned by the pool.
    std::uint32_t slot = 0;
    std::uint64_t birthFrame = 0;
    Tween* parent = nullptr;
    bool killed = false;

    bool isSequence() const { return isSequence_; }
    // The tree's owner is set and has been destroyed.
    bool ownerGone() const { return root().owner.gone(); }
    void adoptOwner(const CallbackOwner& candidate) {
        if (candidate.bound() && !owner.bound()) owner = candidate;
    }
    Tween& root();
    const Tween& root() const;
    bool isPlaying() const;
    bool isComplete() const { return complete_; }
    bool isBackwards() const { return backwards_; }
    bool hasStarted() const { return started_; }
    double totalDuration() const;
    double position() const { return full_; }
    int completedLoops() const;

    // Root controls.
    void advance(float dt);
    void play();
    void pause() { playing_ = false; }
    void restart(bool includeDelay);
    void rewind(bool includeDelay);
    void complete(bool withCallbacks);
    void jumpToEndQuietly();
    void goTo(double time, bool andPlay);
    void playForward();
    void playBackwards();

    // Driven by a parent sequence: local time includes this tween's delay.
    void seekNested(double localTime, bool withCallbacks);
    // Tweens nested directly in this one (sequences only).
    virtual void appendChildren(std::vector<Tween*>&) const {}

protected:
    // Reads the start values; called once, when the tween first starts.
    virtual void captureStart() = 0;
    // Shows the timeline moving from one position (loops counted) to another.
    virtual void render(double from, double to, bool withCallbacks) = 0;

    // Eased progress 0..1 within the loop that holds `full`, and that loop.
    float progressAt(double full, int& loop) const;
    void loopAndOffset(double full, int& loop, double& offset) const;
    // A tween's target has gone: the whole tree it belongs to is dropped.
    void dropForLostTarget();
    // True when a callback killed or restarted the tree since `stamp`.
    bool interrupted(std::uint64_t stamp);
    std::uint64_t stamp() { return root().epoch_; }
    void fire(const TweenCallback& callback);

    TweenPool& pool_;

private:
    bool ensureStarted();
    void moveTo(double target, bool ownCallbacks, bool innerCallbacks);
    void finish();
    void resetToStart();
    int loopsDone(double full) const;

    bool isSequence_;
    bool playing_ = true;
    bool backwards_ = false;
    bool delayDone_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool playFired_ = false;
    float delayElapsed_ = 0;
    double full_ = 0;
    std::uint64_t epoch_ = 0;
};

}  // namespace eng
