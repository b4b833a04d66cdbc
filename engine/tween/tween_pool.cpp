#include "engine/tween/tween_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tween_handle.h"

namespace eng {

TweenPool::TweenPool(std::uint32_t seed) { setSeed(seed); }

TweenPool::~TweenPool() = default;

TweenHandle TweenPool::adopt(std::unique_ptr<Tween> tween) {
    Tween& adopted = *tween;
    adopted.birthFrame = frame_;
    const std::size_t root = roots_.size();
    roots_.push_back(&adopted);
    const SlotKey key = slots_.insert(Slot{std::move(tween), root});
    adopted.slot = key.index;
    return TweenHandle(weak_from_this(), key.index, key.generation);
}

Tween* TweenPool::resolve(std::uint32_t slot, std::uint32_t generation) const {
    const Slot* s = slots_.find({slot, generation});
    if (!s || !s->tween) return nullptr;
    // A tween whose owner is gone reads as killed at once; the next update
    // releases it.
    if (s->tween->ownerGone()) return nullptr;
    return s->tween.get();
}

TweenHandle TweenPool::handleOf(const Tween& tween) {
    const SlotKey key = slots_.keyOf(tween.slot);
    return TweenHandle(weak_from_this(), key.index, key.generation);
}

void TweenPool::nest(Tween& child, Tween& parent) {
    child.parent = &parent;
    parent.root().adoptOwner(child.owner);
    leaveRoots(child);
}

void TweenPool::leaveRoots(Tween& tween) {
    Slot& slot = slots_.at(tween.slot);
    if (slot.root == kNoRoot) return;
    roots_[slot.root] = nullptr;
    slot.root = kNoRoot;
    ++blankRoots_;
}

void TweenPool::compactRoots() {
    std::erase(roots_, nullptr);
    for (std::size_t i = 0; i < roots_.size(); ++i) slots_.at(roots_[i]->slot).root = i;
    blankRoots_ = 0;
}

void TweenPool::kill(Tween& tween, bool fireKill) {
    if (tween.killed) return;
    Busy busy(*this);
    killTree(tween);
    if (fireKill && tween.callbacks.onKill) tween.callbacks.onKill();
}

void TweenPool::killTree(Tween& tween) {
    tween.killed = true;
    std::vector<Tween*> children;
    tween.appendChildren(children);
    for (Tween* child : children) killTree(*child);
    leaveRoots(tween);
    // Handles read none at once; the memory waits in the graveyard until no
    // tween code is on the stack.
    if (auto released = slots_.release(tween.slot)) graveyard_.push_back(std::move(released->tween));
}

void TweenPool::update(UpdatePhase phase, float dt) {
    if (updating_) {
        log::warning("tween", "tween update called from inside a tween update; ignored");
        return;
    }
    Busy busy(*this);
    updating_ = true;
    // Tweens added during the pass sit beyond `count` and wait for the next one.
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = roots_[i];
        if (!tween || tween->killed || tween->parent) continue;
        if (tween->owner.gone()) {
            kill(*tween, false);  // its owner is destroyed: nothing of it may run
            continue;
        }
        if (tween->phase != phase || tween->birthFrame == frame_) continue;
        tween->advance(dt);
    }
    updating_ = false;
}

void TweenPool::killAll() {
    Busy busy(*this);
    const std::vector<Tween*> roots = roots_;
    for (Tween* tween : roots)
        if (tween && !tween->killed && !tween->parent) kill(*tween, true);
}

void TweenPool::settle() {
    // Destructors of released tweens may drop captured objects that kill
    // other tweens; keep going until nothing is left to release.
    while (!graveyard_.empty()) {
        auto released = std::move(graveyard_);
        graveyard_.clear();
        ++busyDepth_;
        released.clear();
        --busyDepth_;
    }
    if (blankRoots_ > 16 && blankRoots_ * 2 > roots_.size()) compactRoots();
}

std::size_t TweenPool::liveRootCount() const {
    return static_cast<std::size_t>(
        std::count_if(roots_.begin(), roots_.end(),
                      [](const Tween* t) { return t && !t->killed && !t->parent && !t->owner.gone(); }));
}

float TweenPool::random01() {
    // xorshift64*: small, fast and the same on every platform.
    rngState_ ^= rngState_ >> 12;
    rngState_ ^= rngState_ << 25;
    rngState_ ^= rngState_ >> 27;
    const std::uint64_t r = rngState_ * 0x2545F4914F6CDD1DULL;
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

}  // namespace eng
