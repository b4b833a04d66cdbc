#pragma once
// A small copyable reference to one tween of a TweenManager. It reads as none
// once the tween has been killed (by hand, by auto-kill after completing, or
// because its target has gone); every call on a none handle does nothing and
// every query answers as for a dead tween.
#include <cstdint>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

namespace eng {

class Component;
class Tween;
class TweenPool;

class TweenHandle {
public:
    TweenHandle() = default;

    bool isNone() const { return resolve() == nullptr; }
    explicit operator bool() const { return !isNone(); }
    // Forgets the tween without touching it.
    void reset() { *this = TweenHandle{}; }
    bool operator==(const TweenHandle& other) const;

    // Settings; chainable. Best set in the frame the tween is created.
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease ease);
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);  // -1 = infinite
    TweenHandle& setRelative(bool relative = true);
    TweenHandle& setAutoKill(bool autoKill);
    TweenHandle& setUpdatePhase(UpdatePhase phase);
    // Makes the tween belong to `owner`: it is killed, quietly, once that
    // component is destroyed (its handles read none from then on). The first
    // callback bound to an owner (eng::bind) sets this too.
    TweenHandle& setOwner(const Component& owner);

    TweenHandle& onStart(TweenCallback callback);
    TweenHandle& onPlay(TweenCallback callback);
    TweenHandle& onUpdate(TweenCallback callback);
    TweenHandle& onStepComplete(TweenCallback callback);
    TweenHandle& onComplete(TweenCallback callback);
    TweenHandle& onKill(TweenCallback callback);
    TweenHandle& onRewind(TweenCallback callback);

    // Sequence building (only on sequences, only before their first update).
    // The nested tween is owned by the sequence from then on: its own
    // controls and auto-kill are ignored.
    TweenHandle& append(const TweenHandle& tween);
    TweenHandle& join(const TweenHandle& tween);  // parallel to the last added
    TweenHandle& insert(float atTime, const TweenHandle& tween);
    TweenHandle& appendInterval(float seconds);
    TweenHandle& prependInterval(float seconds);
    TweenHandle& appendCallback(TweenCallback callback);
    TweenHandle& insertCallback(float atTime, TweenCallback callback);

    // Controls.
    void play();
    void pause();
    void restart(bool includeDelay = true);
    void rewind(bool includeDelay = true);
    void complete(bool withCallbacks = false);
    void kill(bool complete = false);
    void goTo(float time, bool andPlay = false);  // time counts loops
    void playForward();
    void playBackwards();

    // Queries.
    bool isActive() const { return !isNone(); }
    bool isPlaying() const;
    bool isComplete() const;
    bool isBackwards() const;
    bool isNested() const;
    float duration(bool includeLoops = false) const;
    float delay() const;
    float elapsed(bool includeLoops = true) const;
    float elapsedPercentage(bool includeLoops = true) const;
    int completedLoops() const;
    int loops() const;

private:
    friend class TweenPool;
    TweenHandle(std::weak_ptr<TweenPool> pool, std::uint32_t slot, std::uint32_t generation)
        : pool_(std::move(pool)), slot_(slot), generation_(generation) {}

    Tween* resolve() const;
    template <class Fn>
    void control(Fn&& fn) const;
    void addToSequence(float atTime, const TweenHandle& tween, int placement);

    std::weak_ptr<TweenPool> pool_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace eng
