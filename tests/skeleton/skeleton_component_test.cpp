// Skeleton components in a world: the frame phase they advance in, activity,
// copies, and data from files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/skeleton/skeleton_system.h"
#include "skeleton_fixture.h"

namespace {

// Kept at file scope because UpdateRecorder and the captureless completion listener append to it
// without access to the fixture. It outlives a single test, so SetUp() empties it.
std::vector<std::string> events;

struct UpdateRecorder : eng::Component {
protected:
    void update() override { events.push_back("update"); }
    void lateUpdate() override { events.push_back("late"); }
};

class SkeletonComponentTest : public testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // The system must be in the world before a skeleton names a file: relative names such as
        // "characters/bexo.json" are given to it, and this is the content folder it starts from.
        world.addSystem<eng::SkeletonSystem>(std::string(RV_SOURCE_DIR) + "/content");
    }

    // Plays parsed data directly, with no file involved. The fields are filled in after
    // addComponent(), so the skeleton and its state can only be built from them later; calling
    // animationState() straight after this helper is enough to get one.
    eng::SkeletonComponent& addSkeleton(eng::SceneObject& object, const char* animation, bool loop) {
        auto& component = object.addComponent<eng::SkeletonComponent>();
        component.data = data;
        component.animation = animation;
        component.loop = loop;
        return component;
    }

    // Bone 1 is the fixture's arm, whose setup rotation is 90, so an animation's offset shows up
    // as 90 plus the key value. The component must have usable data, since skeleton() is
    // dereferenced unchecked.
    static float armRotation(eng::SkeletonComponent& component) { return component.skeleton()->bones()[1].pose.rotation; }

    std::shared_ptr<const eng::SkeletonData> data = skeleton_test::fixtureData();
    eng::World world;
};

TEST_F(SkeletonComponentTest, AdvancesAfterUpdatesAndFiresCompletionInThatPhase) {
    auto& object = world.createObject("Guide");
    object.addComponent<UpdateRecorder>();
    auto& skeleton = addSkeleton(object, "two", false);
    skeleton.animationState()->addCompleteListener([](const eng::TrackEntry&) { events.push_back("complete"); });

    // Three capped frames give 1 s and the next adds 0.25 s, hence 1.25 s. "two" turns the arm 40°
    // in 2 s, so 1.25 s is an offset of 25°.
    for (int frame = 0; frame < 3; ++frame) world.runFrame(0.5f);  // capped to 1/3 s by the world
    world.runFrame(0.25f);
    EXPECT_NEAR(skeleton.animationState()->current(0)->trackTime(), 1.25f, 1e-4f);
    EXPECT_NEAR(armRotation(skeleton), 90 + 25, 1e-3f);  // posed in the same phase

    events.clear();
    // Track time goes 1.5, 1.75, 2.0, so the third frame reaches the 2 s duration. "complete" must
    // then fall between that frame's "update" and "late".
    world.runFrame(0.25f);
    world.runFrame(0.25f);
    world.runFrame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "late", "update", "late", "update", "complete", "late"}));
}

TEST_F(SkeletonComponentTest, InactiveSkeletonsStandStillButAreReadyForListeners) {
    auto& object = world.createObject("Hidden");
    // Deactivated before the component is added, so the skeleton has had no active moment in which
    // to prepare itself.
    object.setActive(false);
    auto& skeleton = addSkeleton(object, "two", true);
    // Prepared while hidden: the state exists before the object ever runs.
    ASSERT_NE(skeleton.animationState(), nullptr);
    world.runFrame(0.25f);
    EXPECT_FLOAT_EQ(skeleton.animationState()->current(0)->trackTime(), 0);

    object.setActive(true);
    world.runFrame(0.25f);
    EXPECT_FLOAT_EQ(skeleton.animationState()->current(0)->trackTime(), 0.25f);
    // The frame run while inactive must add nothing: two active frames of 0.25 s give 0.5 s, where
    // a clock that kept running would show 0.75 s.
    object.setActive(false);
    world.runFrame(0.25f);
    object.setActive(true);
    world.runFrame(0.25f);
    EXPECT_FLOAT_EQ(skeleton.animationState()->current(0)->trackTime(), 0.5f);
}

