/*
 * Drives ImageFragment with simulated pointers and checks when it is picked up, carried, placed or
 * sent back. The fixture supplies a canvas, one target and a RepairStandIn, whose update() reads
 * the touches each frame and passes them to the fragments; a successful drop comes back through
 * OnPlaced. Tests move pointers and step frames, then look at the fragment's selection, position
 * and parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/pointer_raycaster.h"
#include "game/restoration/dragable_target.h"
#include "game/restoration/image_fragment.h"
#include "tests/restoration/restoration_fixture.h"

namespace {

using rv::ImageFragment;
using rv::TouchControlData;

// Stands in for the repair stage: reads the touches once per frame, hands
// them to each fragment in turn, and (unless told not to) lets only one
// fragment be carried at a time. A placed fragment snaps onto its target.
class RepairStandIn : public eng::Component {
public:
    std::vector<ImageFragment*> fragments;
    std::vector<ImageFragment*> placed;
    bool oneAtATime = true;

    void Add(ImageFragment& fragment) {
        fragment.Init();
        fragment.SetOnSelectedToPositionCallback(rv::Function<ImageFragment*>(this, &RepairStandIn::OnPlaced));
        fragments.push_back(&fragment);
    }
    // Centres the fragment on its target and drops the held scale. Being in placed also ends its
    // updates in update() below.
    void OnPlaced(ImageFragment* fragment) {
        fragment->object().setParent(&fragment->Target()->object(), false);
        fragment->transform().setLocalPosition({0, 0, 0});
        fragment->transform().setLocalScale({1, 1, 1});
        placed.push_back(fragment);
    }

protected:
    void update() override {
        rv::TouchController::Instance().UpdateTouchControl(touches_);
        for (ImageFragment* f : fragments) {
            if (std::find(placed.begin(), placed.end(), f) != placed.end()) continue;
            f->OnUpdate(touches_);
            // A carried fragment uses up the touches of this frame; the fragments after it are
            // still updated, but with an empty list.
            if (oneAtATime && f->IsSelected()) touches_.clear();
        }
    }

private:
    std::vector<TouchControlData> touches_;
};

class DragTest : public ::testing::Test, protected rv::test::StageCanvas {
protected:
    DragTest() {
        // The place covers x 1300 to 1500 and y 400 to 600, which the drop points below rely on.
        target = &rect("Place", {1400, 500}, {200, 200}).addComponent<rv::DragableTarget>();
        stage = &s.world().createObject("Stage").addComponent<RepairStandIn>();
    }

    // Without an image the fragment is not hit-testable. Target and held scale are set before Add
    // because Add runs Init.
    ImageFragment& fragment(const std::string& name, eng::Vec2 centre, bool withTarget, bool withImage = true) {
        eng::SceneObject& o = rect(name, centre, {100, 100});
        if (withImage) o.addComponent<eng::Image>();
        ImageFragment& f = o.addComponent<ImageFragment>();
        if (withTarget) f._target = target;
        f._localScale = {1.5f, 1.5f};
        stage->Add(f);
        return f;
    }

    eng::Vec2 at(const ImageFragment& f) { return s.screenPointOf(f.object()); }

    rv::DragableTarget* target = nullptr;
    RepairStandIn* stage = nullptr;
};

TEST_F(DragTest, ADropSnapsOntoTheRightPlaceOrGoesBackWhereItWasPickedUp) {
    // A held fragment is 100 * 1.5 = 150 wide, so it reaches 75 from its centre. Centred at x 1225
    // its right edge is at 1300, the left edge of the place, and counts as touching; at 1224 it
    // ends at 1299 and misses.
    const struct {
        const char* what;
        bool withTarget;
        eng::Vec2 drop;
        bool placed;
    } cases[] = {
        {"a fragment dropped on its place", true, {1400, 500}, true},
        {"a fragment whose held bounds just touch the place", true, {1400 - 100 - 75, 500}, true},
        {"a fragment dropped beside its place", true, {1400 - 100 - 76, 500}, false},
        {"a decoy dropped on a place", false, {1400, 500}, false},
        {"a fragment dropped outside the window", true, {2500, -300}, false},
    };
    float x = 200;
    for (const auto& c : cases) {
        ImageFragment& f = fragment(c.what, {x, 200}, c.withTarget);
        // Steps of 150 keep the 100-wide fragments apart, so a press hits only the one meant, even
        // when earlier ones went back.
        x += 150;
        const eng::Vec3 start = f.transform().localPosition();
        s.press(at(f)).moveTo({c.drop.x, c.drop.y}, 5);
        ASSERT_TRUE(f.IsSelected()) << c.what;
        EXPECT_EQ(f.transform().localScale(), (eng::Vec3{1.5f, 1.5f, 1})) << "held scale, " << c.what;
        EXPECT_EQ(s.screenPointOf(f.object()), c.drop) << "under the finger, " << c.what;
        s.release().runFrames(1);
        EXPECT_FALSE(f.IsSelected()) << c.what;
        const bool placed = std::find(stage->placed.begin(), stage->placed.end(), &f) != stage->placed.end();
        EXPECT_EQ(placed, c.placed) << c.what;
        if (!c.placed) {
            EXPECT_EQ(f.transform().localPosition(), start) << c.what;
            EXPECT_EQ(f.transform().localScale(), (eng::Vec3{1, 1, 1})) << c.what;
        } else {
            EXPECT_EQ(f.object().parent(), &target->object()) << c.what;
        }
    }
}

TEST_F(DragTest, OnlyAPressThatBeginsOnTheFragmentPicksItUp) {
    ImageFragment& f = fragment("Fragment", {500, 500}, true);
    // The fragment spans x 450 to 550, so the press at 300 starts outside it.
    s.press({300, 500}).moveTo({500, 500}, 4).hold(2);
    EXPECT_FALSE(f.IsSelected()) << "slid on from beside";
    s.release().runFrames(1);

    rect("Cover", {520, 500}, {40, 40}).addComponent<eng::Image>();
    s.press({520, 500}).hold(2);
    EXPECT_FALSE(f.IsSelected()) << "covered by another image there";
    s.release().runFrames(1);
    // Cover spans x 500 to 540; 470 is on the fragment but left of Cover.
    s.press({470, 500}).hold(1);
    EXPECT_TRUE(f.IsSelected()) << "uncovered part";
    s.release().runFrames(1);
}

TEST_F(DragTest, FingersAndFragmentsPairOneToOne) {
    // Two fragments that are not hit-testable lie on top of each other, and
    // the stand-in hands the same touches to both: one finger still takes one.
    stage->oneAtATime = false;
    ImageFragment& lower = fragment("Lower", {500, 500}, true, false);
    ImageFragment& upper = fragment("Upper", {520, 500}, true, false);
    // 510 lies on both fragments, Lower spanning 450 to 550 and Upper 470 to 570. Which one is
    // taken is left open.
    s.press({510, 500}).hold(1);
    EXPECT_NE(lower.IsSelected(), upper.IsSelected()) << "one finger, one fragment";
    ImageFragment& held = lower.IsSelected() ? lower : upper;

    // Finger 1 passes over the fragment that is still free, which must not take it since the press
    // began elsewhere.
    s.press({900, 900}, 1).moveTo({505, 500}, 3, 1);  // a second finger lands elsewhere and slides over
    s.moveTo({700, 300}, 3, 0);
    EXPECT_EQ(s.screenPointOf(held.object()), (eng::Vec2{700, 300})) << "follows only the finger that took it";
    s.release(1).release(0).runFrames(1);
    EXPECT_FALSE(lower.IsSelected());
    EXPECT_FALSE(upper.IsSelected());
}

TEST_F(DragTest, AFragmentNeverStaysOnAFingerThatHasGone) {
    ImageFragment& f = fragment("Fragment", {500, 500}, true);
    const eng::Vec3 start = f.transform().localPosition();

    // (800, 500) is away from the place, so a cancelled drag has to send the fragment back.
    s.press(at(f)).moveTo({800, 500}, 3).cancel().runFrames(1);  // the window lost the finger
    EXPECT_FALSE(f.IsSelected()) << "cancelled touch";
    EXPECT_EQ(f.transform().localPosition(), start);

    s.press(at(f)).moveTo({800, 500}, 3);
    f.Reset();  // the stage is left (back) while the fragment is held
    EXPECT_FALSE(f.IsSelected());
    EXPECT_EQ(f.transform().localPosition(), start);
    s.release().runFrames(1);

    s.press(at(f)).moveTo({1400, 500}, 3);
    // Checked without stepping a frame: deactivating must let go at once.
    f.object().setActive(false);  // hidden mid-drag, over its place
    EXPECT_FALSE(f.IsSelected());
    EXPECT_EQ(f.object().parent(), &target->object()) << "let go over its place: placed";
    s.release().runFrames(1);
}

TEST_F(DragTest, AHeldFragmentStillCatchesPointersWhereItIsDrawn) {
    ImageFragment& f = fragment("Fragment", {500, 500}, true);
    s.press(at(f)).moveTo({800, 500}, 3);
    ASSERT_TRUE(f.IsSelected());
    // The held fragment covers x 725 to 875 and y 425 to 575, so the point is well inside.
    EXPECT_EQ(eng::raycastTopmost(s.world(), {830, 520}).get(), &f.object()) << "its held scale keeps it a flat rectangle";
    s.release().runFrames(1);
}

TEST_F(DragTest, AFragmentWhosePlaceIsGoneIsADecoy) {
    ImageFragment& f = fragment("Fragment", {500, 500}, true);
    const eng::Vec3 start = f.transform().localPosition();
    s.world().destroy(target->object());
    // Lets a frame pass so the target is gone before the press.
    s.runFrames(1);
    s.press(at(f)).moveTo({1400, 500}, 3).release().runFrames(1);
    EXPECT_TRUE(stage->placed.empty());
    EXPECT_EQ(f.transform().localPosition(), start);
}

TEST_F(DragTest, ATapPicksUpAndReleasesAndReadsAsAClick) {
    ImageFragment& f = fragment("Fragment", {500, 500}, true);
    // press and release each step a frame by themselves, so no runFrames is needed between them
    // and the checks.
    s.press(at(f));
    EXPECT_TRUE(f.IsSelected());
    s.release();  // the tracker reports the lift in the frame it is seen
    EXPECT_FALSE(f.IsSelected());
    EXPECT_TRUE(f.IsClicked());
    s.runFrames(1);
    EXPECT_FALSE(f.IsClicked()) << "until the next idle update";
}

TEST_F(DragTest, AHoldTimeCountsOnlyWhileHeldAndAddsUpOverPresses) {
    // 0.125 is exact in binary, so the sums 0.375, 0.5 and 0.625 carry no rounding and the strict
    // comparison at 0.5 is tested exactly.
    s.app().setFrameTime(0.125f);
    ImageFragment& f = fragment("Fragment", {500, 500}, true);
    f.NeedTimer(0.5f);
    s.press(at(f)).hold(2).release().runFrames(1);  // three frames held: 0.375 s
    EXPECT_FALSE(f.IsSelected());
    s.press(at(f));
    EXPECT_FALSE(f.IsSelected()) << "0.5 s is not more than 0.5 s";
    s.hold(1);
    EXPECT_TRUE(f.IsSelected()) << "0.625 s over two presses";
    s.release().runFrames(1);
}

}  // namespace
