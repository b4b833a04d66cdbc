/*
 * Tests sequences: tweens, intervals and callbacks placed on one shared time line. A sequence is
 * built first, then driven by whole frames, and the tests compare target values and recorded
 * events with the times at which each child should run. They also cover loops, nesting, rewinding
 * and early completion. Once a tween is nested, its sequence alone controls it, and the sequence
 * takes no more children after it has started.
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
using rvtest::runFrames;
using rvtest::Target;

constexpr float kDt = 0.01f;

TEST(Sequence, AppendJoinInsertIntervalAndCallbackTiming) {
    TweenManager tweens;
    Target a, b, c;
    std::vector<std::string> events;
    auto seq = tweens.sequence();
    // append puts a child at the current end, while join starts it together with the child
    // appended last. The callback after the interval therefore sits at 1.5 s, and insertCallback
    // takes its time from the start of the sequence, whatever was added before. The total is 1 +
    // 0.5 + 1 = 2.5 s.
    seq.append(tweens.tween(rvtest::valueOf(a), 1.f, 1.f).setEase(Ease::Linear))   // 0..1
        .join(tweens.tween(rvtest::valueOf(b), 1.f, 0.5f).setEase(Ease::Linear))   // 0..0.5
        .appendInterval(0.5f)                                                    // 1..1.5
        .appendCallback([&] { events.push_back("at 1.5"); })
        .append(tweens.tween(rvtest::valueOf(c), 1.f, 1.f).setEase(Ease::Linear))  // 1.5..2.5
        .insertCallback(0.25f, [&] { events.push_back("at 0.25"); })
        .onComplete([&] { events.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.duration(), 2.5f);

    runFrames(tweens, 0.3f, kDt);
    EXPECT_NEAR(a.value, 0.3f, 1e-3f);
    // The joined tween lasts only 0.5 s, so 0.3 s is 60 percent of it.
    EXPECT_NEAR(b.value, 0.6f, 1e-3f);
    EXPECT_EQ(events, std::vector<std::string>{"at 0.25"});

    runFrames(tweens, 1.f, kDt);  // 1.3 s: inside the interval
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(events.size(), 1u);

    runFrames(tweens, 0.7f, kDt);  // 2.0 s
    EXPECT_NEAR(c.value, 0.5f, 1e-3f);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.25", "at 1.5"}));

    runFrames(tweens, 0.6f, kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.25", "at 1.5", "complete"}));
    EXPECT_TRUE(seq.isNone());
}

TEST(Sequence, NestedTweensCaptureStartWhenReachedAndRewindLastToFirst) {
    TweenManager tweens;
    Target t;
    t.value = 1;
    // Grow to 1.3, then shrink to 0: the second tween must start from 1.3.
    auto seq = tweens.sequence()
                   .append(tweens.tween(rvtest::valueOf(t), 1.3f, 0.1f).setEase(Ease::Linear))
                   .append(tweens.tween(rvtest::valueOf(t), 0.f, 0.2f).setEase(Ease::Linear))
                   .setAutoKill(false);
    runFrames(tweens, 0.2f, kDt);
    // 0.1 s into the 0.2 s shrink from 1.3 gives 0.65. A start value captured when the sequence
    // was built would have been 1 and given 0.5.
    EXPECT_NEAR(t.value, 0.65f, 1e-3f);
    // Undoing runs from last to first: the second tween puts back 1.3, then the first puts back 1.
    // The other order would leave 1.3.
    seq.rewind();
    EXPECT_FLOAT_EQ(t.value, 1.f);
    EXPECT_FALSE(seq.isPlaying());
    seq.restart();
    runFrames(tweens, 0.35f, kDt);
    EXPECT_FLOAT_EQ(t.value, 0.f);
}

// The idle pulse: a 0.2 s kept scale tween with six yoyo loops, then a 2 s
// pause; the sequence restarts itself whenever it completes.
TEST(Sequence, SelfRestartingPulseKeepsItsPeriodAndRewindsToStart) {
    TweenManager tweens;
    Target t;
    t.value = 1;
    TweenHandle pulse = tweens.tween(rvtest::valueOf(t), 1.2f, 0.2f).setAutoKill(false).setLoops(6, LoopType::Yoyo);
    TweenHandle seq = tweens.sequence();
    std::vector<int> completionFrames;
    // Declared outside the loop because the completion callback reads it by reference.
    int frame = 0;
    // The restart happens inside the sequence's own completion, and auto-kill is still on for it,
    // so the sequence must notice that it was revived and stay alive.
    seq.append(pulse).appendInterval(2.f).onComplete([&] {
        completionFrames.push_back(frame);
        seq.restart();
    });
    // Six loops of 0.2 s make 1.2 s, plus the 2 s interval. The child counts with all its loops.
    EXPECT_FLOAT_EQ(seq.duration(), 3.2f);

    // 7 s hold two full periods of 320 frames; a third would end near frame 960. The checks allow
    // one frame of rounding.
    for (frame = 1; frame <= 700; ++frame) tweens.advanceFrame(kDt);
    ASSERT_EQ(completionFrames.size(), 2u);
    EXPECT_NEAR(completionFrames[0], 320, 1);
    EXPECT_NEAR(completionFrames[1] - completionFrames[0], 320, 1);
    EXPECT_TRUE(seq.isActive());
    EXPECT_TRUE(pulse.isActive());

    // About 0.7 s into the third run, the pulse is half-way back in its fourth loop, near 1.15.
    runFrames(tweens, 0.1f, kDt);  // mid-swell
    EXPECT_GT(t.value, 1.05f);
    seq.rewind();
    EXPECT_FLOAT_EQ(t.value, 1.f);
    EXPECT_FALSE(seq.isPlaying());
    runFrames(tweens, 1.f, kDt);
    EXPECT_FLOAT_EQ(t.value, 1.f) << "a rewound sequence stays paused";
}

TEST(Sequence, CompleteSkipsInnerCallbacksUnlessAsked) {
    for (const bool withCallbacks : {false, true}) {
        TweenManager tweens;
        Target t;
        int inner = 0, nestedComplete = 0, own = 0;
        auto seq = tweens.sequence()
                       .append(tweens.tween(rvtest::valueOf(t), 5.f, 1.f).onComplete([&] { ++nestedComplete; }))
                       .appendCallback([&] { ++inner; })
                       .onComplete([&] { ++own; });
        runFrames(tweens, 0.5f, kDt);
        // Completing at 0.5 s jumps over the inner callback and the nested tween's completion,
        // which run only when asked for. The sequence's own onComplete runs either way.
        seq.complete(withCallbacks);
        EXPECT_FLOAT_EQ(t.value, 5.f);
        EXPECT_EQ(own, 1);
        EXPECT_EQ(inner, withCallbacks ? 1 : 0);
        EXPECT_EQ(nestedComplete, withCallbacks ? 1 : 0);
        EXPECT_TRUE(seq.isNone());
    }
}

TEST(Sequence, CallbackAtTimeZeroFiresOnEveryStartFromTheBeginning) {
    TweenManager tweens;
    Target t;
    int shows = 0;
    auto seq = tweens.sequence()
                   .appendCallback([&] { ++shows; })
                   .append(tweens.tween(rvtest::valueOf(t), 1.f, 0.5f))
                   .setAutoKill(false);
    // Pausing before the first frame holds back even the callback at time 0.
    seq.pause();
    runFrames(tweens, 1.f, kDt);
    EXPECT_EQ(shows, 0) << "built paused, nothing fires";
    seq.restart();
    runFrames(tweens, 0.2f, kDt);
    EXPECT_EQ(shows, 1);
    // Going back over time 0 does not fire the callback by itself; the count rises only once the
    // restarted sequence plays.
    seq.rewind();
    seq.restart();
    runFrames(tweens, 0.2f, kDt);
    EXPECT_EQ(shows, 2);
}

TEST(Sequence, LoopsRestartNestedTweens) {
    TweenManager tweens;
    Target t;
    int steps = 0;
    tweens.sequence()
        .append(tweens.tween(rvtest::valueOf(t), 10.f, 1.f).setEase(Ease::Linear))
        .setLoops(3)
        .onStepComplete([&] { ++steps; });
    // 1.5 s is half-way through the second loop: the nested tween has started again from 0, and
    // one loop has ended.
    runFrames(tweens, 1.5f, 0.05f);
    EXPECT_NEAR(t.value, 5.f, 1e-3f);
    EXPECT_EQ(steps, 1);
}

TEST(Sequence, YoyoSequenceRunsItsNestedTweensBackInReverse) {
    TweenManager tweens;
    Target a, b;
    // The inner sequence fills 1 s to 2 s of the outer one. The way back takes another 2 s, so the
    // state at time x after the turn mirrors the state at 4 - x.
    auto inner = tweens.sequence().append(tweens.tween(rvtest::valueOf(b), 4.f, 1.f).setEase(Ease::Linear));
    tweens.sequence()
        .append(tweens.tween(rvtest::valueOf(a), 2.f, 1.f).setEase(Ease::Linear))
        .append(inner)
        .setLoops(2, LoopType::Yoyo);
    runFrames(tweens, 1.5f, 0.05f);
    EXPECT_NEAR(a.value, 2.f, 1e-3f);
    EXPECT_NEAR(b.value, 2.f, 1e-3f);
    // Mirrors 1.5 s: the inner sequence is at half of 4, and the first tween has not begun its way
    // back.
    runFrames(tweens, 1.f, 0.05f);  // 2.5 s: on the way back, half-way through the inner sequence
    EXPECT_NEAR(b.value, 2.f, 1e-3f);
    EXPECT_NEAR(a.value, 2.f, 1e-3f);
    runFrames(tweens, 1.f, 0.05f);  // 3.5 s: the inner one is back at its start, the first half-way
    EXPECT_NEAR(b.value, 0.f, 1e-3f);
    EXPECT_NEAR(a.value, 1.f, 1e-3f);
    runFrames(tweens, 0.6f, 0.05f);
    EXPECT_NEAR(a.value, 0.f, 1e-3f);
}

TEST(Sequence, NestedTweenIgnoresItsOwnControlsAndDiesWithItsSequence) {
    TweenManager tweens;
    Target t;
    auto inner = tweens.tween(rvtest::valueOf(t), 1.f, 1.f).setEase(Ease::Linear);
    auto seq = tweens.sequence().append(inner);
    // Both calls act on a tween that is already nested and are ignored, so its value still reaches
    // 0.5.
    inner.pause();
    inner.kill();
    runFrames(tweens, 0.5f, kDt);
    EXPECT_NEAR(t.value, 0.5f, 1e-3f);
    EXPECT_TRUE(inner.isNested());
    EXPECT_TRUE(inner.isPlaying()) << "a nested tween reports its sequence's state";
    seq.kill();
    EXPECT_TRUE(inner.isNone());
}

TEST(Sequence, RejectsChangesAfterItStartedAndBadChildren) {
    TweenManager tweens;
    Target t;
    auto seq = tweens.sequence().append(tweens.tween(rvtest::valueOf(t), 1.f, 1.f));
    runFrames(tweens, 0.1f, kDt);
    // Capturing begins after the valid setup, so only the rejected calls below are counted.
    eng::LogCapture capture;
    auto late = tweens.tween(rvtest::valueOf(t), 2.f, 1.f);
    // Appending a tween, an interval and an empty handle gives one warning each. The refused tween
    // stays an independent one, and the duration does not grow.
    seq.append(late).appendInterval(5.f);
    seq.append(TweenHandle{});
    EXPECT_FLOAT_EQ(seq.duration(), 1.f);
    EXPECT_FALSE(late.isNested());
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 3u);
    // A fresh sequence that has not started, so the refusal can only come from nesting it in
    // itself.
    auto other = tweens.sequence();
    other.append(other);  // a sequence never nests in itself
    EXPECT_FALSE(other.isNested());
}

TEST(Sequence, TargetGoneInsideASequenceDropsTheWholeSequence) {
    TweenManager tweens;
    rvtest::Owned owned;
    Target other;
    int completed = 0;
    auto seq = tweens.sequence()
                   .append(tweens.tween(owned.value(), 1.f, 0.5f))
                   .join(tweens.tween(rvtest::valueOf(other), 1.f, 1.f))
                   .onComplete([&] { ++completed; });
    runFrames(tweens, 0.2f, kDt);
    // Releases the only strong reference, so the accessor now reports its target as gone. The
    // joined tween still has a live target and 0.8 s to run, yet the whole sequence ends without
    // completing.
    owned.target.reset();
    runFrames(tweens, 2.f, kDt);
    EXPECT_TRUE(seq.isNone());
    EXPECT_EQ(completed, 0);
}

}  // namespace
