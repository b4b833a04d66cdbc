/*
 * Drives the time-based helpers by hand with fixed steps: a timer, a float that moves linearly to
 * a target, and sequences that run one step per tick. The tests pass in the elapsed time
 * themselves, so the expected values can be worked out on paper. Progress of a sequence is kept
 * per owner and name, outside the task list, which is why each tick passes the same owner, name
 * and list again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "game/framework/linear_animated_float.h"
#include "game/framework/sequence.h"
#include "game/framework/timer.h"

namespace rv {
namespace {

TEST(Timer, OutOfTimeOnlyPastTheLength) {
    Timer t;
    t.SetTime(2);
    t.Update(2);
    EXPECT_FALSE(t.OutOfTime()) << "equal is not yet out of time";
    t.Update(0.01f);
    EXPECT_TRUE(t.OutOfTime());

    // Reset clears the elapsed time but keeps the length of 2: 0.5 gives 0.5 / 2 = 0.25, and 2.5
    // more gives 3 / 2 = 1.5, which is capped.
    t.Reset();
    EXPECT_FALSE(t.OutOfTime());
    t.Update(0.5f);
    EXPECT_FLOAT_EQ(t.GetNormalizedTime(), 0.25f);
    t.Update(2.5f);
    EXPECT_FLOAT_EQ(t.GetNormalizedTime(), 1.0f) << "capped at 1";

    Timer longWait;
    longWait.SetTime(1000);
    longWait.ForceOutOfTime();
    EXPECT_TRUE(longWait.OutOfTime());
    longWait.SetTime(1e30f);
    EXPECT_TRUE(longWait.OutOfTime()) << "setting the length keeps the elapsed time";

    Timer noWait;  // length 0, nothing elapsed: not out of time, but progress is complete
    EXPECT_FALSE(noWait.OutOfTime());
    EXPECT_FLOAT_EQ(noWait.GetNormalizedTime(), 1.0f);
}

TEST(LinearAnimatedFloat, RunsLinearlyAndARetargetKeepsTheStart) {
    LinearAnimatedFloat f;
    f.Reset(0);
    f.SetDuration(1);
    f.SetValue(10);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.Update(0.25f));
        seen.push_back(f.GetCurrent());
    }
    // Quarter steps are exact in binary, so these floats can be compared with ==. The step that
    // reaches 10 still returns true; the one after it reports the end.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    EXPECT_FALSE(f.Update(0.25f)) << "the animation is over";

    f.Reset(0);
    f.SetValue(10);
    f.Update(0.25f);
    f.Update(0.25f);
    // Half the duration has passed and the value is 5. The start of 0 and the elapsed time are
    // kept, so the next step gives 20 * 0.75 = 15; a restart from 5 would give 8.75.
    f.SetValue(20);  // during the animation: only the target moves
    f.Update(0.25f);
    EXPECT_FLOAT_EQ(f.GetCurrent(), 15);
}

TEST(LinearAnimatedFloat, SettingTheShownValueStartsNothing) {
    LinearAnimatedFloat f;
    f.Reset(3);
    f.SetDuration(1);
    f.SetValue(3);
    EXPECT_FALSE(f.Update(0.25f));
    EXPECT_FLOAT_EQ(f.GetCurrent(), 3);

    LinearAnimatedFloat instant;  // zero duration: SetValue starts no animation
    instant.SetValue(4);
    EXPECT_FALSE(instant.Update(0.1f));
    EXPECT_FLOAT_EQ(instant.GetCurrent(), 0);
}

struct Owner : SequenceSupport {};

TEST(Sequence, StepsRunOnePerTickWithJumpsAndFinish) {
    Owner owner;
    std::vector<int> ran;
    const std::vector<SequenceTask> tasks = {
        [&](SequenceObj& s) { ran.push_back(0); return s.JumpTo(2); },
        [&](SequenceObj&) { ran.push_back(1); return true; },
        [&](SequenceObj&) { ran.push_back(2); return ran.size() >= 3; },  // waits one tick
        [&](SequenceObj& s) { ran.push_back(3); return s.Finish(); },
    };
    // A step that returns true hands over on the next tick, and false repeats it. Step 2 waits
    // once because ran then holds two entries; in the second round it holds six, so the step
    // passes at once and the sequence is still running when it is reset.
    for (int i = 0; i < 6; ++i) ExtensionSequenceContainer::TickSequence(owner, "intro", tasks);
    EXPECT_EQ(ran, (std::vector<int>{0, 2, 2, 3, 0, 2})) << "a finished sequence starts again from step 0";
    ExtensionSequenceContainer::ResetAllSequences(owner);
    EXPECT_FALSE(ExtensionSequenceContainer::IsRunning(owner, "intro"));
}

TEST(Sequence, SequencesAreKeptPerOwnerAndName) {
    Owner a, b;
    std::vector<char> ran;
    auto steps = [&](char tag) {
        return std::vector<SequenceTask>{
            [&ran, tag](SequenceObj&) { ran.push_back(tag); return true; },
            [&ran, tag](SequenceObj& s) { ran.push_back(static_cast<char>(tag + 1)); return s.Finish(); },
        };
    };
    const auto first = steps('a'), second = steps('x'), other = steps('m');
    ExtensionSequenceContainer::TickSequence(a, "one", first);
    ExtensionSequenceContainer::TickSequence(a, "two", second);
    ExtensionSequenceContainer::TickSequence(b, "one", other);
    // Drops both of a's sequences and leaves b alone: a's "one" begins again with 'a' instead of
    // going on to 'b', while b's goes on from 'm' to 'n' and finishes.
    ExtensionSequenceContainer::ResetAllSequences(a);
    ExtensionSequenceContainer::TickSequence(a, "one", first);
    ExtensionSequenceContainer::TickSequence(b, "one", other);
    EXPECT_EQ(ran, (std::vector<char>{'a', 'x', 'm', 'a', 'n'}));
    EXPECT_FALSE(ExtensionSequenceContainer::IsRunning(b, "one"));
    ExtensionSequenceContainer::ResetAllSequences(a);
}

TEST(Sequence, ANewOwnerAtADeadOwnersAddressStartsFromTheFirstStep) {
    std::vector<int> ran;
    const std::vector<SequenceTask> tasks = {
        [&](SequenceObj&) { ran.push_back(0); return true; },
        [&](SequenceObj& s) { ran.push_back(1); return s.Finish(); },
    };
    std::optional<Owner> slot;  // the same storage, so the same address, for both owners
    slot.emplace();
    ExtensionSequenceContainer::TickSequence(*slot, "intro", tasks);
    slot.reset();
    slot.emplace();
    EXPECT_FALSE(ExtensionSequenceContainer::IsRunning(*slot, "intro")) << "the dead owner's sequence went with it";
    ExtensionSequenceContainer::TickSequence(*slot, "intro", tasks);
    EXPECT_EQ(ran, (std::vector<int>{0, 0}));
    // The original is waiting at its second step here, so this shows that progress does not travel
    // with a copy.
    const Owner copy = *slot;
    EXPECT_FALSE(ExtensionSequenceContainer::IsRunning(copy, "intro")) << "a copy is an owner of its own";
}

TEST(Sequence, RunningOffTheListEndsTheSequenceWithALogLine) {
    Owner owner;
    eng::LogCapture capture;
    int runs = 0;
    const std::vector<SequenceTask> forgetsToFinish = {[&](SequenceObj&) { ++runs; return true; }};
    // The first tick runs the step and moves past the end. The second finds no step there, logs an
    // error with the sequence's name and ends it, so runs stays 1.
    ExtensionSequenceContainer::TickSequence(owner, "loose", forgetsToFinish);
    ExtensionSequenceContainer::TickSequence(owner, "loose", forgetsToFinish);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "loose"));
    EXPECT_FALSE(ExtensionSequenceContainer::IsRunning(owner, "loose"));
}

}  // namespace
}  // namespace rv
