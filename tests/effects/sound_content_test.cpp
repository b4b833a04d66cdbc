/*
 * Checks the authored sound scene against the sound type enum: names convert both ways, each type
 * has one template with a non-empty clip, and one-shots end while loops go on. The scene is loaded
 * into a world whose audio runs without a device, one copy of each type is played under a stage
 * object, and four simulated seconds pass. What is still in the manager's list after that shows
 * which sounds loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/audio_scene_types.h"
#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "game/effects/sound_manager.h"
#include "game/effects/sound_scene_types.h"
#include "game/framework/loaded_world.h"

namespace {

using rv::ESoundType;

const std::filesystem::path kContent = std::filesystem::path(RV_SOURCE_DIR) / "content";

// Advances the mixer by the frame's delta time, so sound length is measured in simulated time and
// the test does not wait for real playback.
class TestAudio : public eng::AudioSystem {
public:
    eng::Mixer& mixer() override { return mixer_; }
    void onRender() override { sink_.advance(world().time().deltaTime()); }

private:
    eng::Mixer mixer_{{22050, 128, 1024}};
    // Built on mixer_, so it has to be declared after it: members are constructed in this order
    // and destroyed in reverse.
    eng::NullSink sink_{mixer_};
};

TEST(SoundTypeTest, NamesRoundTripAndUnknownIsTheLastWord) {
    EXPECT_EQ(static_cast<int>(ESoundType::Unknown), 268435455);
    EXPECT_EQ(static_cast<int>(ESoundType::SFX_Dig_PickUp), 50);
    EXPECT_EQ(static_cast<int>(ESoundType::SFX_General_Animation2), 71);
    // Walking the numbers from 0 needs the enumerators to be contiguous. Unknown lies far outside
    // that range and is checked on its own below.
    for (int i = 0; i < rv::kSoundTypeCount; ++i) {
        const auto type = static_cast<ESoundType>(i);
        EXPECT_EQ(rv::SoundTypeFromName(rv::SoundTypeName(type)), type) << i;
    }
    EXPECT_EQ(rv::SoundTypeName(ESoundType::Unknown), "Unknown");
    EXPECT_EQ(rv::SoundTypeFromName("SFX_Nothing"), ESoundType::Unknown);
}

// The authored manager has one template per sound type, each with an
// authored clip; one-shots end within a few seconds, loops keep going.
TEST(AuthoredSoundManager, EverySoundTypeHasATemplateThatPlaysAndEndsAsItShould) {
    eng::World world;
    rv::LoadedWorld::Scope scope(world);
    world.addSystem<TestAudio>();
    world.addSystem<eng::SoundLibrary>(kContent);
    eng::SceneTypes types;
    eng::addAudioSceneTypes(types);
    rv::AddSoundSceneTypes(types);
    eng::AssetLibrary assets;
    eng::LogCapture capture;
    auto loaded = eng::SceneLoader(types, assets, kContent).load(world, "sounds/sound_manager.json");
    ASSERT_TRUE(loaded) << loaded.error;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.records().empty()) << capture.records().front().message;

    auto* manager = world.findComponent<rv::SoundManager>();
    ASSERT_NE(manager, nullptr);
    manager->Init();
    std::set<ESoundType> seen;
    for (auto* controller : manager->object().componentsInChildren<rv::SoundController>()) {
        // insert() reports false in its second member when the type is already there, which is how
        // two templates of one type are caught.
        EXPECT_TRUE(seen.insert(controller->GetSoundType()).second) << rv::SoundTypeName(controller->GetSoundType());
        auto* source = controller->object().component<eng::AudioSource>();
        ASSERT_TRUE(source && source->clip() && !source->clip()->empty()) << controller->object().name();
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(rv::kSoundTypeCount));

    eng::SceneObject& stage = world.createObject("Stage");
    for (int i = 0; i < rv::kSoundTypeCount; ++i) manager->Play(static_cast<ESoundType>(i), &stage);
    // A type without a template would add no copy, so a full list also proves that the numbers 0
    // to kSoundTypeCount - 1 are covered.
    ASSERT_EQ(manager->ActivateList().size(), static_cast<std::size_t>(rv::kSoundTypeCount));
    for (int frame = 0; frame < 200; ++frame) {  // 4 s
        // The world does not drive the manager here, so the test calls OnUpdate itself. A copy
        // leaves the list in an OnUpdate after its clip ended, so a one-shot has to finish
        // slightly before the 4 s are over.
        manager->OnUpdate();
        world.runFrame(0.02f);
    }
    std::set<ESoundType> stillLive;
    for (const auto& copy : manager->ActivateList()) {
        EXPECT_TRUE(copy->Loop()) << rv::SoundTypeName(copy->GetSoundType()) << " never ended";
        stillLive.insert(copy->GetSoundType());
    }
    for (ESoundType loop : {ESoundType::SFX_BGM_Home, ESoundType::SFX_BGM_Map, ESoundType::SFX_BGM_Game,
                            ESoundType::SFX_BGM_Title, ESoundType::SFX_Repair_Sponge,
                            ESoundType::SFX_Clean_ToolChange, ESoundType::SFX_Clean_02_WaterFill})
        EXPECT_TRUE(stillLive.contains(loop)) << rv::SoundTypeName(loop);
    EXPECT_FALSE(stillLive.contains(ESoundType::SFX_Map_EnterLevel));  // its length sets a drive; it must end
    EXPECT_FALSE(stillLive.contains(ESoundType::SFX_BGM_GMStart));     // a jingle, not a second tune
}

}  // namespace
