/*
 * Keeps a tween's clock, play state and callbacks, while derived classes capture start values and
 * render positions. advance and the control calls move a root, seekNested moves a nested tween,
 * and both go through moveTo, which stores the position, renders it and then fires callbacks.
 * Positions count time over all loops, without the delay. Callbacks can kill or restart the tree,
 * so a stamp of the root's epoch is taken before they run, and the work is dropped if it has
 * changed.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_pool.h"

namespace eng {
namespace {

// Frame times are floats; a clock that reaches a boundary to within this much
// has reached it, so 0.05 s frames end a 0.3 s tween on the sixth frame.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

Tween::Tween(TweenPool& pool, bool isSequence) : pool_(pool), isSequence_(isSequence) {
    // Any other ease would warp the times at which the sequence's items play.
    if (isSequence) ease = Ease::Linear;
}

Tween& Tween::root() {
    Tween* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

const Tween& Tween::root() const {
    const Tween* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

bool Tween::isPlaying() const {
    if (parent) return root().isPlaying();
    return playing_ && !complete_ && !killed;
}

double Tween::totalDuration() const {
    if (loops < 0) return kInfinite;
    return static_cast<double>(duration) * loops;
}

int Tween::loopsDone(double full) const {
    // Avoids dividing by zero: a tween without length has done all its loops at once, an endless
    // one none.
    if (duration <= 0) return loops < 0 ? 0 : loops;
    int done = static_cast<int>(std::floor((full + kTimeEpsilon) / duration));
    return loops < 0 ? done : std::min(done, loops);
}

int Tween::completedLoops() const { return loopsDone(full_); }

void Tween::loopAndOffset(double full, int& loop, double& offset) const {
    const double total = totalDuration();
    if (duration <= 0) {
        loop = loops < 0 ? 0 : loops - 1;
        offset = 0;
        return;
    }
    // The very end belongs to the last loop: with duration 1 and 3 loops, position 3 gives loop 2
    // at offset 1, not loop 3 at offset 0.
    if (full >= total - kTimeEpsilon) {
        loop = loops - 1;
        offset = duration;
        return;
    }
    loop = loopsDone(full);
    // loopsDone may round up just before a boundary: at 1.999995 with duration 1 it gives 2, and
    // the clamp turns the slightly negative offset into 0.
    offset = std::clamp(full - static_cast<double>(loop) * duration, 0.0, static_cast<double>(duration));
}

float Tween::progressAt(double full, int& loop) const {
    double offset = 0;
    loopAndOffset(full, loop, offset);
    // A tween without length shows its end value.
    float t = duration > 0 ? static_cast<float>(offset / duration) : 1.f;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return evaluateEase(ease, t);
}

void Tween::fire(const TweenCallback& callback) {
    if (callback) callback();
}

bool Tween::interrupted(std::uint64_t stampBefore) {
    Tween& r = root();
    return r.killed || r.epoch_ != stampBefore;
}

void Tween::dropForLostTarget() {
    Tween& r = root();
    if (r.killed) return;
    log::debug("tween", "target gone; tween dropped");
    pool_.kill(r, false);
}

bool Tween::ensureStarted() {
    if (started_) return !killed;
    // Set before any callback runs, so one that calls back into this tween cannot capture the
    // start values twice.
    started_ = true;
    const auto before = stamp();
    captureStart();
    if (interrupted(before)) return false;
    if (!parent) {
        fire(callbacks.onStart);
        if (interrupted(before)) return false;
    }
    return true;
}

void Tween::advance(float dt) {
    if (killed || !playing_ || complete_) return;
    if (!playFired_) {
        playFired_ = true;
        const auto before = stamp();
        fire(callbacks.onPlay);
        if (interrupted(before)) return;
    }
    if (backwards_) {
        moveTo(full_ - dt, true, true);
        return;
    }
    if (!delayDone_) {
        delayElapsed_ += dt;
        if (delayElapsed_ + kTimeEpsilon < delay) return;
        // Time beyond the delay is played, not lost: with delay 0.25, 0.2 elapsed and a step of
        // 0.1, the tween moves by 0.05.
        dt = std::max(0.f, delayElapsed_ - delay);
        delayElapsed_ = delay;
        delayDone_ = true;
    }
    if (!ensureStarted()) return;
    moveTo(full_ + dt, true, true);
}

void Tween::moveTo(double target, bool ownCallbacks, bool innerCallbacks) {
    const double total = totalDuration();
    target = std::clamp(target, 0.0, total);
    // Snapping to the exact total lets the later comparisons with it work without a tolerance.
    if (target > total - kTimeEpsilon) target = total;
    const double from = full_;
    full_ = target;
    if (target < total) complete_ = false;

    const auto before = stamp();
    render(from, target, innerCallbacks);
    if (interrupted(before)) return;
    if (ownCallbacks) {
        fire(callbacks.onUpdate);
        if (interrupted(before)) return;
        // Fires once per loop end crossed: from 0.5 to 2.25 with duration 1 gives two calls.
        // Moving backwards gives none.
        for (int done = loopsDone(from); done < loopsDone(target); ++done) {
            fire(callbacks.onStepComplete);
            if (interrupted(before)) return;
        }
    }
    if (target >= total) {
        if (complete_ || backwards_) return;
        if (ownCallbacks) {
            finish();
        } else {
            // A quiet arrival only marks the end; onComplete and the automatic kill are left to
            // finish.
            complete_ = true;
            if (!parent) playing_ = false;
        }
        return;
    }
    if (!parent && backwards_ && target <= 0) {
        playing_ = false;
        // Checking the old position keeps a tween already at 0 from reporting a rewind again.
        if (from > 0 && ownCallbacks) fire(callbacks.onRewind);
    }
}

void Tween::finish() {
    if (complete_) return;
    complete_ = true;
    if (!parent) playing_ = false;
    const auto before = stamp();
    fire(callbacks.onComplete);
    // A completion callback that restarts the tween revives it.
    if (interrupted(before) || !complete_) return;
    if (!parent && autoKill) pool_.kill(*this, true);
}

void Tween::resetToStart() {
    // A tween that never started has no captured start values to restore.
    if (started_) moveTo(0, false, false);
    full_ = 0;
    complete_ = false;
    // Makes callers further up the stack, which hold an older stamp, stop instead of carrying on
    // from the old position.
    ++root().epoch_;
}

void Tween::play() {
    if (killed || complete_ || playing_) return;
    playing_ = true;
    playFired_ = true;
    fire(callbacks.onPlay);
}

void Tween::restart(bool includeDelay) {
    if (killed) return;
    resetToStart();
    if (killed) return;
    delayDone_ = !includeDelay;
    delayElapsed_ = 0;
    backwards_ = false;
    birthFrame = pool_.frame();
    const bool wasPlaying = playing_;
    playing_ = true;
    playFired_ = true;
    if (!wasPlaying) fire(callbacks.onPlay);
}

void Tween::rewind(bool includeDelay) {
    if (killed) return;
    resetToStart();
    if (killed) return;
    if (includeDelay) {
        delayDone_ = false;
        delayElapsed_ = 0;
    }
    playing_ = false;
    fire(callbacks.onRewind);
}

void Tween::complete(bool withCallbacks) {
    if (killed || loops < 0) return;
    delayDone_ = true;
    if (!ensureStarted()) return;
    const auto before = stamp();
    moveTo(totalDuration(), false, withCallbacks);
    if (interrupted(before)) return;
    // moveTo has just marked the tween complete, and finish returns at once in that state;
    // clearing the flag lets onComplete and the automatic kill happen.
    complete_ = false;
    finish();
}

void Tween::jumpToEndQuietly() {
    if (killed || loops < 0) return;
    delayDone_ = true;
    if (!ensureStarted()) return;
    moveTo(totalDuration(), false, false);
}

void Tween::goTo(double time, bool andPlay) {
    if (killed) return;
    delayDone_ = true;
    if (!ensureStarted()) return;
    // Raised before the stamp is taken, so outer work is interrupted but this call is not.
    ++root().epoch_;
    const auto before = stamp();
    const double total = totalDuration();
    time = std::clamp(time, 0.0, total);
    moveTo(time, false, false);
    if (interrupted(before)) return;
    if (time >= total) {
        complete_ = false;
        finish();
        return;
    }
    playing_ = andPlay;
}

void Tween::playForward() {
    if (killed) return;
    backwards_ = false;
    play();
}

void Tween::playBackwards() {
    if (killed) return;
    backwards_ = true;
    if (full_ <= 0) return;
    // play refuses a complete tween, so the flag must go before a finished one can run back.
    complete_ = false;
    play();
}

void Tween::seekNested(double localTime, bool withCallbacks) {
    // With delay 0.5, local time 1.2 becomes position 0.7. Before the delay has passed, a started
    // tween is put back to its start and an unstarted one is left alone.
    if (localTime >= delay) {
        delayDone_ = true;
        if (!ensureStarted()) return;
        moveTo(localTime - delay, withCallbacks, withCallbacks);
    } else if (started_) {
        moveTo(0, false, false);
    }
}

}  // namespace eng
