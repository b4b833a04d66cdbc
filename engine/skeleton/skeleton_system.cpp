/*
 * Caches skeleton files and advances the registered components. A prefetched read waits in
 * pending_ until load() or finishPrefetches() moves its result to loaded_, where it stays, null
 * results included. The workers run only loadSkeleton() and never touch the two maps, which have
 * no lock, so the methods here must not be called from several threads at once.
 */
#include "engine/skeleton/skeleton_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/skeleton/skeleton_loader.h"

namespace eng {

std::shared_ptr<const SkeletonData> SkeletonSystem::load(std::string_view file) {
    auto found = loaded_.find(file);
    if (found != loaded_.end()) return found->second;
    if (auto ahead = pending_.find(file); ahead != pending_.end()) {
        // Blocks until the worker is done. A future gives its result only once, so the entry is
        // erased and the data moves to loaded_.
        auto data = ahead->second.get();
        pending_.erase(ahead);
        loaded_.emplace(std::string(file), data);
        return data;
    }
    // Failures are remembered too, so a broken file is reported once.
    auto data = loadSkeleton(contentFolder_ / std::filesystem::path(file));
    loaded_.emplace(std::string(file), data);
    return data;
}

void SkeletonSystem::prefetch(std::string_view file) {
    if (file.empty() || loaded_.contains(file) || pending_.contains(file)) return;
    // The reader touches nothing shared but the log, which takes one record at a time.
    pending_.emplace(std::string(file), std::async(std::launch::async, loadSkeleton, contentFolder_ / std::filesystem::path(file)));
}

void SkeletonSystem::finishPrefetches() {
    for (auto& [file, read] : pending_) loaded_.emplace(file, read.get());
    pending_.clear();
}

void SkeletonSystem::prefetchNamedIn(World& world) {
    for (SceneObject* root : world.roots())
        for (SkeletonComponent* component : root->componentsInChildren<SkeletonComponent>(true))
            if (!component->data && !component->file.empty()) prefetch(component->file);
}

void SkeletonSystem::add(SkeletonComponent& component) {
    // Keeps a component from being listed, and so advanced, twice; adding it again moves it to the
    // end of the order.
    remove(component);
    active_.emplace_back(&component);
}

void SkeletonSystem::remove(SkeletonComponent& component) {
    std::erase_if(active_, [&](const Ref<SkeletonComponent>& ref) {
        // References whose component is gone are swept out along the way.
        SkeletonComponent* target = ref.get();
        return target == nullptr || target == &component;
    });
}

void SkeletonSystem::onSkeletons() {
    // Listeners may enable, disable or destroy skeletons; walk a snapshot.
    frameList_ = active_;
    const float dt = world().time().deltaTime();
    for (const Ref<SkeletonComponent>& ref : frameList_) {
        SkeletonComponent* component = ref.get();
        // Checked at its turn, because an earlier advance() in this walk may have disabled or
        // destroyed it.
        if (component && component->isActiveAndEnabled()) component->advance(dt);
    }
    frameList_.clear();
}

}  // namespace eng
