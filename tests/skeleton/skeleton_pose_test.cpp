/*
 * Checks the visible result of posing a skeleton: quad corners, bone poses and the image each slot
 * shows. Skins are switched directly on the skeleton, while animation goes through an
 * AnimationState whose apply() writes the pose. Changing the track time alone moves no bone, so
 * each sample needs an apply() before it is read. The state and the skeleton it poses are built
 * from the same data.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "skeleton_fixture.h"

namespace {

// Compares by component with a tolerance, because a 90° rotation in floats does not give exact
// zeros and ones.
void expectNear(eng::Vec2 actual, eng::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// Returns a readable placeholder for an empty slot, so a hidden attachment can be compared like an
// image name. The slot must exist in the data, since its index is used unchecked.
std::string shownImage(const eng::Skeleton& skeleton, std::string_view slot) {
    const auto& attachment = skeleton.slots()[static_cast<std::size_t>(skeleton.data().findSlot(slot))].attachment;
    return attachment ? attachment->image : std::string("(nothing)");
}

TEST(SkeletonPose, WorldTransformsChainParentRotationAndScale) {
    eng::Skeleton skeleton(skeleton_test::fixtureData());
    std::vector<eng::AttachmentQuad> quads;
    skeleton.collectQuads(quads);
    ASSERT_EQ(quads.size(), 3u);  // draw order = slot order

    // The hand sits 5 along the arm, which is turned 90° at (10, 0); the hand
    // doubles along its own x axis, so the 2×2 tool becomes 2 wide, 4 tall.
    const eng::AttachmentQuad& tool = quads[1];
    EXPECT_EQ(tool.attachment->image, "pickaxe.svg");
    // The hand's origin is (10, 5). The corner at local (-1, -1) scales to (-2, -1), turns by 90°
    // to (1, -2) and lands on (11, 3). The corners follow as local (-1, 1), (1, 1) and (1, -1).
    expectNear(tool.corners[0], {11, 3});
    expectNear(tool.corners[1], {9, 3});
    expectNear(tool.corners[2], {9, 7});
    expectNear(tool.corners[3], {11, 7});
    EXPECT_EQ(quads[0].color, (eng::SlotColor{1, 0.5f, 1, 1}));
}

TEST(SkeletonPose, RunTimeSkinShowsAnotherSlotsAttachmentAndDefaultRestoresIt) {
    auto data = skeleton_test::fixtureData();
    eng::Skeleton skeleton(data);
    EXPECT_EQ(shownImage(skeleton, "Tool"), "pickaxe.svg");

    auto custom = std::make_shared<eng::Skin>("custom");
    // Files the shovel under the Tool slot's own attachment name. The slot goes on asking for
    // "Tool" and the skin alone decides which picture answers.
    custom->setAttachment(data->findSlot("Tool"), "Tool", data->defaultSkin->attachment(data->findSlot("Tool02"), "Tool02"));
    skeleton.setSkin(custom);
    EXPECT_EQ(shownImage(skeleton, "Tool"), "shovel.svg");
    EXPECT_EQ(shownImage(skeleton, "Tool02"), "shovel.svg");  // the source slot keeps its own

    EXPECT_TRUE(skeleton.setSkin("default"));
    EXPECT_EQ(shownImage(skeleton, "Tool"), "pickaxe.svg");

    EXPECT_TRUE(skeleton.setSkin("gold"));
    EXPECT_EQ(shownImage(skeleton, "Tool"), "gold.svg");

    eng::LogCapture capture;
    EXPECT_FALSE(skeleton.setSkin("missing"));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "no skin named 'missing'"));
    // An unknown skin name is refused with a warning and leaves the current skin in place.
    EXPECT_EQ(shownImage(skeleton, "Tool"), "gold.svg");
}

TEST(SkeletonPose, SkinChangeLeavesSlotsShowingOtherAttachmentsAlone) {
    eng::Skeleton skeleton(skeleton_test::fixtureData());
    skeleton.setSkin("default");
    // Asserted because the check after the skin change proves nothing unless the slot has really
    // left "Tool".
    ASSERT_TRUE(skeleton.setAttachment("Tool", "Spare"));
    skeleton.setSkin("gold");  // gold only replaces "Tool", which is not shown
    EXPECT_EQ(shownImage(skeleton, "Tool"), "spare.svg");
    EXPECT_FALSE(skeleton.setAttachment("Tool", "Nonexistent"));
    // An unknown attachment name returns false and also clears the slot, unlike an unknown skin,
    // which changes nothing.
    EXPECT_EQ(shownImage(skeleton, "Tool"), "(nothing)");
}

TEST(SkeletonPose, AnimationKeysInterpolateLinearOrStepped) {
    auto data = skeleton_test::fixtureData();
    eng::Skeleton skeleton(data);
    eng::AnimationState state(data);
    auto entry = state.setAnimation(0, "keys", false);
    ASSERT_TRUE(entry);

    struct Sample {
        float time;
        eng::Vec2 rootPosition;
        eng::Vec2 handScale;
        const char* tool;
    };
    // At 0.25 s the hand's scale key is an eighth of the way from (1, 1) to (2, 3), so (1.125,
    // 1.25); times the setup scale (2, 1) this gives (2.25, 1.25).
    const Sample samples[] = {
        {0.25f, {0, 0}, {2.25f, 1.25f}, "pickaxe.svg"},  // before the first attachment key: setup
        {0.9f, {0, 0}, {2.9f, 1.9f}, "spare.svg"},       // stepped segment holds its key
        {1.5f, {20, 30}, {3.5f, 2.5f}, "(nothing)"},     // linear halfway; empty name hides
        {2.5f, {30, 40}, {4, 3}, "(nothing)"},           // past the last key: held
    };
    for (const Sample& sample : samples) {
        entry->setTrackTime(sample.time);
        state.apply(skeleton);
        SCOPED_TRACE(sample.time);
        expectNear(skeleton.bones()[0].pose.position, sample.rootPosition);
        expectNear(skeleton.bones()[2].pose.scale, sample.handScale);  // setup scale (2, 1) times the key
        EXPECT_EQ(shownImage(skeleton, "Tool"), sample.tool);
    }
}

TEST(SkeletonPose, AnimatedAttachmentsResolveThroughTheCurrentSkinThenDefault) {
    auto data = skeleton_test::fixtureData();
    eng::Skeleton skeleton(data);
    eng::AnimationState state(data);
    skeleton.setSkin("gold");
    auto entry = state.setAnimation(0, "keys", false);
    // Earlier than the first attachment key at 0.5 s, so the slot still shows its setup
    // attachment.
    entry->setTrackTime(0.1f);
    state.apply(skeleton);
    EXPECT_EQ(shownImage(skeleton, "Tool"), "gold.svg");  // setup attachment through the skin
    entry->setTrackTime(1.0f);
    state.apply(skeleton);
    EXPECT_EQ(shownImage(skeleton, "Tool"), "spare.svg");  // gold has no "Spare": the default skin's
}

TEST(SkeletonPose, MixingToEmptyFadesBackToTheSetupPose) {
    auto data = skeleton_test::fixtureData();
    eng::Skeleton skeleton(data);
    eng::AnimationState state(data);
    auto playing = state.setAnimation(0, "two", true);
    state.update(1.0f);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.bones()[1].pose.rotation, 110, 1e-3f);

    // Starts a 0.5 s fade on the same track. The old entry keeps advancing while it loses weight,
    // which is why its handle is still valid.
    auto empty = state.setEmptyAnimation(0, 0.5f);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(playing);  // still fading out
    state.update(0.25f);
    state.apply(skeleton);
    // Halfway: the old entry, now at 1.25 s (offset 25°), weighs one half.
    EXPECT_NEAR(skeleton.bones()[1].pose.rotation, 90 + 12.5f, 1e-3f);

    state.update(0.25f);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.bones()[1].pose.rotation, 90, 1e-3f);
    // The two 0.25 s steps complete the fade. The old entry is then dropped, and its handle turns
    // false instead of dangling.
    EXPECT_FALSE(playing);
}

}  // namespace
