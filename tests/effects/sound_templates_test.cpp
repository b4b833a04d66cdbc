/*
 * Checks the step that turns a sound bank into template objects under a manager object. With the
 * authored bank each sound type must get a child named after it, holding a source with a clip and
 * a controller with the right loop flag; with a bank of one sound, the absent ones must be logged.
 * BuildSoundTemplates has to run before the manager's Init, which registers the children it finds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/effects/sound_manager.h"
#include "game/effects/sound_templates.h"
#include "game/framework/loaded_world.h"

namespace {

using rv::ESoundType;

TEST(SoundTypeTest, NamesRoundTripAndUnknownIsTheLastWord) {
    // Fixed numbers catch an enumerator inserted or removed further up, which would shift the
    // values after it without breaking the name round trip.
    EXPECT_EQ(static_cast<int>(ESoundType::Unknown), 268435455);
    EXPECT_EQ(static_cast<int>(ESoundType::SFX_Dig_PickUp), 50);
    EXPECT_EQ(static_cast<int>(ESoundType::SFX_General_Animation2), 71);
    for (int i = 0; i < rv::kSoundTypeCount; ++i) {
        const auto type = static_cast<ESoundType>(i);
        EXPECT_EQ(rv::SoundTypeFromName(rv::SoundTypeName(type)), type) << i;
    }
    EXPECT_EQ(rv::SoundTypeName(ESoundType::Unknown), "Unknown");
    EXPECT_EQ(rv::SoundTypeFromName("SFX_Nothing"), ESoundType::Unknown);
}

// The authored sound file gives every member a clip, and the manager built
// from it knows every member.
TEST(SoundTemplatesTest, EveryMemberGetsATemplateFromTheAuthoredSounds) {
    eng::SoundBank bank;
    ASSERT_TRUE(bank.loadFile(std::filesystem::path(RV_SOURCE_DIR) / "content/sounds/sounds.json"));
    eng::World world;
    rv::LoadedWorld::Scope scope(world);
    eng::SceneObject& managerObject = world.createObject("SoundManager");
    auto& manager = managerObject.addComponent<rv::SoundManager>();
    eng::LogCapture capture;
    // The return value is the number of templates built. Together with the zero warnings it shows
    // that no type was skipped.
    EXPECT_EQ(rv::BuildSoundTemplates(managerObject, bank), rv::kSoundTypeCount);
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 0u);
    manager.Init();
    for (int i = 0; i < rv::kSoundTypeCount; ++i) {
        const auto type = static_cast<ESoundType>(i);
        const eng::SceneObject* templ = managerObject.findChild(rv::SoundTypeName(type));
        // Fatal, because the next line dereferences the template.
        ASSERT_NE(templ, nullptr) << rv::SoundTypeName(type);
        const auto* source = templ->component<eng::AudioSource>();
        ASSERT_TRUE(source && source->clip() && !source->clip()->empty()) << rv::SoundTypeName(type);
    }
    for (ESoundType music : {ESoundType::SFX_BGM_Home, ESoundType::SFX_BGM_Map, ESoundType::SFX_BGM_Game,
                             ESoundType::SFX_BGM_GMStart, ESoundType::SFX_BGM_Title, ESoundType::SFX_Repair_Sponge,
                             ESoundType::SFX_Clean_ToolChange, ESoundType::SFX_Clean_02_WaterFill})
        EXPECT_TRUE(managerObject.findChild(rv::SoundTypeName(music))->component<rv::SoundController>()->Loop())
            << rv::SoundTypeName(music);
    EXPECT_FALSE(managerObject.findChild("SFX_Map_EnterLevel")->component<rv::SoundController>()->Loop());
}

TEST(SoundTemplatesTest, MembersWithoutASoundAreLogged) {
    eng::SoundBank bank;
    // One sound in the bank, so one template is built and the remaining kSoundTypeCount - 1 types
    // each log a warning.
    bank.loadText(R"({"sounds": {"SFX_BGM_Home": {"loop": true, "beats": 4, "tracks": [{"instrument": {}, "notes": "C4:4"}]}}})", 8000);
    eng::World world;
    eng::SceneObject& managerObject = world.createObject("SoundManager");
    // Starts after the bank is loaded, so only warnings from building the templates are counted.
    // The manager object needs no SoundManager component for this step.
    eng::LogCapture capture;
    EXPECT_EQ(rv::BuildSoundTemplates(managerObject, bank), 1);
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), static_cast<std::size_t>(rv::kSoundTypeCount - 1));
    EXPECT_TRUE(capture.contains("no authored sound for SFX_Map_Whale"));
}

}  // namespace
