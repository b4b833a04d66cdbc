/*
 * Tests single tweens from creation to their end: delay, easing, loops, relative and rotating
 * values, playback control, callbacks and handles. Each test steps a manager by hand and reads the
 * values it writes into plain targets. Unless told otherwise, a tween eases with OutQuad and is
 * killed on completion, after which its handles read as none. Several tests change the manager
 * from inside callbacks, because a pass must survive tweens being killed, restarted or created
 * while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::TweenHandle;
using eng::TweenManager;
using eng::UpdatePhase;
using eng::Vec3;
using rvtest::runFrames;
using rvtest::Target;

constexpr float kDt = 0.01f;

TEST(Tween, DelayThenDefaultOutQuadEase) {
    TweenManager tweens;
    Target t;
    auto h = tweens.tween(rvtest::valueOf(t), 1.f, 0.3f).setDelay(0.5f);
    runFrames(tweens, 0.5f, 0.05f);
    EXPECT_NEAR(t.value, 0, 1e-4f);
    // Half of the 0.3 s have passed since the delay ended, and OutQuad at 0.5 is 0.75.
    runFrames(tweens, 0.15f, 0.05f);
    EXPECT_NEAR(t.value, 0.75f, 1e-3f);
    EXPECT_TRUE(h.isPlaying());
    runFrames(tweens, 0.15f, 0.05f);
    EXPECT_FLOAT_EQ(t.value, 1);
    EXPECT_TRUE(h.isNone()) << "auto-kill is on by default";
}

TEST(Tween, FrameItWasCreatedInAddsNothing) {
    TweenManager tweens;
    Target t;
    // Opens the frame by hand so that the tween is created between beginFrame and the update, as
    // game code would do it.
    tweens.beginFrame();
    tweens.tween(rvtest::valueOf(t), 1.f, 1.f).setEase(Ease::Linear);
    // This 0.5 s belongs to the frame in which the tween was made and is not counted. The next
    // frame must therefore give 0.25, not 0.75.
    tweens.update(UpdatePhase::Frame, 0.5f);
    EXPECT_EQ(t.value, 0);
    tweens.advanceFrame(0.25f);
    EXPECT_NEAR(t.value, 0.25f, 1e-5f);
}

// One row of the loop table: the tween runs for `at` seconds and must then read `expected`. A
// negative loop count means endless.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float at;
    float expected;
};
// gtest would otherwise print the raw bytes of the struct in its messages.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class Loops : public testing::TestWithParam<LoopCase> {};

// Linear 0 -> 10 in 1 s per loop.
TEST_P(Loops, ValueAtTime) {
    const LoopCase& c = GetParam();
    TweenManager tweens;
    Target t;
    tweens.tween(rvtest::valueOf(t), 10.f, 1.f).setEase(Ease::Linear).setLoops(c.loops, c.type);
    // A yoyo at 1.25 s is a quarter of the way back, 7.5. An incremental tween at 2.5 s has two
    // loops of 10 behind it and half of the third, 25. Times beyond the last loop check the value
    // that stays.
    runFrames(tweens, c.at, 0.05f);
    EXPECT_NEAR(t.value, c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    testing::Values(LoopCase{"restart_mid_second_loop", 3, LoopType::Restart, 1.25f, 2.5f},
                    LoopCase{"restart_ends_at_end", 3, LoopType::Restart, 5.f, 10.f},
                    LoopCase{"yoyo_on_the_way_back", 2, LoopType::Yoyo, 1.25f, 7.5f},
                    LoopCase{"yoyo_even_loops_end_at_start", 2, LoopType::Yoyo, 3.f, 0.f},
                    LoopCase{"yoyo_odd_loops_end_at_end", 3, LoopType::Yoyo, 4.f, 10.f},
                    LoopCase{"incremental_keeps_climbing", 3, LoopType::Incremental, 2.5f, 25.f},
                    LoopCase{"endless_restart", -1, LoopType::Restart, 7.5f, 5.f},
                    LoopCase{"endless_yoyo", -1, LoopType::Yoyo, 7.5f, 5.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Kills from component code (outside the update) leave blanks that are swept
// out later: the survivors keep running, in creation order, and new tweens
// (which may reuse the killed ones' slots) join after them.
TEST(Tween, ManyKillsOutsideTheUpdateLeaveTheOthersRunningInOrder) {
    TweenManager tweens;
    // Sized once and never grown: the accessors hold references to the elements, which a
    // reallocation would leave dangling.
    std::vector<Target> targets(60);
    std::vector<TweenHandle> handles;
    std::vector<int> order;
    for (std::size_t i = 0; i < targets.size(); ++i)
        handles.push_back(tweens.tween(rvtest::valueOf(targets[i]), 1.f, 1.f)
                              .setEase(Ease::Linear)
                              .onUpdate([&order, i] { order.push_back(static_cast<int>(i)); }));
    // Keeps indices 0, 3, 6 and so on up to 57, which is 20 of the 60, and kills the rest before
    // they have moved.
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (i % 3 != 0) handles[i].kill();
    EXPECT_EQ(tweens.activeCount(), 20u);
    Target late;
    tweens.tween(rvtest::valueOf(late), 1.f, 1.f).setEase(Ease::Linear).onUpdate([&order] { order.push_back(-1); });
    tweens.advanceFrame(kDt);
    // Drops what the first pass recorded, so that the order holds exactly one pass for the
    // comparison. The values still include both frames: 0.01 + 0.5 = 0.51.
    order.clear();
    tweens.advanceFrame(0.5f);
    std::vector<int> expected;
    for (int i = 0; i < 60; i += 3) expected.push_back(i);
    expected.push_back(-1);
    EXPECT_EQ(order, expected);
    EXPECT_NEAR(targets[3].value, 0.51f, 1e-4f);
    EXPECT_EQ(targets[4].value, 0.0f);
    EXPECT_NEAR(late.value, 0.51f, 1e-4f);
}

TEST(Tween, YoyoIsTheExactTimeReverseOfTheWayOut) {
    TweenManager tweens;
    Target t;
    tweens.tween(rvtest::valueOf(t), 1.f, 1.f).setLoops(2, LoopType::Yoyo);  // out-quad
    runFrames(tweens, 0.25f, 0.05f);
    const float out = t.value;
    // Way out and way back must agree at equal distance from the turn, so 1.75 s reads the same as
    // 0.25 s, 0.4375. Easing the way back as a new movement from 1 to 0 would give 0.5625 instead.
    runFrames(tweens, 1.5f, 0.05f);  // 1.75 s: 0.25 s before the end of the way back
    EXPECT_NEAR(t.value, out, 1e-3f);
}

TEST(Tween, RelativeYoyoRotationAndTotalTime) {
    TweenManager tweens;
    Target t;
    t.value = 30;
    // Relative means that 120 is added to the start of 30, so the first loop ends at 150.
    auto h = tweens.rotate(rvtest::valueOf(t), 120.f, 0.2f).setRelative().setLoops(2, LoopType::Yoyo).setAutoKill(false);
    runFrames(tweens, 0.2f, kDt);
    EXPECT_NEAR(t.value, 150, 1e-2f);
    runFrames(tweens, 0.2f, kDt);
    EXPECT_NEAR(t.value, 30, 1e-2f);
    // Two yoyo loops finish at the start value, and that still counts as complete.
    EXPECT_TRUE(h.isComplete());

    auto six = tweens.tween(rvtest::valueOf(t), 1.f, 0.5f).setLoops(6, LoopType::Yoyo);
    // Passing true includes the loops: 6 * 0.5 s.
    EXPECT_FLOAT_EQ(six.duration(true), 3.f);
}

TEST(Tween, AbsoluteRotationTakesTheShortWayUnlessToldOtherwise) {
    TweenManager tweens;
    Target shortWay, longWay;
    // The short way from 350 to 10 is 20 degrees up, so half-way is 360, not wrapped to 0. Taken
    // as given it is 340 degrees down, and half-way is 350 - 170 = 180.
    shortWay.value = longWay.value = 350;
    tweens.rotate(rvtest::valueOf(shortWay), 10.f, 1.f).setEase(Ease::Linear);
    tweens.rotate(rvtest::valueOf(longWay), 10.f, 1.f, eng::RotationPath::AsGiven).setEase(Ease::Linear);
    runFrames(tweens, 0.5f, 0.05f);
    EXPECT_NEAR(shortWay.value, 360, 1e-3f);
    EXPECT_NEAR(longWay.value, 180, 1e-3f);
}

TEST(Tween, RelativeStartIsCapturedOnceAndReusedByRestart) {
    TweenManager tweens;
    Target t;
    t.value = 1;
    auto h = tweens.tween(rvtest::valueOf(t), 0.2f, 0.2f).setRelative().setAutoKill(false);
    runFrames(tweens, 0.3f);
    EXPECT_FLOAT_EQ(t.value, 1.2f);
    // A change from outside after the start was captured. Were the start read again on restart,
    // the tween would end at 2.2.
    t.value = 2;
    h.restart();
    EXPECT_FLOAT_EQ(t.value, 1.f) << "restart puts back the captured start";
    runFrames(tweens, 0.3f);
    EXPECT_FLOAT_EQ(t.value, 1.2f);
}

TEST(Tween, KeptTweenAfterCompletion) {
    TweenManager tweens;
    Target t;
    auto h = tweens.tween(rvtest::valueOf(t), 1.f, 0.3f).setDelay(0.5f).setAutoKill(false);
    runFrames(tweens, 1.f);
    EXPECT_TRUE(h.isActive());
    EXPECT_FALSE(h.isPlaying());
    EXPECT_TRUE(h.isComplete());

    // A completed tween has nothing left to play; only a restart or a rewind makes it run again.
    h.play();
    runFrames(tweens, 0.1f);
    EXPECT_FLOAT_EQ(t.value, 1) << "play does nothing on a completed tween";

    // The start value is written at once, before the delay has passed. After 0.4 s the 0.5 s delay
    // still holds, and 0.8 s cover the delay and the 0.3 s tween.
    h.restart();
    EXPECT_FLOAT_EQ(t.value, 0);
    runFrames(tweens, 0.4f);
    EXPECT_FLOAT_EQ(t.value, 0) << "restart honours the delay";
    runFrames(tweens, 0.4f);
    EXPECT_FLOAT_EQ(t.value, 1);

    h.restart(false);
    runFrames(tweens, 0.15f);
    EXPECT_NEAR(t.value, 0.75f, 1e-3f) << "restart(false) skips the delay";
}

TEST(Tween, RestartDuringTheDelayStartsTheDelayOver) {
    TweenManager tweens;
    Target t;
    auto h = tweens.tween(rvtest::valueOf(t), 1.f, 0.2f).setDelay(0.5f).setEase(Ease::Linear);
    runFrames(tweens, 0.4f);
    // 0.1 s of the old delay was left. Had it only continued, the tween would be finished 0.4 s
    // later; instead the full 0.5 s runs again, and 0.6 s after the restart the value is half-way.
    h.restart();
    runFrames(tweens, 0.4f);
    EXPECT_FLOAT_EQ(t.value, 0);
    runFrames(tweens, 0.2f);
    EXPECT_NEAR(t.value, 0.5f, 1e-3f);
}

// One row of the control table: `act` is applied half-way, and the other fields state what must
// hold 0.1 s later.
struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*act)(TweenHandle&);
    float expectedValue;
    bool expectActive;
    bool expectPlaying;
    int expectCompleteCalls;
    int expectKillCalls;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class Ending : public testing::TestWithParam<EndCase> {};

// Linear 0 -> 10 in 1 s, stopped half-way.
TEST_P(Ending, OutcomeOfControl) {
    const EndCase& c = GetParam();
    TweenManager tweens;
    Target t;
    int completed = 0, killed = 0;
    auto h = tweens.tween(rvtest::valueOf(t), 10.f, 1.f)
                 .setEase(Ease::Linear)
                 .onComplete([&] { ++completed; })
                 .onKill([&] { ++killed; });
    runFrames(tweens, 0.5f);
    c.act(h);
    // The extra 0.1 s tells a running tween from a stopped one: goto_and_play goes from 2 to 3 and
    // backwards from 5 to 4, while a paused or killed tween stays put.
    runFrames(tweens, 0.1f);
    EXPECT_NEAR(t.value, c.expectedValue, 1e-3f);
    EXPECT_EQ(h.isActive(), c.expectActive);
    EXPECT_EQ(h.isPlaying(), c.expectPlaying);
    // kill(true) writes the end value but does not call onComplete, which is how it differs from
    // complete().
    EXPECT_EQ(completed, c.expectCompleteCalls);
    EXPECT_EQ(killed, c.expectKillCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ending,
    testing::Values(EndCase{"pause", [](TweenHandle& h) { h.pause(); }, 5, true, false, 0, 0},
                    EndCase{"rewind", [](TweenHandle& h) { h.rewind(); }, 0, true, false, 0, 0},
                    EndCase{"complete", [](TweenHandle& h) { h.complete(); }, 10, false, false, 1, 1},
                    EndCase{"kill", [](TweenHandle& h) { h.kill(); }, 5, false, false, 0, 1},
                    EndCase{"kill_with_complete", [](TweenHandle& h) { h.kill(true); }, 10, false, false, 0, 1},
                    EndCase{"goto_pauses", [](TweenHandle& h) { h.goTo(0.8f); }, 8, true, false, 0, 0},
                    EndCase{"goto_and_play", [](TweenHandle& h) { h.goTo(0.2f, true); }, 3, true, true, 0, 0},
                    EndCase{"backwards", [](TweenHandle& h) { h.playBackwards(); }, 4, true, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, RewindOfACompletedKeptTweenThenPlay) {
    TweenManager tweens;
    Target t;
    int rewinds = 0;
    auto h = tweens.tween(rvtest::valueOf(t), 1.f, 0.2f).setAutoKill(false).onRewind([&] { ++rewinds; });
    runFrames(tweens, 0.3f);
    // Rewinding also clears the completed state, which is why play works afterwards, though it
    // does nothing on a tween that is still complete.
    h.rewind();
    EXPECT_EQ(t.value, 0);
    EXPECT_FALSE(h.isComplete());
    EXPECT_FALSE(h.isPlaying());
    EXPECT_EQ(rewinds, 1);
    h.play();
    runFrames(tweens, 0.3f);
    EXPECT_FLOAT_EQ(t.value, 1);
}

TEST(Tween, CompleteOfAnEndlessLoopDoesNothing) {
    TweenManager tweens;
    Target t;
    int completed = 0;
    auto h = tweens.tween(rvtest::valueOf(t), 1.f, 1.f).setLoops(-1).onComplete([&] { ++completed; });
    runFrames(tweens, 0.5f);
    // An endless tween has no final value to jump to, so the call is ignored and the tween keeps
    // playing.
    h.complete();
    EXPECT_TRUE(h.isPlaying());
    EXPECT_EQ(completed, 0);
}

TEST(Tween, CallbackOrderOverLoops) {
    TweenManager tweens;
    Target t;
    std::vector<std::string> events;
    tweens.tween(rvtest::valueOf(t), 1.f, 0.1f)
        .setLoops(3)
        .setDelay(0.1f)
        .onStart([&] { events.push_back("start"); })
        .onStepComplete([&] { events.push_back("step"); })
        .onComplete([&] { events.push_back("complete"); })
        .onKill([&] { events.push_back("kill"); });
    // The start callback runs once, after the delay and not again for each loop. The last loop
    // reports its step before the completion, and the kill from auto-kill comes at the very end.
    runFrames(tweens, 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "step", "step", "complete", "kill"}));
}

TEST(Tween, KillInsideItsOwnCompletionCallback) {
    TweenManager tweens;
    Target t;
    int kills = 0;
    // Declared before the assignment so that the callback can capture it by reference; it runs
    // only during an update, when the handle is already set.
    TweenHandle h;
    // With auto-kill off, the kill from the callback is the only one, so a count of 1 shows that
    // it takes effect exactly once.
    h = tweens.tween(rvtest::valueOf(t), 1.f, 0.1f).setAutoKill(false).onKill([&] { ++kills; }).onComplete([&] {
        h.kill();
        EXPECT_TRUE(h.isNone());
    });
    runFrames(tweens, 0.2f);
    EXPECT_TRUE(h.isNone());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Tween, RestartInsideTheCompletionCallbackRevivesIt) {
    TweenManager tweens;
    Target t;
    int completions = 0;
    TweenHandle h;
    h = tweens.tween(rvtest::valueOf(t), 1.f, 0.1f).setEase(Ease::Linear).onComplete([&] {
        ++completions;
        h.restart();
    });
    // The tween completes at 0.1, 0.2 and 0.3 s, each time reviving itself, and is half-way
    // through its fourth run when the frames end.
    runFrames(tweens, 0.35f);
    EXPECT_TRUE(h.isActive()) << "auto-kill must not take a tween revived by its own callback";
    EXPECT_TRUE(h.isPlaying());
    EXPECT_EQ(completions, 3);
}

TEST(Tween, CallbacksMayCreateAndKillOtherTweensDuringTheUpdate) {
    TweenManager tweens;
    Target a, b, c;
    // Created first and so updated first: it moves 0.05 in the first frame before the callback of
    // the second tween kills it.
    TweenHandle victim = tweens.tween(rvtest::valueOf(c), 1.f, 1.f).setEase(Ease::Linear);
    TweenHandle spawned;
    tweens.tween(rvtest::valueOf(a), 1.f, 0.05f).onComplete([&] {
        victim.kill();
        spawned = tweens.tween(rvtest::valueOf(b), 1.f, 1.f).setEase(Ease::Linear);
    });
    tweens.advanceFrame(0.05f);
    EXPECT_TRUE(victim.isNone());
    EXPECT_EQ(b.value, 0) << "a tween created during the update waits for the next frame";
    // The spawned tween gets its first time here, so b reads 0.5 and not 0.55.
    tweens.advanceFrame(0.5f);
    EXPECT_NEAR(b.value, 0.5f, 1e-4f);
    EXPECT_NEAR(c.value, 0.05f, 1e-4f) << "the killed tween never moved again";
}

TEST(Tween, KillingEverythingFromACallbackStopsTheRestOfThePass) {
    TweenManager tweens;
    Target a, later;
    int kills = 0;
    // Tweens update in creation order, so the callback kills the second tween before its turn in
    // the same pass. Its onKill still runs.
    tweens.tween(rvtest::valueOf(a), 1.f, 0.05f).onComplete([&] { tweens.killAll(); });
    auto laterTween = tweens.tween(rvtest::valueOf(later), 1.f, 1.f).onKill([&] { ++kills; });
    tweens.advanceFrame(0.05f);
    EXPECT_EQ(later.value, 0) << "a tween killed earlier in the pass does not move";
    EXPECT_TRUE(laterTween.isNone());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
    // One more frame over the emptied manager must pass without trouble.
    tweens.advanceFrame(0.05f);
}

TEST(Tween, HandleReadsNoneAfterKillEvenWhenTheSlotIsReused) {
    TweenManager tweens;
    Target a, b;
    auto first = tweens.tween(rvtest::valueOf(a), 1.f, 1.f);
    // A copy refers to the same tween, so a kill through one handle shows in the other.
    const TweenHandle copy = first;
    first.kill();
    // This tween may take over the place of the killed one, so a handle must tell the two apart by
    // more than the slot.
    auto second = tweens.tween(rvtest::valueOf(b), 1.f, 1.f);
    EXPECT_TRUE(copy.isNone());
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_FALSE(copy == second);
    TweenHandle stale = copy;
    stale.restart();  // no effect on the tween now living in that slot
    stale.kill();
    EXPECT_TRUE(second.isActive());
    EXPECT_TRUE(TweenHandle{}.isNone());
}

TEST(Tween, HandlesOutlivingTheManagerReadAsNone) {
    TweenHandle h;
    {
        TweenManager tweens;
        Target t;
        h = tweens.tween(rvtest::valueOf(t), 1.f, 1.f);
        EXPECT_TRUE(h.isActive());
    }
    EXPECT_TRUE(h.isNone());
    // Calling a control on a handle whose manager is gone has no effect.
    h.kill();
}

TEST(Tween, TargetDestroyedMidTweenIsDroppedSilently) {
    TweenManager tweens;
    rvtest::Owned owned;
    int completed = 0, killed = 0;
    auto h = tweens.tween(owned.value(), 1.f, 1.f).onComplete([&] { ++completed; }).onKill([&] { ++killed; });
    runFrames(tweens, 0.3f);
    // From now on the accessor's liveness check answers false. The tween must be dropped before
    // its getter or setter is used, since they would dereference an empty pointer.
    owned.target.reset();
    eng::LogCapture capture;
    runFrames(tweens, 1.f);
    EXPECT_TRUE(h.isNone());
    EXPECT_EQ(completed, 0);
    // Losing the target is not a kill: the tween disappears without onKill, onComplete or a log
    // entry.
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(capture.count(eng::LogLevel::Warning) + capture.count(eng::LogLevel::Error), 0u);
}

TEST(Tween, FixedStepTweensAdvanceOnlyInTheFixedStep) {
    TweenManager tweens;
    Target frameDriven, stepDriven;
    tweens.tween(rvtest::valueOf(frameDriven), 1.f, 1.f).setEase(Ease::Linear);
    tweens.tween(rvtest::valueOf(stepDriven), 1.f, 1.f).setEase(Ease::Linear).setUpdatePhase(UpdatePhase::FixedStep);
    tweens.beginFrame();
    tweens.update(UpdatePhase::FixedStep, 0.02f);
    tweens.update(UpdatePhase::FixedStep, 0.02f);
    // Each phase advances only the tweens assigned to it, so one ends at 2 * 0.02 and the other at
    // 0.05, not at the sum of 0.09.
    tweens.update(UpdatePhase::Frame, 0.05f);
    EXPECT_NEAR(stepDriven.value, 0.04f, 1e-5f);
    EXPECT_NEAR(frameDriven.value, 0.05f, 1e-5f);
}

TEST(Tween, PlayBackwardsEndsPausedAtTheStartNotComplete) {
    TweenManager tweens;
    Target t;
    int completed = 0;
    auto h = tweens.tween(rvtest::valueOf(t), 1.f, 1.f).setEase(Ease::Linear).onComplete([&] { ++completed; });
    runFrames(tweens, 0.3f);
    h.playBackwards();
    // 0.5 s backwards from 0.3 s: the surplus of 0.2 s is dropped at the start. Auto-kill is on,
    // but reaching the start is no completion, so the tween stays and can be played forward again.
    runFrames(tweens, 0.5f);
    EXPECT_EQ(t.value, 0);
    EXPECT_TRUE(h.isActive());
    EXPECT_FALSE(h.isPlaying());
    EXPECT_FALSE(h.isComplete());
    EXPECT_EQ(completed, 0);
    h.playForward();
    runFrames(tweens, 0.5f);
    EXPECT_NEAR(t.value, 0.5f, 1e-3f);
}

TEST(Tween, ColourChannelsMoveTogether) {
    TweenManager tweens;
    Target t;
    // Half-way, green has gone from 1 towards 0.5, blue from 1 towards 0, and alpha from 0 towards
    // 1, which gives 0.75, 0.5 and 0.5.
    t.colour = {1, 1, 1, 0};
    tweens.tween(rvtest::colourOf(t), eng::Color{1, 0.5f, 0, 1}, 1.f).setEase(Ease::Linear);
    runFrames(tweens, 0.5f, 0.05f);
    EXPECT_NEAR(t.colour.g, 0.75f, 1e-4f);
    EXPECT_NEAR(t.colour.b, 0.5f, 1e-4f);
    EXPECT_NEAR(t.colour.a, 0.5f, 1e-4f);
}

}  // namespace
