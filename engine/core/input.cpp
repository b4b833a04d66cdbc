/*
 * Turns finger and back-key reports into touches with phases, one step per frame. ScriptedInput
 * collects the calls made between frames and hands them out through sample(); Input::update passes
 * that sample to apply(), which matches finger ids against tracked_ from the previous frame and
 * publishes the result in touches_. Both classes stretch a contact shorter than a frame over two,
 * so its beginning is seen before its end. Sampling consumes pending lifts and back-key taps, so
 * it must happen once per frame.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace eng {

// --- ScriptedInput ----------------------------------------------------------

ScriptedInput::Finger* ScriptedInput::findFinger(int fingerId) {
    // Matches only a contact that is still down. An entry with the same id that is waiting to
    // report its end is passed over, which lets fingerDown add the new contact beside it.
    for (auto& f : fingers_)
        if (f.id == fingerId && f.state == FingerState::Down) return &f;
    return nullptr;
}

// A finger pressed and lifted since the last sample is still stored as Down, so liftPending is
// checked to count it as up.
bool ScriptedInput::isDown(int fingerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.id == fingerId && f.state == FingerState::Down && !f.liftPending;
    });
}

void ScriptedInput::fingerDown(int fingerId, Vec2 position) {
    if (Finger* f = findFinger(fingerId)) {
        log::warning("input", "finger " + std::to_string(fingerId) + " is already down; treated as a move");
        f->position = position;
        return;
    }
    fingers_.push_back({fingerId, position, FingerState::Down, false, false});
}

void ScriptedInput::fingerMove(int fingerId, Vec2 position) {
    Finger* f = findFinger(fingerId);
    if (!f) {
        log::warning("input", "moving finger " + std::to_string(fingerId) + " that is not down; ignored");
        return;
    }
    f->position = position;
}

void ScriptedInput::fingerUp(int fingerId) {
    Finger* f = findFinger(fingerId);
    if (!f) {
        log::warning("input", "lifting finger " + std::to_string(fingerId) + " that is not down; ignored");
        return;
    }
    // A press that no sample has shown yet stays Down with the lift noted; marking it Lifted now
    // would make sample() report the end without the press.
    if (f->reported) f->state = FingerState::Lifted;
    else f->liftPending = true;
}

// A contact already reported shows Cancelled in the next sample; one not yet reported is erased
// there without a trace.
void ScriptedInput::fingerCancel(int fingerId) {
    Finger* f = findFinger(fingerId);
    if (!f) return;
    f->state = FingerState::Cancelled;
}

void ScriptedInput::setBackKey(bool down) {
    // Released before any sample saw the key down: the flag makes the next sample report it down
    // once, and the one after that up.
    if (!down && backDown_ && !lastReportedBack_) backTapPending_ = true;
    backDown_ = down;
}

InputSample ScriptedInput::sample() {
    InputSample out;
    // Collected before the main loop, which clears reported on an ending entry; by the time a
    // later press with the same id is reached, that entry would no longer show that it ends in
    // this sample.
    std::vector<int> ending;
    for (const auto& f : fingers_)
        if (f.state != FingerState::Down && f.reported) ending.push_back(f.id);
    const auto endsNow = [&](int id) { return std::find(ending.begin(), ending.end(), id) != ending.end(); };
    for (auto& f : fingers_) {
        if (f.state == FingerState::Cancelled && !f.reported) continue;  // never seen: nothing to report
        // The same finger id pressed again before its lift was seen: the new
        // contact waits one frame for the old one to end.
        if (f.state == FingerState::Down && !f.reported && endsNow(f.id)) continue;
        out.fingers.push_back({f.id, f.position, f.state});
        if (f.state == FingerState::Down) {
            f.reported = true;
            if (f.liftPending) {
                f.liftPending = false;
                f.state = FingerState::Lifted;
            }
        } else {
            f.reported = false;  // reported its end: drop below
        }
    }
    // A lift applied in the loop above still has reported set, so its entry survives here and
    // shows its end in the next sample.
    std::erase_if(fingers_, [](const Finger& f) { return f.state != FingerState::Down && !f.reported; });
    out.backKeyDown = backDown_ || backTapPending_;
    backTapPending_ = false;
    lastReportedBack_ = out.backKeyDown;
    return out;
}

// --- Input ------------------------------------------------------------------

const Touch* Input::findTouch(int fingerId) const {
    for (const auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::update(double realTime) {
    // Without a source the empty sample ends the touches still held and reads the back key as up.
    apply(source_ ? source_->sample() : InputSample{}, realTime);
}

void Input::apply(const InputSample& sample, double realTime) {
    backWasDown_ = backDown_;
    backDown_ = sample.backKeyDown;

    // An ended touch is visible for one frame. It must go before the matching below, or a new
    // contact with the same id would continue it instead of beginning afresh.
    std::erase_if(tracked_, [](const Tracked& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Cancelled;
    });

    std::vector<Tracked> next;
    next.reserve(sample.fingers.size() + tracked_.size());
    const auto inNext = [&](int id) {
        return std::any_of(next.begin(), next.end(), [&](const Tracked& t) { return t.touch.fingerId == id; });
    };
    const auto endsInNext = [&](int id) {
        return std::any_of(next.begin(), next.end(), [&](const Tracked& t) {
            return t.touch.fingerId == id && (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Cancelled);
        });
    };
    std::vector<FingerSample> fingers = sample.fingers;
    const auto inSample = [&](int id) {
        return std::any_of(sample.fingers.begin(), sample.fingers.end(), [&](const FingerSample& f) { return f.fingerId == id; });
    };
    for (const FingerSample& held : deferred_)
        if (!inSample(held.fingerId)) fingers.push_back(held);  // unless the source reports it again itself
    // Emptied before the loop, which may defer new contacts for the next frame.
    deferred_.clear();
    for (const FingerSample& f : fingers) {
        if (inNext(f.fingerId)) {
            // For example, finger 3 reported Lifted and then Down in one sample ends in this frame
            // and begins in the next.
            if (f.state == FingerState::Down && endsInNext(f.fingerId)) {
                deferred_.push_back(f);  // lifted and pressed again: a new contact after the end
                continue;
            }
            log::warning("input", "finger " + std::to_string(f.fingerId) + " reported twice in one frame; ignored");
            continue;
        }
        auto prev = std::find_if(tracked_.begin(), tracked_.end(),
                                 [&](const Tracked& t) { return t.touch.fingerId == f.fingerId; });
        if (prev == tracked_.end()) {
            // A finger that came and went between two frames still begins
            // here and ends in the next frame, so a quick tap is not lost.
            const bool endNext = f.state != FingerState::Down;
            next.push_back({Touch{f.fingerId, TouchPhase::Began, f.position, {}, 0}, realTime, endNext});
            continue;
        }
        Tracked t = *prev;
        t.touch.deltaPosition = f.position - t.touch.position;
        t.touch.position = f.position;
        t.touch.deltaTime = static_cast<float>(realTime - t.lastChange);
        switch (f.state) {
            case FingerState::Down:
                t.touch.phase = t.touch.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
                break;
            case FingerState::Lifted: t.touch.phase = TouchPhase::Ended; break;
            case FingerState::Cancelled: t.touch.phase = TouchPhase::Cancelled; break;
        }
        // lastChange stands still while the finger rests, so deltaTime grows: after a move at 1.0
        // s, a resting frame at 1.1 s gives 0.1 and a move at 1.3 s gives 0.3.
        if (t.touch.phase != TouchPhase::Stationary) t.lastChange = realTime;
        next.push_back(t);
    }
    // A finger that silently vanished from the source is cancelled (unless
    // its lift was already reported with its first contact).
    for (const Tracked& old : tracked_) {
        if (inNext(old.touch.fingerId)) continue;
        Tracked t = old;
        t.touch.phase = old.endPending ? TouchPhase::Ended : TouchPhase::Cancelled;
        t.endPending = false;
        t.touch.deltaPosition = {};
        t.touch.deltaTime = static_cast<float>(realTime - t.lastChange);
        next.push_back(t);
    }
    tracked_ = std::move(next);
    touches_.clear();
    // Refilling the vector invalidates spans from touches() and pointers from findTouch(), so
    // callers must not keep them across frames.
    for (const auto& t : tracked_) touches_.push_back(t.touch);
}

}  // namespace eng
