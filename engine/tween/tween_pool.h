#pragma once
// Owns every tween of one manager. Tweens live in generational slots: a handle
// names a slot and the generation it saw, so a killed tween reads as none at
// once while its memory is released only when no tween code is on the stack.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/slot_pool.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_types.h"

namespace eng {

class TweenHandle;

class TweenPool : public std::enable_shared_from_this<TweenPool> {
public:
    explicit TweenPool(std::uint32_t seed);
    ~TweenPool();

    // Holds the pool busy: kills inside release nothing until the outermost
    // scope ends.
    class Busy {
    public:
        explicit Busy(TweenPool& pool) : pool_(pool) { ++pool_.busyDepth_; }
        ~Busy() { if (--pool_.busyDepth_ == 0) pool_.settle(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenPool& pool_;
    };

    TweenHandle adopt(std::unique_ptr<Tween> tween);
    Tween* resolve(std::uint32_t slot, std::uint32_t generation) const;
    TweenHandle handleOf(const Tween& tween);

    // Kills a tween and everything nested in it. `fireKill` runs the tween's
    // own kill callback (nested tweens never report).
    void kill(Tween& tween, bool fireKill);
    void nest(Tween& child, Tween& parent);

    void update(UpdatePhase phase, float dt);
    void beginFrame() { ++frame_; }
    std::uint64_t frame() const { return frame_; }
    void killAll();

    std::size_t liveRootCount() const;
    // Uniform in [0, 1); the same seed gives the same shakes.
    float random01();
    void setSeed(std::uint32_t seed) { rngState_ = seed ? seed : 1; }

private:
    static constexpr std::size_t kNoRoot = static_cast<std::size_t>(-1);
    struct Slot {
        std::unique_ptr<Tween> tween;
        std::size_t root = kNoRoot;  // the tween's place in roots_, while it is a root there
    };

    void settle();
    // Blanks a tween's place in roots_ (killed or nested) in constant time;
    // the blanks are swept out once they are half the list.
    void leaveRoots(Tween& tween);
    void compactRoots();
    void killTree(Tween& tween);

    SlotPool<Slot> slots_;
    std::vector<Tween*> roots_;  // in creation order; null where a tween has left
    std::size_t blankRoots_ = 0;
    std::vector<std::unique_ptr<Tween>> graveyard_;
    std::uint64_t frame_ = 1;
    std::uint64_t rngState_;
    int busyDepth_ = 0;
    bool updating_ = false;
};

}  // namespace eng