TEST_F(SkeletonComponentTest, CopySharesTheDataButPlaysOnItsOwn) {
    auto& original = world.createObject("Original");
    auto& skeleton = addSkeleton(original, "two", true);
    skeleton.skin = "gold";
    // Moves the original to 0.25 s first, so that a copy starting at 0 proves its track time was
    // not carried over.
    world.runFrame(0.25f);

    auto* copy = world.instantiate(original).component<eng::SkeletonComponent>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->animationState(), nullptr);
    // Addresses are compared, not contents: the skeleton data is one shared object, while the
    // animation state below must be a different one.
    EXPECT_EQ(&copy->skeleton()->data(), data.get());
    EXPECT_NE(copy->animationState(), skeleton.animationState());
    EXPECT_FLOAT_EQ(copy->animationState()->current(0)->trackTime(), 0);
    EXPECT_EQ(copy->skeleton()->skin()->name(), "gold");
}

TEST_F(SkeletonComponentTest, FilesLoadOnceThroughTheSystem) {
    auto& a = world.createObject("A").addComponent<eng::SkeletonComponent>();
    auto& b = world.createObject("B").addComponent<eng::SkeletonComponent>();
    a.file = b.file = "characters/bexo.json";
    a.animation = "Bexo_Idle_Stand";
    ASSERT_NE(a.skeleton(), nullptr);
    ASSERT_NE(b.skeleton(), nullptr);
    // Equal addresses show that both components got the same loaded data, not two parses of one
    // file.
    EXPECT_EQ(&a.skeleton()->data(), &b.skeleton()->data());
    EXPECT_EQ(a.animationState()->current(0)->animationName(), "Bexo_Idle_Stand");
    // b names no animation, so its state exists but track 0 is empty and the entry handle tests
    // false.
    EXPECT_FALSE(b.animationState()->current(0));
}

TEST_F(SkeletonComponentTest, FilesReadAheadAreWhatTheComponentsUse) {
    eng::LogCapture capture;
    auto& good = world.createObject("Good").addComponent<eng::SkeletonComponent>();
    auto& broken = world.createObject("Broken").addComponent<eng::SkeletonComponent>();
    good.file = "characters/bexo.json";
    broken.file = "characters/missing.json";
    auto* skeletons = world.system<eng::SkeletonSystem>();
    // The file names must be set before this call, which finds them through the world's
    // components. Finishing the prefetches before counting makes sure the failed read has already
    // been logged.
    skeletons->prefetchNamedIn(world);
    skeletons->finishPrefetches();
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u);  // the missing file, read ahead
    ASSERT_NE(good.skeleton(), nullptr);
    EXPECT_EQ(&good.skeleton()->data(), skeletons->load("characters/bexo.json").get());
    EXPECT_EQ(broken.skeleton(), nullptr);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u);  // and not read again
}

TEST_F(SkeletonComponentTest, UnreadableFileLeavesAnInertSkeleton) {
    eng::LogCapture capture;
    auto& object = world.createObject("Broken");
    auto& skeleton = object.addComponent<eng::SkeletonComponent>();
    skeleton.file = "characters/missing.json";
    // Three things ask for the missing file here: both accessors and a frame. The single error at
    // the end shows that the failure is remembered.
    EXPECT_EQ(skeleton.animationState(), nullptr);
    EXPECT_EQ(skeleton.skeleton(), nullptr);
    world.runFrame(0.1f);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u);  // reported once, not every frame
}

TEST_F(SkeletonComponentTest, ListenerMayReplaceTheDataDuringTheUpdate) {
    auto& object = world.createObject("Swap");
    auto& skeleton = addSkeleton(object, "two", false);
    auto other = eng::parseSkeleton(R"({"name": "other", "bones": [{"name": "root"}]})", "other");
    // The listener runs while the state that calls it is being advanced, and setData() replaces
    // what that state was built from. The update has to survive this.
    skeleton.animationState()->addCompleteListener([&](const eng::TrackEntry&) { skeleton.setData(other); });
    eng::LogCapture capture;  // the new data has no "two" to start
    // Eight frames of 0.25 s add up to exactly the 2 s of "two", so the swap happens in the last
    // frame and nothing runs after it.
    for (int frame = 0; frame < 8; ++frame) world.runFrame(0.25f);
    ASSERT_NE(skeleton.skeleton(), nullptr);
    EXPECT_EQ(skeleton.skeleton()->data().name, "other");
}

}  // namespace
