// Random source and touch input.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndFloatDrawsIncludeBothEnds) {
    eng::Random random(7);
    std::set<int> seen;
    // Ten thousand draws over three values make a missed value practically impossible, and the
    // fixed seed keeps the outcome repeatable.
    for (int i = 0; i < 10000; ++i) seen.insert(random.range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range returns its bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(random.range(4, 4), 4);
    for (int i = 0; i < 1000; ++i) {
        const int r = random.range(5, 2);  // reversed: (2, 5]
        EXPECT_TRUE(r > 2 && r <= 5) << r;
        const float f = random.range(10.0f, 5.0f);
        EXPECT_TRUE(f >= 5.0f && f <= 10.0f) << f;
    }
    EXPECT_FLOAT_EQ(random.range(1.5f, 1.5f), 1.5f);
}

TEST(Random, SameSeedSameSequence) {
    eng::Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 32; ++i) {
        const auto va = a.nextU32();
        EXPECT_EQ(va, b.nextU32());
        // The third generator is drawn on every pass, since |= does not short-circuit, so all
        // three stay in step. One difference in 32 draws is enough.
        differs |= va != c.nextU32();
    }
    EXPECT_TRUE(differs);
}

struct InputTest : ::testing::Test {
    // The clock advances before the sample is applied, so the first frame is at 0.1, not 0. Tests
    // that call input.apply directly pass their own times and leave now unchanged.
    void frame(double dt = 0.1) {
        now += dt;
        input.apply(script.sample(), now);
    }
    const eng::Touch& only() {
        EXPECT_EQ(input.touchCount(), 1);
        return input.touches().front();
    }
    eng::ScriptedInput script;
    eng::Input input;
    double now = 0;
};

TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEndedWithDeltas) {
    script.fingerDown(3, {10, 20});
    frame();
    EXPECT_EQ(only().phase, eng::TouchPhase::Began);
    EXPECT_EQ(only().fingerId, 3);
    EXPECT_EQ(only().position, (eng::Vec2{10, 20}));

    script.fingerMove(3, {15, 20});
    frame();
    EXPECT_EQ(only().phase, eng::TouchPhase::Moved);
    EXPECT_EQ(only().deltaPosition, (eng::Vec2{5, 0}));
    EXPECT_NEAR(only().deltaTime, 0.1, 1e-6);

    frame();
    frame();
    EXPECT_EQ(only().phase, eng::TouchPhase::Stationary);
    EXPECT_EQ(only().deltaPosition, (eng::Vec2{0, 0}));
    // The move was applied at 0.2 and this frame at 0.4, so deltaTime grows while the finger
    // rests.
    EXPECT_NEAR(only().deltaTime, 0.2, 1e-6);  // since the last change

    script.fingerUp(3);
    frame();
    // An ended touch stays listed for one frame, so its last phase can be read, and is gone on the
    // next.
    EXPECT_EQ(only().phase, eng::TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ATapBetweenTwoFramesStillBeginsAndEnds) {
    script.fingerDown(0, {1, 1});
    script.fingerUp(0);
    // Both events arrive in one sample, but a touch shows one phase per frame: Began now, with the
    // lift held back until the next frame.
    frame();
    EXPECT_EQ(only().phase, eng::TouchPhase::Began);
    frame();
    EXPECT_EQ(only().phase, eng::TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ASourceReportingALiftBeforeTheFirstContactStillGivesATap) {
    eng::InputSample quick;
    quick.fingers.push_back({4, {7, 7}, eng::FingerState::Lifted});
    input.apply(quick, 0.1);
    EXPECT_EQ(only().phase, eng::TouchPhase::Began);
    // The empty sample yields Ended, not Cancelled, because the lift was already reported along
    // with the first contact.
    input.apply({}, 0.2);
    EXPECT_EQ(only().phase, eng::TouchPhase::Ended);
    input.apply({}, 0.3);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, AFingerPressedAgainBeforeItsLiftWasSeenBeginsAfterTheLift) {
    script.fingerDown(0, {1, 1});
    frame();
    script.fingerUp(0);
    script.fingerDown(0, {9, 9});
    // The old touch must end before the finger can begin again, so the second press waits one
    // frame and keeps its own position.
    frame();
    EXPECT_EQ(only().phase, eng::TouchPhase::Ended);
    frame();
    EXPECT_EQ(only().phase, eng::TouchPhase::Began);
    EXPECT_EQ(only().position, (eng::Vec2{9, 9}));
}

TEST_F(InputTest, ASourceReportingALiftAndANewContactOfOneFingerInOneSampleEndsThenBegins) {
    using eng::FingerState;
    const eng::FingerSample down{5, {1, 1}, FingerState::Down}, lifted{5, {1, 1}, FingerState::Lifted},
        again{5, {9, 9}, FingerState::Down}, againLifted{5, {9, 9}, FingerState::Lifted};
    struct Case {
        const char* what;
        std::vector<eng::FingerSample> after;  // the sample after the one with the lift and the new contact
    };
    const Case cases[] = {
        {"the source goes on reporting the new contact", {again}},
        {"the source reports it only once", {}},
        {"the new contact lifts before the next sample", {againLifted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Input in;
        in.apply({{down}}, 0.1);
        in.apply({{lifted, again}}, 0.2);
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touches()[0].phase, eng::TouchPhase::Ended);
        // The new contact was held back while the old touch showed Ended, so it must begin here
        // whatever this sample holds, even nothing or a lift.
        in.apply({c.after}, 0.3);
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touches()[0].phase, eng::TouchPhase::Began) << "a new contact, not the old touch going on";
        EXPECT_EQ(in.touches()[0].position, (eng::Vec2{9, 9}));
    }
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndOddSequencesAreHarmless) {
    eng::LogCapture capture;
    script.fingerDown(1, {0, 0});
    script.fingerDown(2, {5, 5});
    script.fingerMove(9, {1, 1});  // unknown finger
    script.fingerUp(9);
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].fingerId, 1);
    EXPECT_EQ(input.touches()[1].fingerId, 2);
    // Finger 9 adds no touch; its stray events show up only as a warning in the log.
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "not down"));

    script.fingerCancel(1);
    frame();
    EXPECT_EQ(input.findTouch(1)->phase, eng::TouchPhase::Cancelled);
    EXPECT_EQ(input.findTouch(2)->phase, eng::TouchPhase::Stationary);

    // A source that drops a finger without a lift: the touch is cancelled.
    input.apply({}, now + 0.1);
    // The script still holds finger 2 down, which is why the empty sample is applied directly.
    EXPECT_EQ(input.findTouch(2)->phase, eng::TouchPhase::Cancelled);
    input.apply({}, now + 0.2);
    EXPECT_EQ(input.touchCount(), 0);
}

// Pressed and released are edges that last one frame, while down is the held state.
TEST_F(InputTest, BackKeyEdgesIncludingAPressShorterThanAFrame) {
    script.setBackKey(true);
    frame();
    EXPECT_TRUE(input.backKeyPressed());
    frame();
    EXPECT_FALSE(input.backKeyPressed());
    EXPECT_TRUE(input.backKeyDown());
    script.setBackKey(false);
    frame();
    EXPECT_TRUE(input.backKeyReleased());

    script.setBackKey(true);
    script.setBackKey(false);
    // Both changes fall in one frame, so the press is shown first and the release one frame later;
    // neither edge is lost.
    frame();
    EXPECT_TRUE(input.backKeyPressed());
    frame();
    EXPECT_TRUE(input.backKeyReleased());
    frame();
    EXPECT_FALSE(input.backKeyReleased());
}

}  // namespace
