/*
 * Runs entries on tracks and turns them into a skeleton pose in two separate steps. The update
 * moves the clocks, ends fades and fires completions, while apply only reads the entries and
 * rebuilds the pose from the setup pose. Entries are shared pointers owned by the tracks, and
 * handles only watch them. A flag on each entry records that it has been replaced, which silences
 * completions still waiting in the queue.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {
// Frame times add up with rounding error; a pass counts as ended within this
// much of its end, so 22 frames of 0.05 s complete a 1.1 s pass.
constexpr float kTimeTolerance = 1e-4f;
// Bounds the events one entry can queue in a single update: a 1 s step over a 0.0002 s window
// would otherwise queue about 5000.
constexpr int kMaxPassesPerUpdate = 1000;
}  // namespace

TrackEntry::TrackEntry(int track, const AnimationData* animation, bool loop)
    : name_(animation ? animation->name : std::string()),
      animation_(animation),
      track_(track),
      loop_(loop),
      animationEnd_(animation ? animation->duration : 0) {}

float TrackEntry::animationTime() const {
    const float span = animationEnd_ - animationStart_;
    // Written as a negation so that a NaN span also ends here, before it reaches fmod.
    if (!(span > 0)) return animationStart_;
    // With a window from 0.5 to 2 and a track time of 3.2, fmod leaves 0.2 and the result is 0.7.
    if (loop_) return animationStart_ + std::fmod(std::max(trackTime_, 0.0f), span);
    return std::min(animationStart_ + trackTime_, animationEnd_);
}

int TrackEntry::advance(float dt) {
    // Read here rather than remembered from the last update, so a jump made through setTrackTime
    // does not itself count as looped passes.
    const float before = trackTime_;
    trackTime_ += dt;
    if (isEmpty()) return 0;
    const float span = animationEnd_ - animationStart_;
    if (!loop_ || !(span > kTimeTolerance)) {
        // An empty window completes at once, looping or not, and only once.
        if (completed_ || trackTime_ + kTimeTolerance < std::max(span, 0.0f)) return 0;
        completed_ = true;
        return 1;
    }
    // Counts the pass ends crossed by this step: with a span of 1, going from 0.9 to 2.1 gives 2 -
    // 0 = 2. The tolerance is applied to both times, so a pass counted slightly early is not
    // counted again by the next step.
    const auto passesAt = [span](float time) { return std::floor((time + kTimeTolerance) / span); };
    const float passes = passesAt(trackTime_) - passesAt(before);
    return passes > 0 ? static_cast<int>(std::min(passes, static_cast<float>(kMaxPassesPerUpdate))) : 0;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : std::make_shared<const SkeletonData>()) {}

AnimationState::Track* AnimationState::trackFor(int track, std::string_view request) {
    if (track < 0 || track >= kMaxTracks) {
        log::error("skeleton", std::string(request) + ": no track " + std::to_string(track) + " (0 to " +
                                   std::to_string(kMaxTracks - 1) + ")");
        return nullptr;
    }
    // Tracks are created on demand, with empty ones filling any gap. Growing the vector can move
    // its elements, so a Track pointer must not be kept across another call.
    if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return &tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::drop(std::shared_ptr<TrackEntry>& entry) {
    // The flag is set before letting go because update may still hold the entry in its list of
    // completions.
    if (entry) entry->replaced_ = true;
    entry.reset();
}

TrackEntryHandle AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const AnimationData* animation = data_->findAnimation(name);
    // Both the name and the track are checked before anything is dropped, so a failed request does
    // not disturb what is playing.
    if (!animation) {
        log::error("skeleton", "'" + data_->name + "' has no animation named '" + std::string(name) + "'");
        return {};
    }
    Track* slot = trackFor(track, "set animation '" + std::string(name) + "'");
    if (!slot) return {};
    drop(slot->mixingFrom);
    drop(slot->current);
    slot->current = std::shared_ptr<TrackEntry>(new TrackEntry(track, animation, loop));
    return TrackEntryHandle(slot->current);
}

TrackEntryHandle AnimationState::setEmptyAnimation(int track, float mixDuration) {
    Track* slot = trackFor(track, "set empty animation");
    if (!slot) return {};
    // Already fading to (or resting in) the empty animation: let that go on.
    if (slot->current && slot->current->isEmpty()) return TrackEntryHandle(slot->current);
    drop(slot->mixingFrom);
    std::shared_ptr<TrackEntry> from = std::move(slot->current);
    auto empty = std::shared_ptr<TrackEntry>(new TrackEntry(track, nullptr, false));
    empty->mixDuration_ = mixDuration > 0 ? mixDuration : 0;
    if (from) {
        // The old entry still poses the skeleton during the fade but counts as replaced from now
        // on, so a completion already queued for it is not delivered.
        from->replaced_ = true;
        if (empty->mixDuration_ > 0) {
            slot->mixingFrom = std::move(from);
            slot->mixTime = 0;
        }
    }
    slot->current = std::move(empty);
    return TrackEntryHandle(slot->current);
}

TrackEntryHandle AnimationState::current(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return {};
    return TrackEntryHandle(tracks_[static_cast<std::size_t>(track)].current);
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    drop(tracks_[static_cast<std::size_t>(track)].mixingFrom);
    drop(tracks_[static_cast<std::size_t>(track)].current);
}

void AnimationState::clearTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

AnimationState::ListenerId AnimationState::addCompleteListener(CompleteListener listener) {
    const ListenerId id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AnimationState::removeCompleteListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void AnimationState::update(float dt) {
    // The negated comparison also turns away NaN, which would otherwise spoil every track time.
    if (!(dt > 0)) return;
    // Completions are collected first and delivered after every track has
    // advanced, so listeners may change tracks freely.
    std::vector<std::shared_ptr<TrackEntry>> completed;
    for (Track& track : tracks_) {
        if (track.mixingFrom) {
            // The clock is moved directly instead of through advance, so a fading entry keeps
            // playing without reporting passes.
            track.mixingFrom->trackTime_ += dt;
            track.mixTime += dt;
            if (!track.current || track.mixTime >= track.current->mixDuration_) drop(track.mixingFrom);
        }
        if (track.current) {
            const int passes = track.current->advance(dt);
            // One element is queued for each pass. The shared pointer keeps the entry alive even
            // if a listener clears its track.
            for (int i = 0; i < passes; ++i) completed.push_back(track.current);
        }
    }
    for (const auto& entry : completed) {
        // Checked again for each event: if the first of three queued passes makes a listener
        // replace the entry, the other two are discarded.
        if (!entry->replaced_) fire(*entry);
    }
}

void AnimationState::fire(const TrackEntry& entry) {
    if (entry.onComplete_) {
        const CompleteListener listener = entry.onComplete_;  // the listener may replace itself
        listener(entry);
    }
    // Iterates over a copy because a listener may add or remove listeners. One removed during this
    // event is still called for it, and one added waits for the next.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        if (listener) listener(entry);
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Compares identity, not content: timelines address bones and slots by index, which fits only
    // the data they came from.
    if (&skeleton.data() != data_.get()) {
        log::warning("skeleton", "animation state of '" + data_->name + "' applied to a skeleton of '" +
                                     skeleton.data().name + "'; ignored");
        return;
    }
    // Blending starts from the current pose, so without this reset a fade would mix with the
    // previous frame's result instead of the setup pose.
    skeleton.setBonesToSetupPose();
    skeleton.setSlotsToSetupPose();
    for (const Track& track : tracks_) {
        if (track.mixingFrom && track.mixingFrom->animation_ && track.current) {
            const float mix = track.current->mixDuration_;
            // A mix of 0.4 s that has run for 0.1 s leaves the old entry at 0.75; alpha reaches 0
            // as the mix ends.
            const float alpha = mix > 0 ? std::clamp(1.0f - track.mixTime / mix, 0.0f, 1.0f) : 0.0f;
            // Attachments cannot fade, so they switch back halfway through.
            track.mixingFrom->animation_->apply(skeleton, track.mixingFrom->animationTime(), alpha, alpha >= 0.5f);
        }
        // Applied at full strength, so a later track overrides earlier ones on the bone properties
        // and slots it keys.
        if (track.current && track.current->animation_)
            track.current->animation_->apply(skeleton, track.current->animationTime(), 1.0f, true);
    }
    skeleton.updateWorldTransforms();
}

}  // namespace eng
