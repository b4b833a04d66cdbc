#pragma once
// Drives every active skeleton component of a world in the frame's skeleton
// phase (after the frame tweens), in the order they were enabled, and keeps
// one copy of each skeleton file it has loaded. Files can be read ahead of
// need on worker threads (prefetch), so the frame that first shows a
// character does not wait for its file to be parsed.
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

class SkeletonComponent;

class SkeletonSystem : public WorldSystem {
public:
    explicit SkeletonSystem(std::filesystem::path contentFolder = {}) : contentFolder_(std::move(contentFolder)) {}

    // The data of a file below the content folder, loaded once; null (and one
    // log line) if it cannot be read.
    std::shared_ptr<const SkeletonData> load(std::string_view file);
    // Starts reading `file` on a worker thread unless it is loaded or under
    // way; load() then waits for that read instead of reading it itself.
    void prefetch(std::string_view file);
    // Prefetches every file that the world's skeleton components name,
    // active or not, and that they have not loaded yet.
    void prefetchNamedIn(World& world);
    // Waits for every read under way: loading is then finished before the
    // first frame, which builds the characters from what was read.
    void finishPrefetches();

    void add(SkeletonComponent& component);
    void remove(SkeletonComponent& component);

    void onSkeletons() override;

private:
    std::filesystem::path contentFolder_;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> loaded_;
    // Reads under way; a pending future joins its worker when destroyed.
    std::map<std::string, std::future<std::shared_ptr<const SkeletonData>>, std::less<>> pending_;
    std::vector<Ref<SkeletonComponent>> active_;
    std::vector<Ref<SkeletonComponent>> frameList_;
};

}  // namespace eng
