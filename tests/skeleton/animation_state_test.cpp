/*
 * Steps an AnimationState over the fixture skeleton in fixed frames and checks when completions
 * fire and what the entries' clocks read. Most tests set an animation, call completionsOver for
 * some seconds and compare the track times it collected. The state lives on between such calls, so
 * a second call continues where the first one stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "skeleton_fixture.h"

namespace {

class AnimationStateTest : public testing::Test {
protected:
    // Runs fixed frames and answers the track times at which completions fired.
    std::vector<float> completionsOver(float seconds, float dt = 0.05f) {
        std::vector<float> fired;
        const auto id = state.addCompleteListener([&](const eng::TrackEntry& entry) { fired.push_back(entry.trackTime()); });
        // Rounded, not truncated, because a float quotient can fall just below the whole number
        // and lose the last frame; 7 / 0.05 must give 140.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            state.update(dt);
            // Runs after the update, so it sees the new track time, and whatever it changes counts
            // from the next frame on.
            if (onFrame) onFrame();
        }
        // The listener writes to the local vector by reference, so it must not outlive this call.
        state.removeCompleteListener(id);
        return fired;
    }

    static void expectTimes(const std::vector<float>& actual, const std::vector<float>& expected) {
        // Stops here on a length mismatch, since the loop would otherwise read past the shorter
        // list. It leaves only this helper; the test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "completion " << i;
    }

    std::shared_ptr<const eng::SkeletonData> data = skeleton_test::fixtureData();
    eng::AnimationState state{data};
    std::function<void()> onFrame;
};

TEST_F(AnimationStateTest, NonLoopingCompletesOnceAtItsEndAndHoldsTheLastPose) {
    auto entry = state.setAnimation(0, "two", false);
    expectTimes(completionsOver(7), {2});
    EXPECT_NEAR(entry->trackTime(), 7, 1e-3f);  // track time keeps growing
    EXPECT_FLOAT_EQ(entry->animationTime(), 2);
}

TEST_F(AnimationStateTest, LoopingCompletesEveryPass) {
    state.setAnimation(0, "two", true);
    expectTimes(completionsOver(7), {2, 4, 6});
}

// The window is 1.65 - 0.55 = 1.1 s long, so passes end at 1.1 and 2.2. At track time 1.2 the
// second pass is 0.1 s old, which reads as 0.55 + 0.1 = 0.65.
TEST_F(AnimationStateTest, PlayWindowSetBeforeTheFirstUpdateShapesPassesAndTime) {
    auto entry = state.setAnimation(0, "window", true);
    entry->setAnimationStart(0.55f);
    entry->setAnimationEnd(1.65f);
    float animationTimeAt12 = -1;
    onFrame = [&] {
        // Summed float steps do not hit 1.2 exactly, hence the tolerance. If no frame came close,
        // the initial -1 would fail the check below.
        if (std::abs(entry->trackTime() - 1.2f) < 1e-3f) animationTimeAt12 = entry->animationTime();
    };
    expectTimes(completionsOver(2.3f), {1.1f, 2.2f});
    EXPECT_NEAR(animationTimeAt12, 0.65f, 1e-3f);
}

TEST_F(AnimationStateTest, WindowFromAMidpointToTheEndRunsOnce) {
    auto entry = state.setAnimation(0, "window", false);
    entry->setAnimationStart(1.65f);
    expectTimes(completionsOver(1.5f), {0.55f});
    EXPECT_NEAR(entry->animationTime(), 2.2f, 1e-5f);
}

// "sleep" lasts 3 s. Setting the time back to 0.6 whenever it reaches 1.0 keeps the end out of
// reach, however long the frames run.
TEST_F(AnimationStateTest, TrackTimeHeldInsideALoopNeverCompletes) {
    auto entry = state.setAnimation(0, "sleep", true);
    onFrame = [&] {
        if (entry->trackTime() >= 1.0f) entry->setTrackTime(0.6f);
    };
    EXPECT_TRUE(completionsOver(10).empty());
}

// The first entry is replaced after 1 of its 2 s. Its handle then tests false, and the new entry
// counts its own track time from 0, so it completes at 3 and not at 4.
TEST_F(AnimationStateTest, ReplacedEntryNeverCompletesAndItsHandleReadsNone) {
    auto first = state.setAnimation(0, "two", false);
    bool firstCompleted = false;
    first->setCompleteListener([&](const eng::TrackEntry&) { firstCompleted = true; });
    completionsOver(1);
    auto second = state.setAnimation(0, "sleep", false);
    EXPECT_FALSE(first);
    EXPECT_TRUE(state.current(0) == second);
    expectTimes(completionsOver(3.5f), {3});
    EXPECT_FALSE(firstCompleted);
}

TEST_F(AnimationStateTest, EntryListenerRunsBeforeStateListeners) {
    std::vector<std::string> order;
    auto entry = state.setAnimation(0, "two", false);
    entry->setCompleteListener([&](const eng::TrackEntry&) { order.push_back("entry"); });
    state.addCompleteListener([&](const eng::TrackEntry&) { order.push_back("state"); });
    completionsOver(2);
    EXPECT_EQ(order, (std::vector<std::string>{"entry", "state"}));
}

// Both tracks reach 2 s in one update, and track 0 is reported first. Its listener replaces the
// entry on track 1, whose completion was still waiting and must now be dropped.
TEST_F(AnimationStateTest, ListenerMaySetAnimationsAndDropsLaterCompletionsOfReplacedEntries) {
    state.setAnimation(0, "two", false);
    state.setAnimation(1, "two", false);  // completes in the same update as track 0
    std::vector<int> tracks;
    state.addCompleteListener([&](const eng::TrackEntry& entry) {
        tracks.push_back(entry.track());
        if (entry.track() == 0) state.setAnimation(1, "sleep", true);
    });
    completionsOver(2);
    EXPECT_EQ(tracks, std::vector<int>{0});
    ASSERT_TRUE(state.current(1));
    EXPECT_EQ(state.current(1)->animationName(), "sleep");
    EXPECT_FLOAT_EQ(state.current(1)->trackTime(), 0);  // set during the update, not advanced by it
}

// The entry is 0.1 s short of its end when the 0.5 s fade begins, so it would pass 2 s while still
// fading; that must not count as a completion.
TEST_F(AnimationStateTest, FadingOutEntryDoesNotComplete) {
    state.setAnimation(0, "two", false);
    completionsOver(1.9f);
    state.setEmptyAnimation(0, 0.5f);
    EXPECT_TRUE(completionsOver(1).empty());
}

// A refused request returns an empty handle and leaves the current entry playing. Valid tracks run
// from 0 to kMaxTracks - 1.
TEST_F(AnimationStateTest, BadRequestsAreLoggedAndChangeNothing) {
    auto entry = state.setAnimation(0, "two", true);
    eng::LogCapture capture;
    EXPECT_FALSE(state.setAnimation(0, "missing", true));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "no animation named 'missing'"));
    EXPECT_TRUE(state.current(0) == entry);
    EXPECT_FALSE(state.setAnimation(-1, "two", true));
    EXPECT_FALSE(state.setAnimation(eng::AnimationState::kMaxTracks, "two", true));
    EXPECT_FALSE(state.current(5));

    // Neither a NaN nor a negative step may move the clock; one NaN added to the track time would
    // stay in it for good.
    state.update(std::nanf(""));
    state.update(-1);
    EXPECT_FLOAT_EQ(entry->trackTime(), 0);
}

}  // namespace
