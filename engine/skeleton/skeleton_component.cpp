/*
 * Ties a skeleton and its animation state to a scene object and builds both lazily from the same
 * data. Accessors and advance all pass through ensureRuntime, which loads, creates and first poses
 * them. While enabled, the component is registered with the skeleton system.
 */
#include "engine/skeleton/skeleton_component.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_loader.h"
#include "engine/skeleton/skeleton_system.h"

namespace eng {

void SkeletonComponent::describe(FieldList& fields) {
    Component::describe(fields);
    fields.add("file", &SkeletonComponent::file)
        .add("data", &SkeletonComponent::data)
        .add("skin", &SkeletonComponent::skin)
        .add("animation", &SkeletonComponent::animation)
        .add("loop", &SkeletonComponent::loop, true);
}

Skeleton* SkeletonComponent::skeleton() { return ensureRuntime() ? skeleton_.get() : nullptr; }

AnimationState* SkeletonComponent::animationState() { return ensureRuntime() ? state_.get() : nullptr; }

void SkeletonComponent::setData(std::shared_ptr<const SkeletonData> newData) {
    data = std::move(newData);
    loadAttempted_ = true;  // explicit data wins over the file
    // Destroying the state here would pull it out from under its own running update.
    if (advancing_) {
        // Called from a completion listener: the state is still delivering
        // events, so it is replaced once the update is over.
        replaceAfterUpdate_ = true;
        return;
    }
    skeleton_.reset();
    state_.reset();
}

void SkeletonComponent::advance(float dt) {
    if (!ensureRuntime()) return;
    advancing_ = true;
    state_->update(dt);
    advancing_ = false;
    // Reads and clears the request in one step, so the rebuild happens once.
    if (std::exchange(replaceAfterUpdate_, false)) {
        skeleton_.reset();
        state_.reset();
        if (!ensureRuntime()) return;
    }
    state_->apply(*skeleton_);
}

void SkeletonComponent::onEnable() {
    if (auto* system = world().system<SkeletonSystem>()) {
        system->add(*this);
    } else {
        log::warning("skeleton", "no skeleton system in the world: '" + object().name() + "' will not animate");
    }
}

void SkeletonComponent::onDisable() {
    if (auto* system = world().system<SkeletonSystem>()) system->remove(*this);
}

bool SkeletonComponent::ensureRuntime() {
    // Pose and state are created and reset together, so checking one covers both.
    if (state_) return true;
    if (!data && !file.empty() && !loadAttempted_) {
        // Set before loading so that a file that fails is not tried again on every call.
        loadAttempted_ = true;
        if (auto* system = world().system<SkeletonSystem>()) data = system->load(file);
        else data = loadSkeleton(file);
    }
    if (!data) return false;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    // The skin goes first so that the pose applied below resolves its attachments through it.
    if (!skin.empty()) skeleton_->setSkin(skin);
    if (!animation.empty()) state_->setAnimation(0, animation, loop);
    // Poses at once, so callers see a usable pose before the first advance.
    state_->apply(*skeleton_);
    return true;
}

}  // namespace eng
