#pragma once
// Plays animations of one skeleton data on numbered tracks and poses skeletons
// from them. Each track holds one entry at a time: setting an animation
// replaces the entry at once, and mixing to the empty animation fades the old
// entry out towards the setup pose.
//
// Timing: an entry's track time starts at 0 and grows by every update, also
// while looping. The play window [animation start, animation end] defaults to
// the whole animation; a pass is end − start long. Completion fires each time a
// pass ends (once for a non-looping entry) and never for an entry that has been
// replaced; the empty animation never completes. Events are delivered at the end of `update`, entry listener first,
// then the state-wide listeners in the order they were added; a listener may
// set animations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/skeleton/skeleton.h"

namespace eng {

class TrackEntry;
// A listener bound to its owner (eng::bind) is skipped once the owner is gone.
using CompleteListener = Callback<const TrackEntry&>;

class TrackEntry {
public:
    // Empty for the empty animation.
    const std::string& animationName() const { return name_; }
    const AnimationData* animation() const { return animation_; }
    bool isEmpty() const { return animation_ == nullptr; }
    int track() const { return track_; }

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float trackTime() const { return trackTime_; }
    void setTrackTime(float time) { trackTime_ = time; }
    float animationStart() const { return animationStart_; }
    void setAnimationStart(float time) { animationStart_ = time; }
    float animationEnd() const { return animationEnd_; }
    void setAnimationEnd(float time) { animationEnd_ = time; }
    // Where in the animation the track time falls: looping entries wrap
    // inside the window, others stop at its end and hold the last pose.
    float animationTime() const;
    // How long the previous entry fades out under this one (0: no fade).
    float mixDuration() const { return mixDuration_; }

    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }

private:
    friend class AnimationState;
    TrackEntry(int track, const AnimationData* animation, bool loop);
    // Advances the track time; answers how many passes ended.
    int advance(float dt);

    std::string name_;
    const AnimationData* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    float trackTime_ = 0;
    float animationStart_ = 0;
    float animationEnd_ = 0;
    float mixDuration_ = 0;
    bool completed_ = false;
    bool replaced_ = false;
    CompleteListener onComplete_;
};

// Refers to an entry without keeping it: reads as none once the state has
// dropped the entry (replaced, faded out, cleared, or the state destroyed).
class TrackEntryHandle {
public:
    TrackEntryHandle() = default;
    explicit TrackEntryHandle(std::weak_ptr<TrackEntry> entry) : entry_(std::move(entry)) {}

    TrackEntry* get() const { return entry_.lock().get(); }
    TrackEntry* operator->() const { return get(); }
    explicit operator bool() const { return !entry_.expired(); }
    bool operator==(const TrackEntryHandle& other) const { return get() == other.get(); }

private:
    std::weak_ptr<TrackEntry> entry_;
};

class AnimationState {
public:
    using ListenerId = std::uint32_t;
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    AnimationState(AnimationState&&) = default;
    AnimationState& operator=(AnimationState&&) = default;

    const SkeletonData& data() const { return *data_; }

    // An unknown name or track is logged and leaves the track as it was.
    TrackEntryHandle setAnimation(int track, std::string_view name, bool loop);
    TrackEntryHandle setEmptyAnimation(int track, float mixDuration);
    TrackEntryHandle current(int track) const;
    void clearTrack(int track);
    void clearTracks();

    ListenerId addCompleteListener(CompleteListener listener);
    void removeCompleteListener(ListenerId id);

    // Advances every track by dt seconds (no-op for non-positive dt) and fires completions.
    void update(float dt);
    // Poses the skeleton from its setup pose with every track applied in
    // order, then updates its world transforms.
    void apply(Skeleton& skeleton) const;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::shared_ptr<TrackEntry> mixingFrom;
        float mixTime = 0;
    };

    Track* trackFor(int track, std::string_view request);
    static void drop(std::shared_ptr<TrackEntry>& entry);
    void fire(const TrackEntry& entry);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<std::pair<ListenerId, CompleteListener>> listeners_;
    ListenerId nextListenerId_ = 1;
};

}  // namespace eng
