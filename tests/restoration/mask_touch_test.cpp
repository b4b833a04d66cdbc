/*
 * Presses, drags and lifts simulated fingers over a mask and checks which texels turn transparent,
 * then checks the item that wraps such a mask. The first fixture maps screen pixels to texels one
 * to one, so a stroke can be checked at exact spots. The item tests go through a fixed order: Init
 * hides the parts, the "before clean" step shows picture and mask, StartClean lets the finger rub.
 * The last test adds a silent audio system and a component that feeds tracked touches to the item
 * each frame, so the looping sponge sound can start and stop with the finger.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "game/effects/sound_controller.h"
#include "game/effects/sound_manager.h"
#include "game/effects/sound_type.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/mask_picture.h"
#include "tests/restoration/restoration_fixture.h"

namespace {

using rv::MaskPicture;

// A 100 × 100 piece centred on pixel (400, 400): its texel (x, y) lies under
// pixel (350 + x, 350 + y).
class MaskTouchTest : public ::testing::Test, protected rv::test::StageCanvas {
protected:
    MaskTouchTest() {
        eng::SceneObject& o = rect("Piece", {400, 400}, {100, 100});
        // The texture has as many texels as the rectangle has pixels. That one-to-one match is
        // what lets clearedUnder turn a pixel into a texel by subtraction alone.
        o.addComponent<eng::Image>().sprite =
            eng::Sprite::over(std::make_shared<eng::Texture>(100, 100, eng::Color32{120, 90, 60, 255}));
        mask = &o.addComponent<MaskPicture>();
        mask->SetBrushSize(5);
        mask->Init();
    }

    // 350 is the piece's left and bottom edge, 400 - 100 / 2, so pixel (430, 400) reads texel (80,
    // 50). Only pixels from 350 to 449 on both axes lie on the texture. Alpha 0 counts as rubbed
    // away.
    bool clearedUnder(eng::Vec2 pixel) const {
        return mask->CopyTexture()->pixel(int(pixel.x) - 350, int(pixel.y) - 350).a == 0;
    }

    MaskPicture* mask = nullptr;
};

TEST_F(MaskTouchTest, TheFirstFingerRubsWhileAPointerIsOverTheMask) {
    s.press({400, 400}).moveTo({430, 400}, 3);
    EXPECT_TRUE(mask->IsPointerEnter());
    EXPECT_TRUE(clearedUnder({400, 400}));
    EXPECT_TRUE(clearedUnder({430, 400}));
    EXPECT_FALSE(clearedUnder({400, 430})) << "only under the finger";

    mask->ForceStop(true);
    // The finger is still down here. Suspending stops the rubbing without ending the press, and
    // the same press rubs again once the stop is lifted.
    s.moveTo({430, 430}, 1);
    EXPECT_FALSE(clearedUnder({430, 430})) << "suspended";
    mask->ForceStop(false);
    s.moveTo({420, 430}, 1);
    EXPECT_TRUE(clearedUnder({420, 430}));
    s.release().runFrames(1);
    EXPECT_FALSE(mask->IsPointerEnter());
}

TEST_F(MaskTouchTest, OnlyTheFirstTouchOfTheListRubsEvenOffTheMask) {
    // The mask spans pixels 350 to 450, so touch 0 is far outside and touch 1 inside. Being over
    // the mask and rubbing are separate questions: any finger answers the first, the first finger
    // the second.
    s.press({800, 800}, 0).hold(1).press({420, 420}, 1).hold(2);
    EXPECT_TRUE(mask->IsPointerEnter()) << "the second finger is over the mask";
    EXPECT_EQ(mask->ClearedTexels(), 0) << "but the first one rubs, and it is far away";
    s.release(0).release(1).runFrames(1);
}

TEST(CompleteItem, ShowsAndHidesItsPartsStepByStepAndReportsTheCleanMask) {
    rv::test::StageCanvas stage;
    eng::SceneObject& root = stage.rect("Finished", {400, 400}, {100, 100});
    // Children are anchored to the parent's lower left corner, so {50, 50} in a 100-wide parent
    // puts their centres on the root's centre, pixel (400, 400).
    eng::SceneObject& picture = stage.rect("Picture", {50, 50}, {100, 100}, &root);
    eng::SceneObject& edge = stage.rect("Edge", {50, 50}, {100, 100}, &root);
    eng::SceneObject& maskObject = stage.rect("Sponge", {50, 50}, {100, 100}, &root);
    // Ten by ten texels stretched over 100 by 100 pixels make each texel 10 pixels wide. With the
    // brush of 30, one press at the centre is enough to clear all 100.
    maskObject.addComponent<eng::Image>().sprite =
        eng::Sprite::over(std::make_shared<eng::Texture>(10, 10, eng::Color32{255, 255, 255, 255}));
    auto& item = root.addComponent<rv::CompleteItem>();
    item._complete = picture;
    item._edge = edge;
    item._mask = maskObject.addComponent<MaskPicture>();

    item.Init(30);
    EXPECT_FALSE(picture.activeSelf());
    EXPECT_FALSE(maskObject.activeSelf());
    EXPECT_EQ(item._mask->BrushSize(), 30);
    // The mask counts as active although Init has just hidden its object: the two states are
    // independent.
    EXPECT_TRUE(item._mask->IsActive());
    item.ShowCompletePictureBeforeClean();
    EXPECT_TRUE(picture.activeSelf());
    EXPECT_TRUE(maskObject.activeSelf());
    EXPECT_FALSE(edge.activeSelf());

    item.StopClean();
    stage.s.press({400, 400}).hold(2);
    EXPECT_FALSE(item.IsCleanCompleted()) << "stopped: nothing rubbed";
    item.StartClean();
    // The finger pressed during the stop has not been lifted, so StartClean must take up a touch
    // that is already down.
    stage.s.hold(1);
    EXPECT_TRUE(item._mask->IsPointerEnter());
    EXPECT_EQ(item._mask->ClearedTexels(), 100);
    EXPECT_TRUE(item.IsCleanCompleted());
    stage.s.release().runFrames(1);
    item.ShowCompletePictureAfterClean();
    EXPECT_TRUE(picture.activeSelf());
    EXPECT_FALSE(maskObject.activeSelf());
    EXPECT_FALSE(edge.activeSelf()) << "the outline keeps its visibility";

    std::vector<rv::TouchControlData> touches(1);
    touches[0]._status = rv::TouchStatus::Down;
    item.OnUpdate(touches);  // no sound manager in this scene: nothing to play, nothing breaks
}

// Drains its mixer through a null sink every frame.
class SilentAudio : public eng::AudioSystem {
public:
    eng::Mixer& mixer() override { return mixer_; }
    // Playback moves on by the frame's simulated time, so sounds progress in step with the
    // scenario and need no audio device.
    void onRender() override { sink_.advance(world().time().deltaTime()); }

private:
    // sink_ is built from mixer_, and members are initialised in declaration order, so mixer_ must
    // stay above it.
    eng::Mixer mixer_{{8000, 8, 256}};
    eng::NullSink sink_{mixer_};
};

// Hands each frame's touches to the finished picture, as the repair stage does.
class SpongeStep : public eng::Component {
public:
    eng::Ref<rv::CompleteItem> item;

protected:
    void update() override {
        rv::TouchController::Instance().UpdateTouchControl(touches_);
        if (item) item->OnUpdate(touches_);
    }

private:
    std::vector<rv::TouchControlData> touches_;
};

TEST(CompleteItem, TheSpongeSoundsWhileAFingerIsHeldOnTheMaskAndStopsAfter) {
    rv::test::StageCanvas stage;
    eng::World& world = stage.s.world();
    world.addSystem<SilentAudio>();
    eng::SceneObject& sounds = world.createObject("SoundManager");
    auto& manager = sounds.addComponent<rv::SoundManager>();
    eng::SceneObject& sponge = world.createObject(std::string(rv::SoundTypeName(rv::ESoundType::SFX_Repair_Sponge)), &sounds);
    auto& source = sponge.addComponent<eng::AudioSource>();
    // 8000 mono samples at 8000 Hz last one second. Looping keeps the sound from running out while
    // the finger is held.
    source.setClip(std::make_shared<eng::AudioClip>(eng::AudioClip::fromFloat("sponge", 8000, 1, std::vector<float>(8000, 0.2f))));
    source.setLoop(true);
    sponge.addComponent<rv::SoundController>().SetSoundType(rv::ESoundType::SFX_Repair_Sponge);
    // Init runs once the sound object, its source and its controller are in place under the
    // manager.
    manager.Init();

    eng::SceneObject& maskObject = stage.rect("Sponge", {400, 400}, {100, 100});
    maskObject.addComponent<eng::Image>().sprite =
        eng::Sprite::over(std::make_shared<eng::Texture>(100, 100, eng::Color32{255, 255, 255, 255}));
    auto& item = maskObject.addComponent<rv::CompleteItem>();
    item._mask = maskObject.addComponent<MaskPicture>();
    world.createObject("Stage").addComponent<SpongeStep>().item = item;
    item.Init(10);
    item.ShowCompletePictureBeforeClean();
    item.StartClean();

    // (900, 900) is outside the mask's 350 to 450 span, so a held finger alone must not start the
    // sound.
    stage.s.press({900, 900}).hold(2);
    EXPECT_FALSE(manager.IsPlaying(rv::ESoundType::SFX_Repair_Sponge)) << "held beside the mask";
    stage.s.release().runFrames(2);
    stage.s.press({400, 400}).hold(2);
    EXPECT_TRUE(manager.IsPlaying(rv::ESoundType::SFX_Repair_Sponge));
    stage.s.release().runFrames(2);
    EXPECT_FALSE(manager.IsPlaying(rv::ESoundType::SFX_Repair_Sponge)) << "lifted";
}

}  // namespace
