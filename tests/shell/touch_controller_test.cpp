/*
 * Feeds fingers to TouchController and compares what it reports, mostly as short "id:status"
 * strings. The first group hands over touches and a clock value directly. The later ones let the
 * tracker read a loaded world whose ScriptedInput plays the fingers. The tracker remembers touches
 * from one call to the next, so the frames of a test build on each other and cannot be reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/shell/touch_controller.h"

namespace rv {
namespace {

// Runs frames of 0.1 s against a fresh tracker; each frame lists the fingers
// on the screen as (id, x, y).
class TouchTracking : public ::testing::Test {
protected:
    // The position defaults to zero so that a test about identity alone can write {1} for a
    // finger.
    struct Finger {
        int id;
        float x = 0, y = 0;
    };

    // The clock moves before the call, so the first default frame happens at 0.1 s, not 0. A
    // deltaTime of 0 repeats the previous moment.
    std::vector<TouchControlData> frame(std::vector<Finger> fingers, float deltaTime = 0.1f) {
        time += deltaTime;
        std::vector<PlatformTouch> touches;
        // The platform delta (1, 1) and 0.016 s are constants unrelated to the positions, which
        // lets a test tell a passed-through platform value from one the tracker computed.
        for (const Finger& f : fingers) touches.push_back({f.id, {f.x, f.y}, {1, 1}, 0.016f});
        // If the tracker appended instead of replacing, the leftover entry would show up as an
        // extra status in the string.
        std::vector<TouchControlData> result = {TouchControlData{}};  // stale content is dropped
        tracker.UpdateTouchControl(result, touches, time);
        return result;
    }

    // "id:S" / "id:D" / "id:U" per reported touch.
    static std::string statuses(const std::vector<TouchControlData>& touches) {
        std::string out;
        for (const TouchControlData& t : touches) {
            const char* s = t._status == TouchStatus::Start ? "S" : t._status == TouchStatus::Down ? "D" : "U";
            out += (out.empty() ? "" : " ") + std::to_string(t._id) + ":" + s;
        }
        return out;
    }

    TouchController tracker;
    float time = 0;
};

// A finger missing from the list is reported once as Up with its old id; the following empty frame
// reports nothing.
TEST_F(TouchTracking, OneFingerStartsStaysAndLiftsOnce) {
    EXPECT_EQ(statuses(frame({{7, 10, 10}})), "7:S");
    EXPECT_EQ(statuses(frame({{7, 12, 10}})), "7:D");
    EXPECT_EQ(statuses(frame({{7, 20, 15}})), "7:D");
    EXPECT_EQ(statuses(frame({})), "7:U");
    EXPECT_EQ(statuses(frame({})), "");
}

// At Start the delta fields repeat the platform's values. Once Down they are measured from the
// start: 130 - 100 = 30, 40 - 50 = -10, and 0.3 s - 0.1 s = 0.2 s.
TEST_F(TouchTracking, StartCarriesThePlatformDeltasDownTheTotalsSinceTheStart) {
    const auto start = frame({{1, 100, 50}});
    EXPECT_EQ(start[0]._position, eng::Vec3(100, 50, 0));
    EXPECT_EQ(start[0]._deltaPosition, eng::Vec3(1, 1, 0));
    EXPECT_FLOAT_EQ(start[0]._deltaTime, 0.016f);
    EXPECT_FLOAT_EQ(start[0]._startTime, 0.1f);

    // This middle frame makes the two readings differ: from here the next x step is 20, from the
    // start it is 30.
    frame({{1, 110, 50}});
    const auto down = frame({{1, 130, 40}});
    EXPECT_EQ(down[0]._deltaPosition, eng::Vec3(30, -10, 0)) << "movement since the start, not since the last frame";
    EXPECT_NEAR(down[0]._deltaTime, 0.2f, 1e-6f);
    EXPECT_EQ(down[0]._startPosition, eng::Vec3(100, 50, 0));
}

// Five touches fit at once. Finger 6 arrives while the list is full and is excluded by id, so the
// place freed by finger 5 does not let it in. One frame without finger 6 ends the exclusion, and
// its next contact gives a Start.
TEST_F(TouchTracking, ASixthFingerIsIgnoredUntilItLiftsAndTouchesAgain) {
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {5}, {6}})), "1:S 2:S 3:S 4:S 5:S");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {6}})), "1:D 2:D 3:D 4:D 5:U");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {6}})), "1:D 2:D 3:D 4:D") << "finger 6 stays excluded";
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}})), "1:D 2:D 3:D 4:D");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {6}})), "1:D 2:D 3:D 4:D 6:S");
}

// Finger 5 keeps its place during the frame that reports it Up, so finger 9, landing in that same
// frame, still finds five places taken.
TEST_F(TouchTracking, ALiftedTouchStillCountsInTheFrameItIsReportedUp) {
    frame({{1}, {2}, {3}, {4}, {5}});
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {9}})), "1:D 2:D 3:D 4:D 5:U");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {9}})), "1:D 2:D 3:D 4:D")
        << "finger 9 was on the screen when it could not be taken: excluded";
}

TEST_F(TouchTracking, ASecondCallInOneFrameReportsDown) {
    EXPECT_EQ(statuses(frame({{3}})), "3:S");
    // The clock stands still here, so Start turns into Down per call, not per passage of time.
    EXPECT_EQ(statuses(frame({{3}}, 0)), "3:D");
}

// Without the reset this frame would report fingers 1 to 5 as Up and leave finger 6 excluded.
TEST_F(TouchTracking, ResetStartsAfresh) {
    frame({{1}, {2}, {3}, {4}, {5}, {6}});
    tracker.Reset();
    EXPECT_EQ(statuses(frame({{6}})), "6:S") << "nothing tracked and no finger excluded any more";
}

TEST(TouchControllerSingleton, OneTrackerForTheRun) {
    EXPECT_EQ(&TouchController::Instance(), &Singleton<TouchController>::Instance());
}

}  // namespace
}  // namespace rv

#include "engine/core/world.h"
#include "game/framework/loaded_world.h"

namespace rv {
namespace {

// Uses the overload that takes only the result list; touches and time then come from the world
// that LoadedWorld holds.
TEST(TouchControllerInWorld, ReadsTheLoadedWorldsTouchesAndGameTime) {
    eng::World world;
    LoadedWorld::Scope scene(world);
    auto source = std::make_unique<eng::ScriptedInput>();
    // The reference is taken before the move empties the unique_ptr. The object itself stays where
    // it is, now owned by the world's input.
    eng::ScriptedInput& input = *source;
    world.input().setSource(std::move(source));
    TouchController tracker;
    std::vector<TouchControlData> touches;

    input.fingerDown(4, {300, 200});
    world.runFrame(0.1f);
    tracker.UpdateTouchControl(touches);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0]._status, TouchStatus::Start);
    EXPECT_EQ(touches[0]._startPosition, eng::Vec3(300, 200, 0));
    EXPECT_FLOAT_EQ(touches[0]._startTime, world.time().time());

    input.fingerMove(4, {320, 200});
    world.runFrame(0.1f);
    tracker.UpdateTouchControl(touches);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0]._status, TouchStatus::Down);
    EXPECT_EQ(touches[0]._deltaPosition, eng::Vec3(20, 0, 0));

    // Clearing the loaded world looks to the tracker like every finger leaving, so the tracked
    // touch ends with an ordinary Up instead of staying Down.
    LoadedWorld::Set(nullptr);
    tracker.UpdateTouchControl(touches);
    ASSERT_EQ(touches.size(), 1u) << "without a world no finger is on the screen";
    EXPECT_EQ(touches[0]._status, TouchStatus::Up);
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

// The tracker over a world's own input: a touch the engine reports as ended
// has left the screen, and a finger id that lands again right after is a new
// contact that must start a new tracked touch.
class TouchTrackingInWorld : public ::testing::Test {
protected:
    TouchTrackingInWorld() : scene(world) {
        auto source = std::make_unique<eng::ScriptedInput>();
        // Kept as a raw pointer because ownership passes to the world on the next line; it is
        // valid while the world's input holds this source.
        input = source.get();
        world.input().setSource(std::move(source));
    }

    std::string frame() {
        world.runFrame(0.1f);
        return update();
    }
    // Asks the tracker again without running the world, which stands for a second caller within
    // one frame.
    std::string update() {
        tracker.UpdateTouchControl(touches);
        std::string out;
        for (const TouchControlData& t : touches) {
            const char* s = t._status == TouchStatus::Start ? "S" : t._status == TouchStatus::Down ? "D" : "U";
            out += (out.empty() ? "" : " ") + std::to_string(t._id) + ":" + s;
        }
        return out;
    }
    // Needs a non-empty list, so call it only after a frame that reported something. A new touch
    // is appended, which makes the last entry the newest one.
    eng::Vec3 startOfLast() const { return touches.back()._startPosition; }

    // The world is declared before the scope because the scope is constructed from it, and members
    // are destroyed in reverse order.
    eng::World world;
    LoadedWorld::Scope scene;
    eng::ScriptedInput* input = nullptr;
    TouchController tracker;
    std::vector<TouchControlData> touches;
};

// The id alone cannot tell the two contacts apart, since it is 0 both times. The new start
// position (400, 300) proves that the second Start did not continue the old touch.
TEST_F(TouchTrackingInWorld, TheSameFingerLandingTheFrameAfterItLiftedIsANewTouch) {
    input->fingerDown(0, {100, 100});
    EXPECT_EQ(frame(), "0:S");
    input->fingerUp(0);
    EXPECT_EQ(frame(), "0:U") << "in the frame the engine reports the lift";
    input->fingerDown(0, {400, 300});
    EXPECT_EQ(frame(), "0:S");
    EXPECT_EQ(startOfLast(), eng::Vec3(400, 300, 0));
    EXPECT_EQ(update(), "0:D") << "a second call in the same frame continues the new touch";
    EXPECT_EQ(frame(), "0:D");
    input->fingerCancel(0);
    EXPECT_EQ(frame(), "0:U") << "a cancelled touch leaves the screen too";
    EXPECT_EQ(frame(), "");
}

// Both events fall before one frame, yet one id yields one status per update: the lift is reported
// first and the landing a frame later, with the landing's own position.
TEST_F(TouchTrackingInWorld, LiftAndLandOfOneFingerBeforeAFrameEndOneTouchAndStartAnother) {
    input->fingerDown(0, {100, 100});
    EXPECT_EQ(frame(), "0:S");
    input->fingerUp(0);
    input->fingerDown(0, {400, 300});
    EXPECT_EQ(frame(), "0:U");
    EXPECT_EQ(frame(), "0:S");
    EXPECT_EQ(startOfLast(), eng::Vec3(400, 300, 0));
    EXPECT_EQ(frame(), "0:D");
}

// Whether finger 0 lands again before the frame or after it, the reports must be the same. The new
// touch comes after finger 1 in the list because the old entry was removed and the new one
// appended.
TEST_F(TouchTrackingInWorld, AnotherFingerLandingOnTheIdOfALiftedOneIsANewTouch) {
    for (bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "lift and land before one frame" : "land in the frame after the lift");
        // Each pass also ends with both fingers up and an empty frame, so neither tracker nor
        // input carries anything into the next pass.
        tracker.Reset();
        input->fingerDown(0, {100, 100});
        input->fingerDown(1, {800, 100});
        EXPECT_EQ(frame(), "0:S 1:S");
        input->fingerUp(0);
        if (sameFrame) input->fingerDown(0, {500, 500});
        EXPECT_EQ(frame(), "0:U 1:D");
        if (!sameFrame) input->fingerDown(0, {500, 500});
        EXPECT_EQ(frame(), "1:D 0:S");
        EXPECT_EQ(startOfLast(), eng::Vec3(500, 500, 0));
        EXPECT_EQ(frame(), "1:D 0:D");
        input->fingerUp(0);
        input->fingerUp(1);
        EXPECT_EQ(frame(), "1:U 0:U");
        EXPECT_EQ(frame(), "");
    }
}

}  // namespace
}  // namespace rv
