/*
 * Plays tweens on objects in a real world and checks where the objects stand after a known number
 * of frames. The fixture owns a world with a tween system and one box; a test starts tweens on the
 * box or adds components that do, steps the world, then compares positions, angles, scales or
 * colours with values worked out by hand. Time passes only through runFrame, so expected values
 * follow from frame count times frame length. Later tests load animations from scene text, run a
 * world that has no tween system, and check what becomes of tweens when their target or owner is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/tween/path_animation.h"
#include "engine/tween/ref_access.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_system.h"
#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::SceneObject;
using eng::TweenHandle;
using eng::Vec3;
using rvtest::expectNear;

class WorldTweens : public testing::Test {
protected:
    // At the default 0.02 s a frame is as long as a physics step, so 50 frames make one second for
    // either update phase.
    void frames(int count, float dt = 0.02f) {
        for (int i = 0; i < count; ++i) world.runFrame(dt);
    }
    Vec3 localPosition(SceneObject& o) { return o.transform().localPosition(); }
    float zAngle(SceneObject& o) { return o.transform().localEulerAngles().z; }

    // The world must stay declared first: members are built in this order, and the two references
    // below point to things the world creates.
    eng::World world;
    eng::TweenManager& tweens = world.addSystem<eng::TweenSystem>().tweens();
    SceneObject& box = world.createObject("Box");
};

// Starts a tween from inside a component's update, as game code does.
struct StartsTweenInUpdate : eng::Component {
    // Stays null until the test points it at its own vector, so update must cope with null. Once
    // it holds a handle no second tween is started.
    std::vector<TweenHandle>* out = nullptr;
    void update() override {
        if (!out || !out->empty()) return;
        // The result is dereferenced unchecked, so this component needs a world that has a tween
        // system; the fixture adds one.
        auto& tweens = *eng::TweenSystem::of(world());
        out->push_back(eng::tweenLocalAxis(tweens, object().ref(), eng::Axis::X, 1.f, 1.f).setEase(Ease::Linear));
    }
};

TEST_F(WorldTweens, FrameTweensMoveFromTheNextFramePhysicsTweensPerStep) {
    std::vector<TweenHandle> made;
    box.addComponent<StartsTweenInUpdate>().out = &made;
    SceneObject& car = world.createObject("Car");
    eng::tweenLocalAxis(tweens, car.ref(), eng::Axis::X, 1.f, 1.f)
        .setEase(Ease::Linear)
        .setUpdatePhase(eng::UpdatePhase::FixedStep);

    // Physics steps are 0.02 s: 0.05 gives two steps and leaves 0.01 over. The car moves 1 unit a
    // second, so it stands at 0.04.
    world.runFrame(0.05f);  // two physics steps, 0.01 carried
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(localPosition(box).x, 0) << "the frame a tween is created in adds nothing";
    EXPECT_NEAR(localPosition(car).x, 0.04f, 1e-5f);

    // The 0.01 carried over plus 0.05 makes 0.06, hence three steps and 0.10 in total for the car.
    // The box has had only this one frame, so it is at 0.05.
    world.runFrame(0.05f);  // three physics steps
    EXPECT_NEAR(localPosition(box).x, 0.05f, 1e-5f);
    EXPECT_NEAR(localPosition(car).x, 0.10f, 1e-5f);
}

TEST_F(WorldTweens, OneAxisMoveLeavesTheOtherAxesToOtherTweens) {
    box.transform().setLocalPosition({-15, 3, 1});
    // Relative, so 7.5 is added to the start: -15 goes to -7.5 in 0.5 s, and the second loop
    // brings it back to -15 at 1 s.
    eng::tweenLocalAxis(tweens, box.ref(), eng::Axis::X, 7.5f, 0.5f)
        .setRelative()
        .setEase(Ease::Linear)
        .setLoops(2, LoopType::Yoyo);
    eng::tweenLocalAxis(tweens, box.ref(), eng::Axis::Y, 13.f, 1.f).setEase(Ease::Linear);
    frames(25);
    // After 0.5 s x is at its turning point and y is half-way from 3 to 13. Neither tween may
    // write back a whole position, or it would undo the other's axis or disturb z.
    expectNear(localPosition(box), {-7.5f, 8, 1});
    frames(25);
    expectNear(localPosition(box), {-15, 13, 1});
}

TEST_F(WorldTweens, RotationBackToZeroTakesTheShortWay) {
    // A back button turned 90 degrees about the axis away from the viewer.
    box.transform().setLocalRotation(eng::Quat::fromAxisAngle({0, 0, -1}, 90));
    // A quarter turn about negative z reads as 270, not -90. That makes the direction of the way
    // back visible in the angle.
    ASSERT_NEAR(zAngle(box), 270, 1e-3f);
    eng::tweenLocalRotation(tweens, box.ref(), {0, 0, 0}, 0.3f).setEase(Ease::Linear);
    frames(8);  // 0.16 s: a bit past half-way, going up through 315
    // The short way climbs from 270 towards 360: 0.16 of 0.3 s gives 270 + 48 = 318. The long way
    // down would read well below 270.
    EXPECT_NEAR(zAngle(box), 270 + 90 * 0.16f / 0.3f, 1e-2f);
    frames(8);
    // Compares rotations, not angles, because a full turn may read as either 0 or 360.
    EXPECT_NEAR(angleBetween(box.transform().localRotation(), eng::Quat::identity()), 0, 1e-3f);
}

TEST_F(WorldTweens, RelativeSwingThereAndBackEndsWhereItStarted) {
    int completions = 0;
    auto swing = eng::tweenRotation(tweens, box.ref(), {0, 0, 120}, 0.2f)
                     .setRelative()
                     .setLoops(2, LoopType::Yoyo)
                     .setAutoKill(false)
                     .onComplete([&] { ++completions; });
    frames(10);
    EXPECT_NEAR(zAngle(box), 120, 1e-2f);
    frames(10);
    EXPECT_NEAR(zAngle(box), 0, 1e-2f);
    // Two loops of 0.2 s count as one completion, at the end of the second.
    EXPECT_EQ(completions, 1);
    swing.restart();
    // 0.1 s is half of the first leg, where a linear swing would be at 60. No ease is set here,
    // and the check relies on the default being ahead of linear at that point.
    frames(5);
    EXPECT_GT(zAngle(box), 60) << "a kept swing restarts from its beginning";
}

TEST_F(WorldTweens, DestroyedTargetEndsItsTweensQuietly) {
    int completed = 0;
    auto move = eng::tweenLocalPosition(tweens, box.ref(), {100, 0, 0}, 1.f).onComplete([&] { ++completed; });
    auto jump = eng::tweenLocalJump(tweens, box.ref(), {0, 0, 0}, 5, 1, 1.f);
    frames(10);
    // Opened just before the destroy, so only messages from the destruction and the frames after
    // it are counted.
    eng::LogCapture capture;
    world.destroy(box);
    // 1.2 s is longer than either tween had left, so a completion that was still going to run
    // would have shown up by now.
    frames(60);
    EXPECT_TRUE(move.isNone());
    EXPECT_TRUE(jump.isNone());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(capture.count(eng::LogLevel::Warning) + capture.count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(WorldTweens, HoppingButtonRestartsItselfUntilRewoundAndKilled) {
    box.transform().setLocalPosition({40, 10, 0});
    TweenHandle hop = eng::tweenLocalJump(tweens, box.ref(), {40, 10, 0}, 5, 1, 0.3f);
    // The callback captures the handle by reference, so it acts on whatever hop holds when it
    // runs, and hop must outlive the tween.
    hop.onComplete([&] { hop.restart(); });
    float highest = 0;
    for (int i = 0; i < 60; ++i) {  // four hops
        world.runFrame(0.02f);
        highest = std::max(highest, localPosition(box).y);
    }
    // The jump starts and ends at the same point, so only y changes, peaking at 10 + 5 = 15. A hop
    // takes 15 frames and its middle falls between the seventh and eighth, which is why the
    // highest sample may fall slightly short.
    EXPECT_NEAR(highest, 15, 0.05f);
    EXPECT_TRUE(hop.isActive());
    frames(7);
    EXPECT_GT(localPosition(box).y, 11);
    // Rewinding has to come first: it puts the box back at its start while the tween still exists.
    // Killing does not move the target, so on its own it would leave the box in mid-air.
    hop.rewind();
    hop.kill();
    expectNear(localPosition(box), {40, 10, 0});
    frames(5);
    expectNear(localPosition(box), {40, 10, 0});
}

TEST_F(WorldTweens, RotationShakeOfALockedLevelEndsExactlyWhereItBegan) {
    box.transform().setLocalEulerAngles({0, 0, 10});
    const eng::Quat before = box.transform().localRotation();
    TweenHandle shake = eng::shakeRotation(tweens, box.ref(), 0.5f, {0, 0, 50});
    // The handle is emptied from within the tween's own kill callback, so that path must tolerate
    // its handle being cleared.
    shake.onKill([&] { shake.reset(); });
    // Guards against a shake that does nothing, which would pass the final comparison just as
    // well.
    bool moved = false;
    // 0.6 s, enough to run past the 0.5 s shake and its kill.
    for (int i = 0; i < 30; ++i) {
        world.runFrame(0.02f);
        moved = moved || angleBetween(box.transform().localRotation(), before) > 5;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shake.isNone());
    EXPECT_NEAR(angleBetween(box.transform().localRotation(), before), 0, 1e-3f);
}

TEST_F(WorldTweens, TweenAnimationRestartsAndRewindsItsKeptTween) {
    auto& pulse = box.addComponent<eng::TweenAnimation>();
    pulse.kind = eng::TweenAnimationKind::Scale;
    pulse.endValue = {1.2f, 1.2f, 1};
    pulse.duration = 0.2f;
    pulse.loops = -1;
    pulse.loopType = LoopType::Yoyo;
    // Set before the first frame, so the ten frames below leave the scale at 1.
    pulse.autoPlay = false;
    frames(10);
    expectNear(box.transform().localScale(), {1, 1, 1});

    pulse.restart();
    // 0.2 s is exactly one leg, so the scale is at its far end while the tween is still playing.
    frames(10);
    expectNear(box.transform().localScale(), {1.2f, 1.2f, 1});
    EXPECT_TRUE(pulse.isPlaying());
    // Takes effect at once, with no frame in between, and also stops playback: five more frames
    // change nothing.
    pulse.rewind();
    expectNear(box.transform().localScale(), {1, 1, 1});
    frames(5);
    expectNear(box.transform().localScale(), {1, 1, 1});
    EXPECT_FALSE(pulse.isPlaying());

    // Destroys the component only; the box lives on. The frame after it lets the removal take
    // effect before the count is read.
    world.destroy(pulse);
    frames(1);
    EXPECT_EQ(tweens.activeCount(), 0u) << "the component's tween goes with it";
}

TEST_F(WorldTweens, PathAnimationDrivesInThePhysicsStepAndJumpsToATime) {
    auto& road = box.addComponent<eng::PathAnimation>();
    // Two legs of 100 units over 20 s, so the box covers 10 units a second.
    road.waypoints = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    road.duration = 20;
    road.ease = Ease::Linear;
    // Set up the way the car does: physics step, paused, placed at the start.
    road.setUpdatePhase(eng::UpdatePhase::FixedStep);
    road.pause();
    box.transform().setLocalPosition(road.waypoints.front());
    frames(10, 0.05f);
    expectNear(localPosition(box), {0, 0, 0});

    road.playForward();
    frames(10, 0.05f);  // 25 physics steps: 0.5 s
    expectNear(localPosition(box), {5, 0, 0});
    road.pause();

    // 15 s means 150 units: the whole first leg and 50 up the second. The jump places the box at
    // once, even while paused.
    road.goTo(15.f);
    EXPECT_NEAR(road.elapsedPercentage() * road.pathDuration(), 15.f, 1e-4f);
    expectNear(localPosition(box), {100, 50, 0});
    frames(10, 0.05f);
    expectNear(localPosition(box), {100, 50, 0});  // stays paused after the jump

    road.playBackwards();
    // Half a second backwards takes off 5 units, from 150 to 145 along the path.
    frames(10, 0.05f);
    expectNear(localPosition(box), {100, 45, 0});
}

TEST_F(WorldTweens, AuthoredTweenLoadsFromASceneFileWithMemberNames) {
    eng::SceneTypes types;
    // The type names in the scene text are looked up here, so both components are registered
    // before anything is loaded.
    types.add<eng::TweenAnimation>().add<eng::PathAnimation>();
    eng::AssetLibrary assets;
    const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR);
    const auto loaded = loader.loadText(world, R"({"format": 1, "root": {"name": "Decoration", "components": [
        {"type": "TweenAnimation", "fields": {"kind": "LocalRotate", "endValue": [0, 0, 15], "duration": 0.25,
         "ease": "InOutQuad", "loops": 2, "loopType": "Yoyo", "relative": true, "autoPlay": false}}]}})",
                                        "decoration.json");
    ASSERT_TRUE(loaded) << loaded.error;
    auto* wobble = loaded.root->component<eng::TweenAnimation>();
    ASSERT_NE(wobble, nullptr);
    EXPECT_EQ(wobble->kind, eng::TweenAnimationKind::LocalRotate);
    EXPECT_EQ(wobble->ease, Ease::InOutQuad);
    EXPECT_EQ(wobble->loopType, LoopType::Yoyo);
    frames(2);
    wobble->restart();
    frames(13);  // 0.26 s: out, about to come back
    // The way back has lasted 0.01 of 0.25 s, or 0.04 of the leg. InOutQuad has covered 2 * 0.04 *
    // 0.04 = 0.0032 by then, about 0.05 degrees, which the tolerance allows.
    EXPECT_NEAR(loaded.root->transform().localEulerAngles().z, 15, 0.1f);
    frames(13);
    EXPECT_NEAR(loaded.root->transform().localEulerAngles().z, 0, 1e-2f);
}

TEST_F(WorldTweens, PathFromMarkerObjectsInASceneFile) {
    eng::SceneTypes types;
    types.add<eng::PathAnimation>();
    eng::AssetLibrary assets;
    const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR);
    const auto loaded = loader.loadText(world, R"({"format": 1, "root": {"name": "Map", "children": [
        {"name": "A", "id": "a"}, {"name": "B", "id": "b", "transform": {"position": [80, 0, 0]}},
        {"name": "C", "id": "c", "transform": {"position": [80, 60, 0]}},
        {"name": "Car", "components": [{"type": "PathAnimation", "fields": {
            "waypointMarkers": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}], "duration": 14, "ease": "Linear",
            "autoPlay": false, "updatePhase": "FixedStep", "shape": "Linear"}}]}]}})",
                                        "map.json");
    ASSERT_TRUE(loaded) << loaded.error;
    SceneObject* car = loaded.root->findChild("Car");
    ASSERT_NE(car, nullptr);
    auto* road = car->component<eng::PathAnimation>();
    // The markers lie 80 and then 60 units apart, 140 in 14 s. At 11 s the car has gone 110: 80 to
    // B and 30 towards C. No frame has run yet, so the jump must resolve the markers itself.
    road->goTo(11.f);
    expectNear(car->transform().localPosition(), {80, 30, 0});
}

struct Tinted : eng::Component {
    eng::Color color = eng::Color::white();
};

TEST_F(WorldTweens, FadeOfAComponentMemberStopsWithTheComponent) {
    auto& tint = box.addComponent<Tinted>();
    // The member is reached through a Ref to its component, which lets the tween notice that the
    // component is gone instead of writing to it.
    auto fade = tweens.tween(eng::accessMember(eng::Ref<Tinted>(tint), &Tinted::color), eng::Color::clear(), 0.4f)
                    .setEase(Ease::Linear);
    frames(10);
    // Half of 0.4 s. Red is checked too, since clear fades the colour channels along with alpha.
    EXPECT_NEAR(tint.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(tint.color.r, 0.5f, 1e-4f);
    world.destroy(tint);
    frames(2);
    EXPECT_TRUE(fade.isNone());
}

TEST(WorldWithoutTweens, AuthoredTweenReportsAndDoesNothing) {
    eng::World world;
    SceneObject& box = world.createObject("Box");
    // Opened before the component is added, so the error is caught whether it comes from the
    // component's first frame or from the restart.
    eng::LogCapture capture;
    auto& pulse = box.addComponent<eng::TweenAnimation>();
    world.runFrame(0.02f);
    pulse.restart();
    world.runFrame(0.02f);
    EXPECT_TRUE(pulse.tween().isNone());
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "no tween system"));
}

}  // namespace

namespace {

struct TweenOwner : eng::Component {
    int completions = 0;
    void Completed() { ++completions; }
};

// A component's tweens go with it, even when they move something it does not
// own: handles read none at once, the target stops where it was and no
// completion runs.
TEST_F(WorldTweens, AComponentsTweensAreKilledWhenItIsDestroyed) {
    SceneObject& ownerObject = world.createObject("Owner");
    TweenOwner& owner = ownerObject.addComponent<TweenOwner>();
    int plainKills = 0;
    // Three ways to belong to the owner follow: a bound completion, an explicit setOwner, and a
    // bound callback inside a sequence. The fourth tween has none and serves as the control.
    TweenHandle bound = eng::tweenLocalAxis(tweens, box.ref(), eng::Axis::X, 1.f, 1.f)
                            .setEase(Ease::Linear)
                            .onComplete(eng::bind(owner, &TweenOwner::Completed));
    TweenHandle marked = eng::tweenLocalAxis(tweens, box.ref(), eng::Axis::Y, 1.f, 1.f)
                             .setOwner(owner)
                             .onKill([&plainKills] { ++plainKills; });
    // The callback is due at 0.5 s, so it is still pending when the owner goes at 0.2 s.
    TweenHandle sequence = tweens.sequence().appendInterval(0.5f).appendCallback(eng::bind(owner, &TweenOwner::Completed));
    TweenHandle unowned = eng::tweenLocalAxis(tweens, box.ref(), eng::Axis::Z, 1.f, 1.f);
    frames(10);
    const Vec3 before = localPosition(box);

    // Immediate, so the handles can be checked with no frame in between.
    world.destroyImmediate(ownerObject);
    EXPECT_FALSE(bound) << "handles read none at once";
    EXPECT_FALSE(marked);
    EXPECT_FALSE(sequence) << "a callback bound to the owner makes the sequence the owner's";
    EXPECT_TRUE(unowned);
    EXPECT_EQ(tweens.activeCount(), 1u);

    frames(60);
    EXPECT_FLOAT_EQ(localPosition(box).x, before.x);
    EXPECT_FLOAT_EQ(localPosition(box).y, before.y);
    EXPECT_FLOAT_EQ(localPosition(box).z, 1.f) << "a tween of no component runs on";
    EXPECT_EQ(plainKills, 0) << "killed quietly, like a tween whose target has gone";
}

}  // namespace
