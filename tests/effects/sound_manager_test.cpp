/*
 * Pins down how the sound manager treats its two kinds of sound: the template itself, played when
 * no parent is given, and copies of it made under a parent object. Copies are listed in
 * ActivateList, updated, and destroyed when they end, while templates stay where they are and keep
 * their state until told otherwise. The fixture builds three templates, registers them with Init
 * and steps time by hand, with the manager's update ahead of the gameplay and the world's frame.
 * Further tests cover templates added later, the generator that names templates after their clips,
 * and the back button interface.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/effects/sound_manager.h"
#include "game/framework/loaded_world.h"

namespace {

using rv::ESoundType;
using rv::SoundController;
using rv::SoundManager;

// At 8000 samples per second one frame is exactly 400 samples, so clip lengths that are multiples
// of 0.05 s end on a frame boundary.
constexpr float kFrame = 0.05f;
constexpr int kRate = 8000;

// Drains its mixer through a null sink at the end of every frame, so a clip
// ends after exactly as many frames as it is long.
class TestAudio : public eng::AudioSystem {
public:
    eng::Mixer& mixer() override { return mixer_; }
    void onRender() override { sink_.advance(world().time().deltaTime()); }

private:
    // The 32 is the number of voices; the tests compare freeVoiceCount() with it to see how many
    // copies are sounding.
    eng::Mixer mixer_{{kRate, 32, 512}};
    eng::NullSink sink_{mixer_};
};

// Makes a mono clip of constant level, since the tests look at length and name and not at the
// sound. For 0.3 s it holds 2400 samples, which is six frames.
std::shared_ptr<const eng::AudioClip> clipOf(float seconds, std::string name = "clip") {
    return std::make_shared<eng::AudioClip>(
        eng::AudioClip::fromFloat(std::move(name), kRate, 1, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.2f)));
}

class SoundManagerTest : public ::testing::Test {
protected:
    // The templates have to exist before Init, which is where the manager registers them. The
    // level is placed away from the origin so that local and world positions differ in the
    // placement test.
    SoundManagerTest() : scope(world) {
        audio = &world.addSystem<TestAudio>();
        managerObject = &world.createObject("SoundManager");
        manager = &managerObject->addComponent<SoundManager>();
        addTemplate(ESoundType::SFX_BGM_Game, 2.0f, true);
        addTemplate(ESoundType::SFX_Dig_PickUp, 0.3f, false);
        addTemplate(ESoundType::SFX_Repair_Sponge, 1.0f, true);
        manager->Init();
        level = &world.createObject("Level");
        level->transform().setPosition({100, 50, 0});
    }

    // Names the object after its type, which templateSource() relies on to find it. With no parent
    // given it goes directly under the manager. A template added after Init is not known until
    // Init runs again.
    SoundController& addTemplate(ESoundType type, float seconds, bool loop, eng::SceneObject* under = nullptr) {
        eng::SceneObject& templ = world.createObject(std::string(rv::SoundTypeName(type)), under ? under : managerObject);
        auto& source = templ.addComponent<eng::AudioSource>();
        source.setClip(clipOf(seconds));
        source.setLoop(loop);
        auto& controller = templ.addComponent<SoundController>();
        controller.SetSoundType(type);
        return controller;
    }

    // One frame as the entry component runs it: the manager's update, then
    // the gameplay that plays sounds, then the rest of the engine's frame.
    void frame(const std::function<void()>& gameplay = {}) {
        manager->OnUpdate();
        if (gameplay) gameplay();
        world.runFrame(kFrame);
    }
    void run(float seconds) {
        // The small margin absorbs rounding in the summed float time, which could otherwise add a
        // frame. run(0.1f) gives two frames, at t = 0 and t = 0.05.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) frame();
    }
    const eng::AudioSource& templateSource(ESoundType type) {
        // Dereferences the lookup unchecked, so the type must have a template that is a direct
        // child of managerObject.
        return *managerObject->findChild(rv::SoundTypeName(type))->component<eng::AudioSource>();
    }

    eng::World world;
    rv::LoadedWorld::Scope scope;
    TestAudio* audio = nullptr;
    eng::SceneObject* managerObject = nullptr;
    SoundManager* manager = nullptr;
    eng::SceneObject* level = nullptr;
};

// Play without a parent sounds the template itself. The loop reads 0.5 + 0.25 = 0.75 s because the
// second Play leaves it alone. The 0.3 s one-shot is played again at 0.2 s and reads 0.1 s
// afterwards; without the restart it would have reached its end.
TEST_F(SoundManagerTest, LoopingTemplateStartsOnceAndOneShotTemplateRestarts) {
    manager->Play(ESoundType::SFX_BGM_Game);
    run(0.5f);
    manager->Play(ESoundType::SFX_BGM_Game);
    run(0.25f);
    EXPECT_NEAR(templateSource(ESoundType::SFX_BGM_Game).time(), 0.75f, 0.01f);  // not restarted
    EXPECT_TRUE(manager->IsPlaying(ESoundType::SFX_BGM_Game));

    manager->Play(ESoundType::SFX_Dig_PickUp);
    run(0.2f);
    manager->Play(ESoundType::SFX_Dig_PickUp);
    run(0.1f);
    EXPECT_NEAR(templateSource(ESoundType::SFX_Dig_PickUp).time(), 0.1f, 0.01f);  // restarted
}

// The manager's update passes over templates, and that has two effects. IsPlaying stays true after
// the 0.3 s clip has run out, and a fade that was started leaves the volume at 1. Stop ends the
// playing state but keeps the object, so the same template can be played again.
TEST_F(SoundManagerTest, TemplatesAreNeverUpdatedNorDestroyed) {
    manager->Play(ESoundType::SFX_Dig_PickUp);
    run(1.0f);
    EXPECT_FALSE(templateSource(ESoundType::SFX_Dig_PickUp).isPlaying());
    EXPECT_TRUE(manager->IsPlaying(ESoundType::SFX_Dig_PickUp));  // until stopped
    manager->Stop(ESoundType::SFX_Dig_PickUp);
    EXPECT_FALSE(manager->IsPlaying(ESoundType::SFX_Dig_PickUp));

    manager->Play(ESoundType::SFX_BGM_Game);
    manager->FadeOut(ESoundType::SFX_BGM_Game, 0.5f);
    run(1.0f);
    EXPECT_FLOAT_EQ(templateSource(ESoundType::SFX_BGM_Game).volume(), 1.0f);  // the fade does not progress
    manager->Stop(ESoundType::SFX_BGM_Game);
    run(0.1f);
    EXPECT_NE(managerObject->findChild("SFX_BGM_Game"), nullptr);
    manager->Play(ESoundType::SFX_BGM_Game);
    EXPECT_TRUE(manager->IsPlaying(ESoundType::SFX_BGM_Game));
}

TEST_F(SoundManagerTest, OneShotCopyEndsAndIsDestroyed) {
    frame([&] { manager->Play(ESoundType::SFX_Dig_PickUp, level); });
    ASSERT_EQ(manager->ActivateList().size(), 1u);
    // A Ref turns false when its object is destroyed, so the copy can still be tested at the end,
    // where a plain reference would dangle.
    const eng::Ref<SoundController> copy = manager->ActivateList()[0];
    EXPECT_EQ(copy->object().parent(), level);
    EXPECT_EQ(copy->object().name(), "SFX_Dig_PickUp");
    // With the first frame this makes 0.05 + 0.25 = 0.3 s, the whole clip. The copy still counts
    // as playing because the manager's last update ran before the final 0.05 s was heard.
    run(0.25f);
    EXPECT_TRUE(manager->IsPlaying(ESoundType::SFX_Dig_PickUp, level));
    run(0.1f);  // the clip has ended; the next update notices
    frame();
    EXPECT_TRUE(manager->ActivateList().empty());
    EXPECT_FALSE(manager->IsPlaying(ESoundType::SFX_Dig_PickUp, level));
    EXPECT_FALSE(copy);
    EXPECT_EQ(level->childCount(), 0u);
}

// After four frames the oldest copy has played 0.2 s of its 0.3 s, so the four copies are alive
// together.
TEST_F(SoundManagerTest, CopiesOverlapAndStopTogether) {
    for (int i = 0; i < 3; ++i) frame([&] { manager->Play(ESoundType::SFX_Dig_PickUp, level); });
    eng::SceneObject& other = world.createObject("Other");
    frame([&] { manager->Play(ESoundType::SFX_Dig_PickUp, &other); });
    ASSERT_EQ(manager->ActivateList().size(), 4u);
    EXPECT_EQ(level->childCount(), 3u);
    EXPECT_EQ(audio->mixer().freeVoiceCount(), 32u - 4u);  // every copy sounds on its own voice

    // Acts on the copies of this type under this parent only. IsPlaying is false at once, the list
    // drops the three copies at the next update, and the objects are checked one frame later.
    manager->Stop(ESoundType::SFX_Dig_PickUp, level);
    EXPECT_FALSE(manager->IsPlaying(ESoundType::SFX_Dig_PickUp, level));
    EXPECT_TRUE(manager->IsPlaying(ESoundType::SFX_Dig_PickUp, &other));
    frame();
    EXPECT_EQ(manager->ActivateList().size(), 1u);
    frame();
    EXPECT_EQ(level->childCount(), 0u);
}

// The sponge loops and the pickup has played just 0.05 s when the level is destroyed, so the list
// can only have emptied because the parent went. The free voice count returning to 32 shows that
// no voice is left behind by the dead copies.
TEST_F(SoundManagerTest, CopyDiesWithItsParent) {
    frame([&] { manager->Play(ESoundType::SFX_Repair_Sponge, level); });
    frame([&] { manager->Play(ESoundType::SFX_Dig_PickUp, level); });
    ASSERT_EQ(manager->ActivateList().size(), 2u);
    world.destroy(*level);
    frame();
    EXPECT_TRUE(manager->ActivateList().empty());
    frame();
    run(0.1f);
    EXPECT_EQ(audio->mixer().freeVoiceCount(), 32u);
}

TEST_F(SoundManagerTest, FadedCopyGoesSilentButKeepsPlaying) {
    frame([&] { manager->Play(ESoundType::SFX_Repair_Sponge, level); });
    manager->FadeOut(ESoundType::SFX_Repair_Sponge, level, 2.0f);
    const eng::Ref<SoundController> copy = manager->ActivateList()[0];
    run(1.0f);
    // Halfway through the 2 s fade the volume is about 0.5. One frame changes it by 0.05 / 2 =
    // 0.025, so the tolerance of 0.03 allows for being a frame off.
    EXPECT_NEAR(copy->Volume(), 0.5f, 0.03f);
    run(1.1f);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.0f);
    // The fade ended at 2.1 s with the volume held at 0. Silence does not end a looping copy: it
    // stays in the list until Stop.
    run(1.0f);
    EXPECT_TRUE(manager->IsPlaying(ESoundType::SFX_Repair_Sponge, level));
    manager->Stop(ESoundType::SFX_Repair_Sponge, level);
    frame();
    EXPECT_TRUE(manager->ActivateList().empty());
}

TEST_F(SoundManagerTest, VolumeChangesAtOnceAndCopiesInheritTheTemplates) {
    manager->Play(ESoundType::SFX_BGM_Game);
    manager->SetVolume(ESoundType::SFX_BGM_Game, 0.3f);
    EXPECT_FLOAT_EQ(templateSource(ESoundType::SFX_BGM_Game).volume(), 0.3f);
    // The copy takes the template's volume, 0.3, at the moment it is made. From then on the two
    // are separate, and setting the copy to 0.8 leaves the template at 0.3.
    frame([&] { manager->Play(ESoundType::SFX_BGM_Game, level); });
    const eng::Ref<SoundController> copy = manager->ActivateList()[0];
    EXPECT_FLOAT_EQ(copy->Volume(), 0.3f);
    manager->SetVolume(ESoundType::SFX_BGM_Game, level, 0.8f);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(templateSource(ESoundType::SFX_BGM_Game).volume(), 0.3f);
}

TEST_F(SoundManagerTest, CopiesKeepTheirWorldPlacement) {
    eng::SceneObject& templ = *managerObject->findChild("SFX_Dig_PickUp");
    // The copy keeps the world position (10, 20) even though its parent stands at (100, 50). Had
    // it kept the template's local offset instead, it would end up at (110, 70).
    templ.transform().setPosition({10, 20, 0});
    frame([&] { manager->Play(ESoundType::SFX_Dig_PickUp, level); });
    const eng::Vec3 at = manager->ActivateList()[0]->transform().position();
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(at.y, 20.0f, 1e-4f);
}

TEST_F(SoundManagerTest, UnknownTypesAbsentParentsAndSilentControllersAreNoOps) {
    // The fixture has no template for this type, so neither form of Play has anything to start.
    manager->Play(ESoundType::SFX_Map_Whale);
    manager->Play(ESoundType::SFX_Map_Whale, level);
    // An explicit null parent selects the overload for copies. It does nothing and does not fall
    // back to playing the template, as the last IsPlaying check below confirms.
    manager->Play(ESoundType::SFX_Dig_PickUp, nullptr);
    manager->Stop(ESoundType::Unknown, level);
    manager->FadeOut(ESoundType::SFX_Map_Whale, nullptr, 1.0f);
    manager->SetVolume(ESoundType::SFX_Map_Whale, 0.5f);
    EXPECT_TRUE(manager->ActivateList().empty());
    EXPECT_FALSE(manager->IsPlaying(ESoundType::SFX_Map_Whale));
    EXPECT_FALSE(manager->IsPlaying(ESoundType::SFX_Dig_PickUp, nullptr));

    // A controller without an AudioSource accepts these calls and does nothing; Volume() answers
    // -1 to say that there is no source to ask.
    SoundController& mute = world.createObject("Mute").addComponent<SoundController>();
    mute.Init();
    mute.Play();
    mute.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(mute.Volume(), -1.0f);
    EXPECT_FALSE(mute.IsPlaying());
}

TEST_F(SoundManagerTest, FirstTemplateOfATypeWins) {
    SoundManager& fresh = world.createObject("Fresh").addComponent<SoundManager>();
    SoundController& first = addTemplate(ESoundType::SFX_Map_Whale, 0.5f, false, &fresh.object());
    // The second template sits one level deeper, so the warning also proves that Init searches
    // below the direct children. The different lengths and loop flags do not matter: the one found
    // first is kept.
    eng::SceneObject& group = world.createObject("More", &fresh.object());
    SoundController& second = addTemplate(ESoundType::SFX_Map_Whale, 5.0f, true, &group);
    eng::LogCapture capture;
    fresh.Init();
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "second template of SFX_Map_Whale"));
    fresh.Play(ESoundType::SFX_Map_Whale);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
}

TEST_F(SoundManagerTest, GeneratorBindsClipsByNameAndMarksTheRest) {
    SoundManager& authored = world.createObject("Authored").addComponent<SoundManager>();
    struct Child { const char* clip; bool hasSource; };
    // Covers one case each: a clip that matches a type, one that matches none, a repeat of the
    // first, a source without a clip, and a child without a source. The last clip name goes unused
    // because the loop skips that child.
    const Child children[] = {{"BGM_Home", true}, {"Whistle", true}, {"BGM_Home", true}, {nullptr, true}, {"Map_Whale", false}};
    for (const Child& c : children) {
        eng::SceneObject& child = world.createObject("child", &authored.object());
        if (!c.hasSource) continue;
        auto& source = child.addComponent<eng::AudioSource>();
        if (c.clip) source.setClip(clipOf(0.1f, c.clip));
    }
    authored.object().child(0)->addComponent<SoundController>().SetSoundType(ESoundType::SFX_Map_Buddha);  // replaced

    authored.GenerateSoundController();
    struct Expect { const char* name; ESoundType type; bool controller; };
    // Lists the results in child order. The type is looked up as SFX_ plus the clip name, so
    // BGM_Home becomes SFX_BGM_Home. A clip that is unmatched or already taken still gets a
    // controller, but with type Unknown and a marked name. Without a clip only the name changes,
    // and without a source the child is left as it was.
    const Expect expected[] = {
        {"SFX_BGM_Home", ESoundType::SFX_BGM_Home, true},
        {"Unknown_SFX_Whistle", ESoundType::Unknown, true},
        {"Duplicated_BGM_Home", ESoundType::Unknown, true},
        {"Unknown", ESoundType::Unknown, false},
        {"child", ESoundType::Unknown, false},
    };
    ASSERT_EQ(authored.object().childCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const eng::SceneObject& child = *authored.object().child(i);
        EXPECT_EQ(child.name(), expected[i].name) << i;
        const SoundController* controller = child.component<SoundController>();
        ASSERT_EQ(controller != nullptr, expected[i].controller) << i;
        if (controller) {
            EXPECT_EQ(controller->GetSoundType(), expected[i].type) << i;
        }
        // At most the source and one controller. The first child started with a controller of
        // another type, so a third component would mean that the old one was kept beside the new.
        EXPECT_LE(child.componentCount(), 2u) << i;
    }
}

}  // namespace

// The back buttons of the shell reach the sound manager only through the
// small interface it implements; their click is a copy under the button.
TEST_F(SoundManagerTest, BackButtonClickIsACopyUnderTheButton) {
    // The fixture's constructor has already run Init, so this template stays unknown until Init is
    // called again below.
    addTemplate(ESoundType::SFX_General_BackButton, 0.2f, false);
    {
        eng::LogCapture quiet;  // registering again warns about the templates already known
        manager->Init();
    }
    eng::SceneObject& button = world.createObject("BackButton");
    rv::BackButtonSound& sound = *manager;
    frame([&] { sound.PlayBackButtonSound(button); });
    EXPECT_TRUE(manager->IsPlaying(ESoundType::SFX_General_BackButton, &button));
}
