/*
 * Each call on a handle first turns its slot and generation back into a live tween, and does
 * nothing or answers with a default when that fails. Settings and controls then run with the pool
 * held busy, so a callback that kills the tween cannot free it midway. Sequence edits are refused
 * with a warning once the sequence is locked, while playback controls on nested tweens are dropped
 * with a debug message. Queries only read the tween.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_pool.h"

namespace eng {
namespace {

// Travels as a plain int, because the header declares addToSequence without this file-local enum.
enum Placement { kAppend, kJoin, kInsert };

}  // namespace

// The weak pointer lets a handle outlive its manager and read as none. The returned pointer is
// borrowed: the lock on the pool ends here, so don't store it.
Tween* TweenHandle::resolve() const {
    auto pool = pool_.lock();
    return pool ? pool->resolve(slot_, generation_) : nullptr;
}

// Two none handles compare equal, even if they once named different tweens.
bool TweenHandle::operator==(const TweenHandle& other) const { return resolve() == other.resolve(); }

// Runs `fn` on the tween with the pool held busy, so whatever the tween's
// callbacks kill or create is released only after `fn` returns.
template <class Fn>
void TweenHandle::control(Fn&& fn) const {
    // Declared before the Busy guard and so destroyed after it: the guard's destructor still uses
    // the pool, even if a callback has just dropped the manager.
    auto pool = pool_.lock();
    if (!pool) return;
    Tween* tween = pool->resolve(slot_, generation_);
    if (!tween) return;
    TweenPool::Busy busy(*pool);
    fn(*tween);
}

#define RV_TWEEN_SETTER(Name, Type, Field)            \
    TweenHandle& TweenHandle::Name(Type value) {      \
        control([&](Tween& t) { t.Field = value; }); \
        return *this;                                 \
    }

// These three write the field as given, with no check for nesting or for a started sequence,
// unlike setDelay and setLoops.
RV_TWEEN_SETTER(setEase, Ease, ease)
RV_TWEEN_SETTER(setRelative, bool, relative)
RV_TWEEN_SETTER(setAutoKill, bool, autoKill)
#undef RV_TWEEN_SETTER

TweenHandle& TweenHandle::setDelay(float seconds) {
    control([&](Tween& t) {
        // The isSequence test must come before the cast, which is unchecked.
        if (t.parent || (t.isSequence() && static_cast<Sequence&>(t).locked())) {
            log::warning("tween", "delay set on a tween that is already part of a running timeline; ignored");
            return;
        }
        t.delay = seconds < 0 ? 0 : seconds;
    });
    return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
    control([&](Tween& t) {
        if (t.parent) {
            log::warning("tween", "loops set on a nested tween; ignored");
            return;
        }
        // Every negative count is stored as -1, and zero becomes one pass: -3 gives -1, 0 gives 1,
        // 4 stays 4. elapsedPercentage relies on negative meaning endless.
        t.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t.loopType = type;
    });
    return *this;
}

TweenHandle& TweenHandle::setOwner(const Component& owner) {
    control([&](Tween& t) {
        // A nested tween follows its sequence, which takes the owner if it has none.
        if (t.parent) t.root().adoptOwner(CallbackOwner(owner));
        else t.owner = CallbackOwner(owner);
    });
    return *this;
}

TweenHandle& TweenHandle::setUpdatePhase(UpdatePhase phase) {
    control([&](Tween& t) {
        t.phase = phase;
        // An explicit stack reaches sequences nested at any depth. The pool looks at the phase of
        // top-level tweens when it updates, and this keeps the nested ones in step with it.
        std::vector<Tween*> pending;
        t.appendChildren(pending);
        while (!pending.empty()) {
            Tween* child = pending.back();
            pending.pop_back();
            child->phase = phase;
            child->appendChildren(pending);
        }
    });
    return *this;
}

// The owner is read before the callback is moved away. It goes to the root because the pool's
// update checks owners on top-level tweens, so a nested tween's callback ties the whole timeline
// to that owner.
#define RV_TWEEN_CALLBACK(Name)                                                  \
    TweenHandle& TweenHandle::Name(TweenCallback callback) {                     \
        control([&](Tween& t) {                                                  \
            t.root().adoptOwner(callback.owner());                               \
            t.callbacks.Name = std::move(callback);                              \
        });                                                                      \
        return *this;                                                            \
    }

RV_TWEEN_CALLBACK(onStart)
RV_TWEEN_CALLBACK(onPlay)
RV_TWEEN_CALLBACK(onUpdate)
RV_TWEEN_CALLBACK(onStepComplete)
RV_TWEEN_CALLBACK(onComplete)
RV_TWEEN_CALLBACK(onKill)
RV_TWEEN_CALLBACK(onRewind)
#undef RV_TWEEN_CALLBACK

void TweenHandle::addToSequence(float atTime, const TweenHandle& other, int placement) {
    auto pool = pool_.lock();
    Tween* self = pool ? pool->resolve(slot_, generation_) : nullptr;
    if (!self) return;
    if (!self->isSequence()) {
        log::warning("tween", "only sequences take nested tweens");
        return;
    }
    auto& sequence = static_cast<Sequence&>(*self);
    // A slot number means something only in its own pool, so a handle from another manager counts
    // as missing instead of being looked up here.
    Tween* child = other.pool_.lock() == pool ? other.resolve() : nullptr;
    if (!child) {
        log::warning("tween", "a sequence was given a tween that does not exist (killed, or of another manager)");
        return;
    }
    // The shared-root test catches both duplicates and cycles. If B is already nested in A,
    // appending A to B finds A as the root of both and is refused.
    if (sequence.locked() || child->parent || child->hasStarted() || child == self ||
        &child->root() == &sequence.root()) {
        log::warning("tween", "a tween can join a sequence only before either has started, and only once");
        return;
    }
    // Nesting comes before placement: it sets the parent, offers the child's owner to the root and
    // blanks the child's place among the pool's roots, so that from now on only the sequence
    // advances it.
    pool->nest(*child, sequence);
    child->phase = sequence.phase;
    // atTime matters only for an insert; append and join pass 0.
    switch (placement) {
        case kAppend: sequence.appendTween(*child); break;
        case kJoin: sequence.joinTween(*child); break;
        default: sequence.insertTween(atTime, *child); break;
    }
}

TweenHandle& TweenHandle::append(const TweenHandle& tween) { addToSequence(0, tween, kAppend); return *this; }
TweenHandle& TweenHandle::join(const TweenHandle& tween) { addToSequence(0, tween, kJoin); return *this; }
TweenHandle& TweenHandle::insert(float atTime, const TweenHandle& tween) {
    addToSequence(atTime, tween, kInsert);
    return *this;
}

namespace {

// Shared gate for interval and callback edits, called from inside control, so the tween is live.
// On refusal fn never runs, which leaves the callback unmoved and its owner unadopted.
template <class Fn>
void editSequence(Tween& t, Fn&& fn) {
    if (!t.isSequence()) {
        log::warning("tween", "intervals and callbacks go into sequences only");
        return;
    }
    auto& sequence = static_cast<Sequence&>(t);
    if (sequence.locked()) {
        log::warning("tween", "a sequence cannot change after it has started");
        return;
    }
    fn(sequence);
}

}  // namespace

TweenHandle& TweenHandle::appendInterval(float seconds) {
    control([&](Tween& t) { editSequence(t, [&](Sequence& s) { s.appendInterval(seconds); }); });
    return *this;
}

TweenHandle& TweenHandle::prependInterval(float seconds) {
    control([&](Tween& t) { editSequence(t, [&](Sequence& s) { s.prependInterval(seconds); }); });
    return *this;
}

TweenHandle& TweenHandle::appendCallback(TweenCallback callback) {
    control([&](Tween& t) {
        editSequence(t, [&](Sequence& s) {
            // Must precede the move on the next line, which hands the callback over.
            s.root().adoptOwner(callback.owner());
            s.appendCallback(std::move(callback));
        });
    });
    return *this;
}

TweenHandle& TweenHandle::insertCallback(float atTime, TweenCallback callback) {
    control([&](Tween& t) {
        editSequence(t, [&](Sequence& s) {
            s.root().adoptOwner(callback.owner());
            s.insertCallback(atTime, std::move(callback));
        });
    });
    return *this;
}

// Nested tweens follow their sequence; controls on them are ignored.
#define RV_TWEEN_CONTROL(Signature, Call)                                   \
    void TweenHandle::Signature {                                           \
        control([&](Tween& t) {                                             \
            if (t.parent) {                                                 \
                log::debug("tween", "control on a nested tween ignored");   \
                return;                                                     \
            }                                                               \
            t.Call;                                                         \
        });                                                                 \
    }

RV_TWEEN_CONTROL(play(), play())
RV_TWEEN_CONTROL(pause(), pause())
RV_TWEEN_CONTROL(restart(bool includeDelay), restart(includeDelay))
RV_TWEEN_CONTROL(rewind(bool includeDelay), rewind(includeDelay))
RV_TWEEN_CONTROL(complete(bool withCallbacks), complete(withCallbacks))
RV_TWEEN_CONTROL(goTo(float time, bool andPlay), goTo(time, andPlay))
RV_TWEEN_CONTROL(playForward(), playForward())
RV_TWEEN_CONTROL(playBackwards(), playBackwards())
#undef RV_TWEEN_CONTROL

void TweenHandle::kill(bool complete) {
    auto pool = pool_.lock();
    if (!pool) return;
    Tween* tween = pool->resolve(slot_, generation_);
    if (!tween) return;
    if (tween->parent) {
        log::debug("tween", "kill on a nested tween ignored; kill its sequence");
        return;
    }
    // Held across both steps: if jumping to the end kills the tween, its memory stays valid and
    // the pool's kill returns at once on seeing the killed flag.
    TweenPool::Busy busy(*pool);
    if (complete) tween->jumpToEndQuietly();
    // Passing true runs this tween's own onKill; tweens nested in it stay silent.
    pool->kill(*tween, true);
}

bool TweenHandle::isPlaying() const {
    const Tween* t = resolve();
    return t && t->isPlaying();
}

bool TweenHandle::isComplete() const {
    const Tween* t = resolve();
    return t && t->isComplete();
}

bool TweenHandle::isBackwards() const {
    const Tween* t = resolve();
    return t && t->isBackwards();
}

bool TweenHandle::isNested() const {
    const Tween* t = resolve();
    return t && t->parent;
}

float TweenHandle::duration(bool includeLoops) const {
    const Tween* t = resolve();
    if (!t) return 0;
    return includeLoops ? static_cast<float>(t->totalDuration()) : t->duration;
}

float TweenHandle::delay() const {
    const Tween* t = resolve();
    return t ? t->delay : 0;
}

namespace {

// Time into the current loop; a finished tween stands at the end of its last.
double elapsedInLoop(const Tween& t) {
    // Without this case, three loops of 2 seconds finished at position 6 would give 6 - 3 * 2 = 0,
    // the start of a loop. Midway, position 5 with two loops done gives 1.
    if (t.isComplete()) return t.duration;
    return t.position() - static_cast<double>(t.completedLoops()) * t.duration;
}

}  // namespace

float TweenHandle::elapsed(bool includeLoops) const {
    const Tween* t = resolve();
    if (!t) return 0;
    return static_cast<float>(includeLoops ? t->position() : elapsedInLoop(*t));
}

float TweenHandle::elapsedPercentage(bool includeLoops) const {
    const Tween* t = resolve();
    if (!t) return 0;
    // An endless tween has no total to divide by, so its percentage falls back to the current
    // loop.
    const bool overAllLoops = includeLoops && t->loops >= 0;
    const double span = overAllLoops ? t->totalDuration() : t->duration;
    // Avoids dividing by zero: a tween with no length is either not done (0) or done (1).
    if (span <= 0) return t->isComplete() ? 1.f : 0.f;
    const double done = overAllLoops ? t->position() : elapsedInLoop(*t);
    // With a total of 6 and a loop of 2, position 5 gives 5 / 6 over all loops, or 1 / 2 within
    // the current one.
    return static_cast<float>(std::min(1.0, done / span));
}

int TweenHandle::completedLoops() const {
    const Tween* t = resolve();
    return t ? t->completedLoops() : 0;
}

int TweenHandle::loops() const {
    const Tween* t = resolve();
    return t ? t->loops : 0;
}

}  // namespace eng
