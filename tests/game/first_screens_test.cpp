// The first screens of the game's own scene as a family meets them: the music
// after Play, and the parental gate on windows of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/audio/audio_source.h"
#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/image.h"
#include "game/app/game_types.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/parent_lock.h"
#include "game/app/shell/ui_manager.h"
#include "game/effects/sound_controller.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/clean_materials.h"
#include "tests/support/scenario.h"

namespace rv {
namespace {

// The main scene, started the way the entry point starts it, on a screen of the given size.
class MainSceneWorld {
public:
    explicit MainSceneWorld(eng::ScreenSize screen) : scenario_({1.0f / 60, screen}), scope_(scenario_.world()) {
        eng::EngineSetup setup;
        setup.contentFolder = RV_SOURCE_DIR "/content";
        eng::installEngineSystems(world(), setup);
        auto& device = world().addSystem<eng::FixedDeviceServices>();
        device.language = "English";
        device.dataFolder = ::testing::TempDir() + "rv-first-screens";
        const eng::SceneTypes types = MakeSceneTypes();
        AddCleanMaterials(assets_);  // the colouring screen names its material
        const eng::SceneLoader loader(types, assets_, RV_SOURCE_DIR "/content");
        const auto loaded = loader.load(world(), "scenes/main.json");
        error_ = loaded.error;
        if (loaded) root_ = loaded.root->ref();
    }

    eng::test::Scenario& scenario() { return scenario_; }
    eng::World& world() { return scenario_.world(); }
    const std::string& error() const { return error_; }
    bool loaded() const { return static_cast<bool>(root_); }
    eng::SceneObject& ui(const std::string& path) {
        eng::SceneObject* found = root_ ? root_->find("UI/" + path) : nullptr;
        if (found == nullptr) ADD_FAILURE() << "no object UI/" << path;
        return found ? *found : *root_;
    }
    std::string flowState() { return world().findComponent<MainGameStateMachine>()->Flow().GetCurStateName(); }

