// One frame of the heaviest Clean stage: eight dirty pieces on the table,
// the brush handed out, a finger rubbing one of them. The frame covers touch
// tracking, pointer dispatch over the pieces, the mask clearing its disc, the
// particle and sound managers, and the stage's common step, in which every
// piece asks its mask whether it is clean. Drawing is not part of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_raycaster.h"
#include "game/app/game_types.h"
#include "game/app/shell/touch_controller.h"
#include "game/data/cultural_relic.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/clean_materials.h"
#include "game/restoration/dirt_material.h"

namespace {

constexpr int kPieces = 8;
constexpr int kPieceSize = 300;

// The stage with the brush already in the finger (no guide hand here).
class BrushInHand : public rv::CleanGamePlayScene {
public:
    void GiveBrush() {
        SetAllReadyToClean(rv::ECleanStage::Clean_LV1, false, rv::ESoundType::SFX_Clean_Brush,
                           rv::EParticleType::FX_CleanBubble);
    }
};

// The entry component's share of the frame: the managers, then the stage.
class Tick : public eng::Component {
public:
    eng::Ref<BrushInHand> stage;

protected:
    void update() override {
        rv::ParticleManager::Instance()->OnUpdate();
        rv::SoundManager::Instance()->OnUpdate();
        if (BrushInHand* s = stage.get()) s->OnUpdate();
    }
};

std::shared_ptr<eng::Sprite> piecePicture(int i) {
    auto t = std::make_shared<eng::Texture>(kPieceSize, kPieceSize, eng::Color32{180, 120, 70, 255},
                                            "piece " + std::to_string(i));
    return eng::Sprite::over(t);
}

void BM_Level_CleanFrame(benchmark::State& state) {
    eng::log::setMinimumLevel(eng::LogLevel::Warning);
    eng::HeadlessApp app;
    eng::World& world = app.world();
    rv::LoadedWorld::Scope scope(world);
    rv::TouchController::Instance().Reset();
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = RV_BINARY_DIR "/content/art";
    eng::installEngineSystems(world, setup);
    eng::AssetLibrary& assets = world.system<eng::AssetSystem>()->library();
    rv::AddCleanMaterials(assets);
    const eng::SceneTypes types = rv::MakeSceneTypes();
    const eng::SceneLoader loader(types, assets, setup.contentFolder);
    for (const char* managers : {"particles/particle_manager.json", "sounds/sound_manager.json"})
        if (!loader.load(world, managers)) return state.SkipWithError(managers);
    rv::ParticleManager::Instance()->Init();
    rv::SoundManager::Instance()->Init();

    eng::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<eng::Canvas>();
    canvas.addComponent<eng::PointerRaycaster>();
    eng::SceneObject& stageObject = world.createObject("CleanStage", &canvas);
    stageObject.transform().makeRect();
    stageObject.transform().setAnchors({0, 0}, {1, 1});
    stageObject.transform().setSizeDelta({0, 0});
    rv::CulturalRelicData data;
    data._gameMode = rv::EGameMode::BronzeAndCeramic;
    for (int i = 0; i < kPieces; ++i) {
        const std::string name = "bench/piece_" + std::to_string(i);
        assets.addSprite(name, piecePicture(i));
        data._itemPiece.push_back(name);
        eng::SceneObject& slot = world.createObject("DirtyItemPiece_" + std::to_string(i + 1), &stageObject);
        eng::Transform& t = slot.transform();
        t.makeRect();
        t.setAnchors({0, 0}, {0, 0});
        t.setSizeDelta({320, 320});
        t.setAnchoredPosition({240.0f + 480 * (i % 4), 300.0f + 480 * (i / 4)});
        slot.addComponent<eng::Image>();
        slot.addComponent<rv::MaskPicture>()._material = assets.material(rv::DIRT_MATERIAL_NAME);
        slot.addComponent<rv::DirtyItemPiece>()._index = i + 1;
    }
    auto& relic = world.createObject("Relic").addComponent<rv::CulturalRelic>();
    relic.SetData(data);
    auto& stage = stageObject.addComponent<BrushInHand>();
    world.createObject("Entry").addComponent<Tick>().stage = &stage;
    app.runFrame();
    stage.Init(relic);
    stage.GiveBrush();
    if (stage.Pieces().size() != kPieces) return state.SkipWithError("the pieces were not dealt");

    const eng::Vec2 centre{240, 300};
    app.input().fingerDown(0, centre);
    app.runFrames(2);
    float angle = 0;
    for (auto _ : state) {
        // Round and round inside the first piece, wider and narrower.
        angle += 0.15f;
        const float r = 60 + 50 * std::sin(angle * 0.13f);
        app.input().fingerMove(0, {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
        app.runFrame();
    }
    const rv::DirtyItemPiece& rubbed = *stage.Pieces().front();
    if (rubbed.Mask()->ClearedTexels() == 0) state.SkipWithError("the finger rubbed nothing off");
    if (!rubbed.IsReadyToClean()) state.SkipWithError("the rubbed piece came clean");
}
BENCHMARK(BM_Level_CleanFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
