/*
 * Checks the character files in the content folder against what the game relies on: animation
 * names and lengths, parts that repeat without a jump, a tool swapped through a skin, and images
 * that exist. The data is loaded once for the whole suite and only read; tests that pose a
 * character make their own Skeleton and AnimationState. Tests begin with a null check because a
 * failed load shows up there as an empty pointer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_loader.h"

namespace {

const std::filesystem::path kCharacters = std::filesystem::path(RV_SOURCE_DIR) / "content" / "characters";

class GuideCharacter : public testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::LogCapture capture;
        guide = eng::loadSkeleton(kCharacters / "bexo.json");
        dray = eng::loadSkeleton(kCharacters / "dray.json");
        // Even a logged warning fails the suite. The message part is evaluated only when the
        // comparison fails, so front() is not called on an empty list.
        ASSERT_EQ(capture.records().size(), 0u) << capture.records().front().message;
    }
    static void TearDownTestSuite() {
        // The pointers are static, so without the reset they would hold the data until the program
        // exits.
        guide.reset();
        dray.reset();
    }

    struct Pose {
        // Five floats per bone in skeleton order, so value i in a failure message belongs to bone
        // i / 5; value 12, for example, is the rotation of bone 2.
        std::vector<float> bones;  // position, rotation and scale of every bone
        // One name per slot, with an empty string for a slot that shows nothing, so that positions
        // line up between two poses.
        std::vector<std::string> attachments;
    };

    // A new skeleton and state for each call make the pose depend on the animation and time alone,
    // not on what was posed before. The animation must exist, because the returned handle is used
    // at once.
    static Pose poseAt(std::string_view animation, float time) {
        eng::Skeleton skeleton(guide);
        eng::AnimationState state(guide);
        // Not looping on purpose: at exactly the full duration a looping entry could wrap to the
        // start, and the check for a seamless loop would compare the first pose with itself.
        state.setAnimation(0, animation, false)->setTrackTime(time);
        state.apply(skeleton);
        Pose pose;
        for (const auto& bone : skeleton.bones())
            pose.bones.insert(pose.bones.end(), {bone.pose.position.x, bone.pose.position.y, bone.pose.rotation,
                                                 bone.pose.scale.x, bone.pose.scale.y});
        for (const auto& slot : skeleton.slots()) pose.attachments.push_back(slot.attachment ? slot.attachment->name : "");
        return pose;
    }

    // A looping animation may switch attachments where it wraps (keys are
    // stepped anyway); the parts the game repeats by resetting time must not.
    static void expectSamePose(std::string_view animation, float a, float b, bool sameAttachments) {
        const Pose first = poseAt(animation, a);
        const Pose second = poseAt(animation, b);
        for (std::size_t i = 0; i < first.bones.size(); ++i)
            EXPECT_NEAR(first.bones[i], second.bones[i], 1e-3f) << animation << " bone value " << i << " at " << a << " and " << b;
        if (sameAttachments) {
            EXPECT_EQ(first.attachments, second.attachments) << animation;
        }
    }

    inline static std::shared_ptr<const eng::SkeletonData> guide;
    inline static std::shared_ptr<const eng::SkeletonData> dray;
};

TEST_F(GuideCharacter, HasEveryAnimationTheGameRequests) {
    ASSERT_NE(guide, nullptr);
    const char* names[] = {"Bexo_Idle_Stand", "Bexo_Idle_Boring", "Bexo_Compliment", "Bexo_Cheers", "Bexo_Drilling",
                           "Bexo_Sleeping",   "Bexo_Laughing",    "Bexo_HoldTool",   "Bexo_Speak"};
    for (const char* name : names) {
        const eng::AnimationData* animation = guide->findAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        // Guards against an animation that exists by name but has next to no keys or length.
        EXPECT_GT(animation->duration, 0.5f) << name;
    }
    // The game plays parts of these by time: 0.55–1.65 s and 1.65 s to the
    // end of holding a tool, 0.6–1.0 s of sleeping.
    EXPECT_GT(guide->findAnimation("Bexo_HoldTool")->duration, 1.65f + 0.3f);
    // The repeated part ends at 1.0 s, so the animation has to reach beyond it.
    EXPECT_GT(guide->findAnimation("Bexo_Sleeping")->duration, 1.0f);
}

// Jumping back from 1.65 to 0.55, or from 1.0 to 0.6, is invisible only if both moments have the
// same pose and attachments. Whole loops are compared at 0 and at their duration, by bones alone.
TEST_F(GuideCharacter, RepeatedPartsJoinWithoutAJump) {
    ASSERT_NE(guide, nullptr);
    expectSamePose("Bexo_HoldTool", 0.55f, 1.65f, true);
    expectSamePose("Bexo_Sleeping", 0.6f, 1.0f, true);
    for (const char* looping : {"Bexo_Idle_Stand", "Bexo_Idle_Boring", "Bexo_Drilling", "Bexo_Speak"})
        expectSamePose(looping, 0, guide->findAnimation(looping)->duration, false);
}

// The animation names the attachment "Tool", and the current skin decides which picture that is. A
// custom skin that files the shovel under the same slot and name changes the tool without touching
// the animation.
TEST_F(GuideCharacter, HoldsThePickaxeOrInACustomSkinTheShovel) {
    ASSERT_NE(guide, nullptr);
    const int tool = guide->findSlot("Tool");
    const int tool02 = guide->findSlot("Tool02");
    ASSERT_GE(tool, 0);
    ASSERT_GE(tool02, 0);
    auto pickaxe = guide->defaultSkin->attachment(tool, "Tool");
    auto shovel = guide->defaultSkin->attachment(tool02, "Tool02");
    ASSERT_NE(pickaxe, nullptr);
    ASSERT_NE(shovel, nullptr);

    eng::Skeleton skeleton(guide);
    eng::AnimationState state(guide);
    auto entry = state.setAnimation(0, "Bexo_HoldTool", false);
    // Sets an absolute time on one shared entry, so calls may go backwards, as from 2.3 to 0.6.
    // Applying again each time also makes a skin set in between take effect before the slot is
    // read.
    const auto shownAt = [&](float time) {
        entry->setTrackTime(time);
        state.apply(skeleton);
        return skeleton.slots()[static_cast<std::size_t>(tool)].attachment;
    };
    EXPECT_EQ(shownAt(0.3f), nullptr);  // still reaching for it
    EXPECT_EQ(shownAt(0.6f), pickaxe);

    auto custom = std::make_shared<eng::Skin>("custom");
    // The shovel is taken from slot Tool02 but stored for slot Tool, so it appears where the
    // pickaxe would.
    custom->setAttachment(tool, "Tool", shovel);
    skeleton.setSkin(custom);
    EXPECT_EQ(shownAt(0.6f), shovel);
    EXPECT_EQ(shownAt(2.3f), shovel);
    EXPECT_EQ(skeleton.slots()[static_cast<std::size_t>(tool02)].attachment, nullptr);  // never shown itself

    skeleton.setSkin("default");
    EXPECT_EQ(shownAt(0.6f), pickaxe);
}

// A missing image would otherwise be noticed only when its skin is drawn, so each attachment of
// each skin is looked up on disk for both characters.
TEST_F(GuideCharacter, CartHasARelicPictureSlotAndEveryImageExists) {
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(dray, nullptr);
    // A found slot has an index of 0 or more, so this asks only that the slot exists, not that it
    // shows anything.
    EXPECT_GE(dray->findSlot("RelicPicture"), 0);
    for (const auto& data : {guide, dray}) {
        for (const auto& skin : data->skins)
            for (const auto& entry : skin->entries())
                EXPECT_TRUE(std::filesystem::exists(data->imageFolder / entry.attachment->image)) << entry.attachment->image;
    }
}

}  // namespace
