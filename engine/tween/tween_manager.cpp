/*
 * Creates tweens and passes frame calls on to a shared pool, which does the storing and advancing.
 * Each factory builds a tween against the pool, then has the pool adopt it and return a handle.
 * The pool stamps the current frame on adoption and skips tweens carrying that stamp during
 * update, so beginFrame must run between creating a tween and its first advance.
 */
#include "engine/tween/tween_manager.h"

#include "engine/tween/sequence.h"
#include "engine/tween/tween_pool.h"
#include "engine/tween/value_tweens.h"

namespace eng {

// Shared ownership is what lets handles hold weak pointers to the pool.
TweenManager::TweenManager(std::uint32_t randomSeed) : pool_(std::make_shared<TweenPool>(randomSeed)) {}

// Tweens go quietly with the manager: no callbacks run, and handles that are
// touched while captured objects are destroyed already read as none.
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::tween(TweenAccess<float> access, float end, float duration) {
    return pool_->adopt(makeValueTween(*pool_, std::move(access), end, duration));
}
TweenHandle TweenManager::tween(TweenAccess<Vec2> access, Vec2 end, float duration) {
    return pool_->adopt(makeValueTween(*pool_, std::move(access), end, duration));
}
TweenHandle TweenManager::tween(TweenAccess<Vec3> access, Vec3 end, float duration) {
    return pool_->adopt(makeValueTween(*pool_, std::move(access), end, duration));
}
TweenHandle TweenManager::tween(TweenAccess<Color> access, Color end, float duration) {
    return pool_->adopt(makeValueTween(*pool_, std::move(access), end, duration));
}

TweenHandle TweenManager::rotate(TweenAccess<Vec3> eulerDegrees, Vec3 end, float duration, RotationPath path) {
    return pool_->adopt(makeRotationTween(*pool_, std::move(eulerDegrees), end, duration, path));
}
TweenHandle TweenManager::rotate(TweenAccess<float> degrees, float end, float duration, RotationPath path) {
    return pool_->adopt(makeRotationTween(*pool_, std::move(degrees), end, duration, path));
}

TweenHandle TweenManager::shake(TweenAccess<Vec3> access, float duration, Vec3 strength,
                                const ShakeSettings& settings) {
    return pool_->adopt(makeShakeTween(*pool_, std::move(access), duration, strength, settings));
}

TweenHandle TweenManager::jump(TweenAccess<Vec3> access, Vec3 end, float power, int jumps, float duration) {
    // The hops are adopted as a top-level tween first, because append accepts only handles.
    // Nesting then removes them from the roots, so a jump counts as one active tween.
    TweenHandle hops = pool_->adopt(makeJumpTween(*pool_, std::move(access), end, power, jumps, duration));
    TweenHandle sequence = this->sequence();
    sequence.append(hops);
    return sequence;
}

TweenHandle TweenManager::path(TweenAccess<Vec3> access, TweenPath path, float duration) {
    return pool_->adopt(makePathTween(*pool_, std::move(access), std::move(path), duration));
}

TweenHandle TweenManager::sequence() { return pool_->adopt(std::make_unique<Sequence>(*pool_)); }

void TweenManager::beginFrame() { pool_->beginFrame(); }

void TweenManager::update(UpdatePhase phase, float dt) { pool_->update(phase, dt); }

void TweenManager::advanceFrame(float dt) {
    // Has to come first: a tween made in frame 5 is skipped while the counter reads 5, and gains
    // the full dt once it reads 6.
    beginFrame();
    update(UpdatePhase::Frame, dt);
}

void TweenManager::killAll() {
    TweenPool::Busy busy(*pool_);
    // The pool walks a copy of its root list, so tweens created by kill callbacks during this call
    // survive it.
    pool_->killAll();
}

std::size_t TweenManager::activeCount() const { return pool_->liveRootCount(); }

void TweenManager::setRandomSeed(std::uint32_t seed) { pool_->setSeed(seed); }

}  // namespace eng