    // The screen rectangle's corners of an object, through its canvas's camera.
    std::array<eng::Vec2, 4> screenCorners(const eng::SceneObject& o) {
        const eng::Transform& t = o.transform();
        const eng::Rect r = t.rect();
        const eng::Camera* camera = o.componentInParent<eng::Canvas>(true)->rootCanvas()->camera.get();
        std::array<eng::Vec2, 4> corners;
        const eng::Vec2 local[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
        for (int i = 0; i < 4; ++i) corners[i] = eng::worldToScreenPoint(camera, t.transformPoint(eng::Vec3(local[i])));
        return corners;
    }
    bool onScreen(const eng::SceneObject& o) {
        const eng::ScreenSize s = world().screenSize();
        const float slack = 0.5f;  // rounding at the window's edge
        return std::ranges::all_of(screenCorners(o), [&](eng::Vec2 p) {
            return p.x >= -slack && p.y >= -slack && p.x <= s.width + slack && p.y <= s.height + slack;
        });
    }

    // The music loops that sound right now.
    std::vector<ESoundType> loopsPlaying() {
        std::vector<ESoundType> playing;
        for (auto* controller : root_->componentsInChildren<SoundController>(true)) {
            const auto* source = controller->object().component<eng::AudioSource>();
            if (source && source->loop() && source->isPlaying()) playing.push_back(controller->GetSoundType());
        }
        return playing;
    }
    bool playing(ESoundType type) {
        for (auto* controller : root_->componentsInChildren<SoundController>(true))
            if (controller->GetSoundType() == type)
                if (const auto* source = controller->object().component<eng::AudioSource>(); source && source->isPlaying())
                    return true;
        return false;
    }

private:
    eng::test::Scenario scenario_;
    LoadedWorld::Scope scope_;
    eng::AssetLibrary assets_{RV_BINARY_DIR "/content/art"};
    eng::Ref<eng::SceneObject> root_;
    std::string error_;
};

TEST(FirstScreens, AfterPlayOneMusicLoopPlaysAndTheStartJingleEnds) {
    MainSceneWorld game({1920, 1080});
    ASSERT_TRUE(game.loaded()) << game.error();
    game.scenario().runSeconds(1.0f);  // the start button has grown in
    EXPECT_EQ(game.loopsPlaying(), std::vector<ESoundType>{ESoundType::SFX_BGM_Title});

    game.scenario().tapOn(game.ui("StartScreen/StartButton"));
    game.scenario().runSeconds(0.4f);  // the button jump and shrink; the jingle starts with the slide
    EXPECT_TRUE(game.playing(ESoundType::SFX_BGM_GMStart));
    for (int frame = 0; frame < 6 * 60; ++frame) {
        game.scenario().runFrames(1);
        ASSERT_EQ(game.loopsPlaying(), std::vector<ESoundType>{ESoundType::SFX_BGM_Map}) << "frame " << frame;
    }
    EXPECT_FALSE(game.playing(ESoundType::SFX_BGM_GMStart)) << "the start jingle plays once";
    EXPECT_EQ(game.flowState(), "levelscreen");
}

// Tall, small and wide windows all show the whole gate: every digit and the
// close button can be tapped, and the right answer opens the settings, whose
// panel fits as well.
TEST(FirstScreens, GateAndSettingsFitWindowsOfEveryShape) {
    for (const eng::ScreenSize screen : {eng::ScreenSize{1080, 1920}, eng::ScreenSize{800, 600}, eng::ScreenSize{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        MainSceneWorld game(screen);
        ASSERT_TRUE(game.loaded()) << game.error();
        game.scenario().runSeconds(1.0f);
        for (const char* path : {"StartScreen/StartButton", "StartScreen/SettingButton", "StartScreen/Title"})
            EXPECT_TRUE(game.onScreen(game.ui(path))) << path;

        game.scenario().tapOn(game.ui("StartScreen/SettingButton"));
        game.scenario().runFrames(1);
        ASSERT_TRUE(UIManager::Instance()->IsActive("ParentLock"));
        for (int digit = 1; digit <= 9; ++digit)
            EXPECT_TRUE(game.onScreen(game.ui("ParentLock/Digits/Digit" + std::to_string(digit)))) << digit;
        EXPECT_TRUE(game.onScreen(game.ui("ParentLock/ExitButton")));
        EXPECT_TRUE(game.onScreen(game.ui("ParentLock/Panel")));

        const int answer = UIManager::Instance()->Controller<ParentLock>("ParentLock")->Result();
        game.scenario().tapOn(game.ui("ParentLock/Digits/Digit" + std::to_string(answer)));
        game.scenario().runFrames(2);
        ASSERT_EQ(game.flowState(), "settingscreen");
        for (const char* path : {"SettingScreen/Panel", "SettingScreen/Privacy Policy", "SettingScreen/Support",
                                 "SettingScreen/BackButton"})
            EXPECT_TRUE(game.onScreen(game.ui(path))) << path;
    }
}

// The backdrops behind the design area fill the whole window in their own
// proportions: what does not fit is cut off, nothing is stretched.
TEST(FirstScreens, BackdropsFillTheWindowWithoutStretching) {
    for (const eng::ScreenSize screen : {eng::ScreenSize{1080, 1920}, eng::ScreenSize{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        MainSceneWorld game(screen);
        ASSERT_TRUE(game.loaded()) << game.error();
        game.scenario().runFrames(1);
        for (const char* path : {"StartScreen", "Backdrop", "SettingScreen"}) {
            const auto* image = game.ui(path).component<eng::Image>();
            ASSERT_TRUE(image && image->sprite) << path;
            const auto corners = game.screenCorners(game.ui(path));
            EXPECT_NEAR(corners[2].x - corners[0].x, screen.width, 1) << path << " covers the window";
            EXPECT_NEAR(corners[2].y - corners[0].y, screen.height, 1) << path;
            // The part of the picture drawn has the window's proportions.
            const eng::Vec2 picture = image->sprite->pixelRect().size;
            const eng::Rect shown = image->drawUvRect();
            const float drawnAspect = (shown.size.x * picture.x / image->sprite->uvRect().size.x) /
                                      (shown.size.y * picture.y / image->sprite->uvRect().size.y);
            EXPECT_NEAR(drawnAspect, float(screen.width) / float(screen.height), 0.01f) << path;
        }
    }
}

}  // namespace
}  // namespace rv
