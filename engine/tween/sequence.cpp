/*
 * Lays tweens and callbacks out on one timeline and plays them by moving a playhead. Building
 * calls depend on their order: appends start at the current duration, joins at the start of the
 * last placed tween. render splits a move into loops, timelineAt applies yoyo and ease, and
 * renderTimeline seeks the items concerned. Callbacks may kill or restart the tree, so the walks
 * stop once the stamp has changed.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

void Sequence::place(double start, Tween& tween) {
    if (tween.loops < 0) {
        log::warning("tween", "an endless tween cannot be nested in a sequence; it plays once");
        tween.loops = 1;
    }
    // The delay is part of the item's length because seekNested takes time that includes it: delay
    // 0.5, duration 1 and 2 loops give 2.5.
    const double length = tween.delay + tween.totalDuration();
    items_.push_back({start, length, &tween, {}});
    lastStart_ = start;
    duration = static_cast<float>(std::max<double>(duration, start + length));
}

void Sequence::appendTween(Tween& tween) { place(duration, tween); }
void Sequence::joinTween(Tween& tween) { place(lastStart_, tween); }
void Sequence::insertTween(double atTime, Tween& tween) { place(std::max(0.0, atTime), tween); }

void Sequence::appendInterval(double seconds) {
    duration = static_cast<float>(duration + std::max(0.0, seconds));
}

void Sequence::prependInterval(double seconds) {
    seconds = std::max(0.0, seconds);
    for (Item& item : items_) item.start += seconds;
    lastStart_ += seconds;
    duration = static_cast<float>(duration + seconds);
}

void Sequence::insertCallback(double atTime, TweenCallback callback) {
    if (!callback) return;
    atTime = std::max(0.0, atTime);
    // lastStart_ is left alone, so a later joinTween still lines up with the last tween and not
    // with this callback.
    items_.push_back({atTime, 0, nullptr, std::move(callback)});
    duration = static_cast<float>(std::max<double>(duration, atTime));
}

void Sequence::appendChildren(std::vector<Tween*>& out) const {
    for (const Item& item : items_)
        if (item.tween) out.push_back(item.tween);
}

double Sequence::timelineAt(int loop, double offset) const {
    if (duration <= 0) return 0;
    float t = static_cast<float>(offset / duration);
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    // Back and elastic eases leave 0..1, but the playhead must stay on the timeline. With a linear
    // ease, offset 0.5 of duration 2 in an odd yoyo loop gives 1.5.
    return std::clamp(static_cast<double>(evaluateEase(ease, t)), 0.0, 1.0) * duration;
}

void Sequence::render(double from, double to, bool withCallbacks) {
    const auto before = stamp();
    if (duration <= 0) {
        renderTimeline(0, withCallbacks);
        return;
    }
    int fromLoop = 0, toLoop = 0;
    double fromOffset = 0, toOffset = 0;
    loopAndOffset(from, fromLoop, fromOffset);
    loopAndOffset(to, toLoop, toOffset);
    const bool jumpsAtLoopEnds = loopType != LoopType::Yoyo;
    if (to >= from) {
        // A long step plays every loop it crosses: with duration 1, moving from 0.5 to 2.25
        // finishes loop 0, plays loop 1 whole and enters loop 2 up to 0.25.
        for (int loop = fromLoop; loop <= toLoop; ++loop) {
            if (loop != fromLoop && jumpsAtLoopEnds) {
                // Going back quietly also clears zeroFired_, so callbacks at time 0 fire again in
                // the new loop.
                renderTimeline(0, false);  // a new loop starts from the beginning
                if (interrupted(before)) return;
            }
            renderTimeline(timelineAt(loop, loop == toLoop ? toOffset : duration), withCallbacks);
            if (interrupted(before)) return;
        }
        return;
    }
    for (int loop = fromLoop; loop >= toLoop; --loop) {
        if (loop != fromLoop && jumpsAtLoopEnds) {
            renderTimeline(duration, false);
            if (interrupted(before)) return;
        }
        renderTimeline(timelineAt(loop, loop == toLoop ? toOffset : 0), false);
        if (interrupted(before)) return;
    }
}

void Sequence::renderTimeline(double playhead, bool withCallbacks) {
    const auto before = stamp();
    const double from = playhead_;
    playhead_ = playhead;
    if (playhead >= from) {
        const bool freshStart = from <= 0 && !zeroFired_;
        if (from <= 0 && withCallbacks) zeroFired_ = true;
        for (Item& item : items_) {
            if (item.callback) {
                // The old playhead is excluded and the new one included, so a callback at 1 fires
                // on the step 0.9 to 1.0 and not on 1.0 to 1.1. Time 0 has no step before it and
                // relies on zeroFired_.
                const bool due = (item.start > from && item.start <= playhead) || (item.start <= 0 && freshStart);
                if (!due || !withCallbacks) continue;
                item.callback();
            } else {
                if (playhead < item.start) continue;
                if (from > item.start + item.length && item.tween->isComplete()) continue;
                item.tween->seekNested(playhead - item.start, withCallbacks);
            }
            if (interrupted(before)) return;
        }
        return;
    }
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween || !it->tween->hasStarted()) continue;
        // Skips tweens the old playhead had not reached and those whose end still lies behind the
        // new one.
        if (from < it->start || playhead > it->start + it->length) continue;
        it->tween->seekNested(std::max(0.0, playhead - it->start), false);
        if (interrupted(before)) return;
    }
    if (playhead <= 0) zeroFired_ = false;
}

}  // namespace eng
