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
    struct Finger {
        int id;
        float x = 0, y = 0;
    };

    std::vector<TouchControlData> frame(std::vector<Finger> fingers, float deltaTime = 0.1f) {
        time += deltaTime;
        std::vector<PlatformTouch> touches;
        for (const Finger& f : fingers) touches.push_back({f.id, {f.x, f.y}, {1, 1}, 0.016f});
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

TEST_F(TouchTracking, OneFingerStartsStaysAndLiftsOnce) {
    EXPECT_EQ(statuses(frame({{7, 10, 10}})), "7:S");
    EXPECT_EQ(statuses(frame({{7, 12, 10}})), "7:D");
    EXPECT_EQ(statuses(frame({{7, 20, 15}})), "7:D");
    EXPECT_EQ(statuses(frame({})), "7:U");
    EXPECT_EQ(statuses(frame({})), "");
}

TEST_F(TouchTracking, StartCarriesThePlatformDeltasDownTheTotalsSinceTheStart) {
    const auto start = frame({{1, 100, 50}});
    EXPECT_EQ(start[0]._position, eng::Vec3(100, 50, 0));
    EXPECT_EQ(start[0]._deltaPosition, eng::Vec3(1, 1, 0));
    EXPECT_FLOAT_EQ(start[0]._deltaTime, 0.016f);
    EXPECT_FLOAT_EQ(start[0]._startTime, 0.1f);

    frame({{1, 110, 50}});
    const auto down = frame({{1, 130, 40}});
    EXPECT_EQ(down[0]._deltaPosition, eng::Vec3(30, -10, 0)) << "movement since the start, not since the last frame";
    EXPECT_NEAR(down[0]._deltaTime, 0.2f, 1e-6f);
    EXPECT_EQ(down[0]._startPosition, eng::Vec3(100, 50, 0));
}

TEST_F(TouchTracking, ASixthFingerIsIgnoredUntilItLiftsAndTouchesAgain) {
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {5}, {6}})), "1:S 2:S 3:S 4:S 5:S");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {6}})), "1:D 2:D 3:D 4:D 5:U");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {6}})), "1:D 2:D 3:D 4:D") << "finger 6 stays excluded";
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}})), "1:D 2:D 3:D 4:D");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {6}})), "1:D 2:D 3:D 4:D 6:S");
}

TEST_F(TouchTracking, ALiftedTouchStillCountsInTheFrameItIsReportedUp) {
    frame({{1}, {2}, {3}, {4}, {5}});
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {9}})), "1:D 2:D 3:D 4:D 5:U");
    EXPECT_EQ(statuses(frame({{1}, {2}, {3}, {4}, {9}})), "1:D 2:D 3:D 4:D")
        << "finger 9 was on the screen when it could not be taken: excluded";
}

TEST_F(TouchTracking, ASecondCallInOneFrameReportsDown) {
    EXPECT_EQ(statuses(frame({{3}})), "3:S");
    EXPECT_EQ(statuses(frame({{3}}, 0)), "3:D");
}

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

TEST(TouchControllerInWorld, ReadsTheLoadedWorldsTouchesAndGameTime) {
    eng::World world;
    LoadedWorld::Scope scene(world);
    auto source = std::make_unique<eng::ScriptedInput>();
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

    LoadedWorld::Set(nullptr);
    tracker.UpdateTouchControl(touches);
    ASSERT_EQ(touches.size(), 1u) << "without a world no finger is on the screen";
    EXPECT_EQ(touches[0]._status, TouchStatus::Up);
}

}  // namespace
}  // namespace rv
