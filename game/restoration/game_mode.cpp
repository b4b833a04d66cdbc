/*
 * Takes one relic through Discovery, Dig, Clean and Repair. Init puts a copy of each stage scene
 * into its UI container and points the container's finish callback at OnFinish, which switches to
 * the next state; the begin and end methods show and hide that stage's controllers and let it be
 * played. Finishing Repair reports the relic as repaired, while OnBack leaves from whichever stage
 * is running. The containers outlive the mode, so both ways out clear all four.
 */
#include "game/restoration/game_mode.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/decode_ahead.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/game_play_scene.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/transition_scene.h"

namespace rv {

namespace {

// Null when there is no sound manager; callers then go on silently.
SoundManager* Sound() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }

void Activate(const char* name) {
    if (UIManager* ui = UIManager::Instance()) ui->ActiveController(name);
}

// One line per stage, so a run's log tells how far the level got.
void LogStage(const eng::Ref<CulturalRelic>& relic, const char* stage) {
    // A relic that is missing or already gone is logged as level -1.
    const int id = relic ? relic->GetID() : -1;
    eng::log::info("restoration", "level " + std::to_string(id) + ": " + stage);
}

void Deactivate(const char* name) {
    if (UIManager* ui = UIManager::Instance()) ui->DeactiveController(name);
}

}  // namespace

// --- the base ---------------------------------------------------------------------

std::unique_ptr<GameMode> GameMode::CreateGameMode(EGameMode mode) {
    // Four categories share one mode class. Any other value gives null, which the caller has to
    // check.
    switch (mode) {
        case EGameMode::BronzeAndCeramic:
        case EGameMode::WoodwareAndLacquerware:
        case EGameMode::CalligraphyAndPainting:
        case EGameMode::Mural: return std::make_unique<BronzeAndCeramicGameMode>();
        default: return nullptr;
    }
}

void GameMode::Init(User*, CulturalRelic* relic) {
    InitStates();
    // Kept in a member because UnsetOnBackCallback needs the same registration again to remove it.
    _onBackRegistration = Bound(&GameMode::OnBack);
    if (UIManager* ui = UIManager::Instance()) ui->SetOnBackCallback(_onBackRegistration);
    _culturalRelic = relic;
}

void GameMode::OnBack() {
    // With no callback set, the registration stays in place. BronzeAndCeramicGameMode::OnBack
    // still does its own clearing after this returns.
    if (!_onBackCallback) return;
    // Copied first: the flow's callback drops this mode's registration and may
    // uninitialise the mode.
    const Function<> callback = _onBackCallback;
    callback();
    if (UIManager* ui = UIManager::Instance()) ui->UnsetOnBackCallback(_onBackRegistration);
}

void GameMode::OnCulturalRelicRepaired() {
    if (_onCulturalRelicRepairedCallback) _onCulturalRelicRepairedCallback(_culturalRelic.get());
}

// --- the restoration mode ---------------------------------------------------------

BronzeAndCeramicGameMode::BronzeAndCeramicGameMode() {
    RV_REGISTER_STATE(discovery);
    RV_REGISTER_STATE(dig);
    RV_REGISTER_STATE(clean);
    RV_REGISTER_STATE(repair);
    // Just begin and end methods are registered: the mode has no work per frame, and stages move
    // on through OnFinish.
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_DiscoveryBegin);
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_DiscoveryEnd);
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_DigBegin);
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_DigEnd);
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_CleanBegin);
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_CleanEnd);
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_RepairBegin);
    RV_REGISTER_STATE_METHOD(BronzeAndCeramicGameMode, State_RepairEnd);
}

// Makes sure that each of the four template paths leads to an object carrying a GamePlayScene. The
// first failure ends the check with a message naming the relic, its object and the field; on
// success `problem` is left untouched.
bool BronzeAndCeramicGameMode::CheckTemplates(CulturalRelic& relic, std::string& problem) {
    const CulturalRelicData& data = relic.GetData();
    const std::pair<const char*, const std::string*> stages[] = {
        {"_discoveryScene", &data._discoveryScene},
        {"_digScene", &data._digScene},
        {"_cleanScene", &data._cleanScene},
        {"_repairScene", &data._repairScene},
    };
    for (const auto& [field, path] : stages) {
        const std::string where = "relic " + std::to_string(relic.GetID()) + " (" + relic.object().name() + "): " + field;
        std::string error;
        eng::SceneObject* found = relic.FindTemplate(*path, &error);
        if (found == nullptr) {
            problem = where + ": " + error;
            return false;
        }
        if (found->component<GamePlayScene>() == nullptr) {
            problem = where + ": the template \"" + *path + "\" carries no stage scene";
            return false;
        }
    }
    return true;
}

// Asks for the relic's complete picture and all its item and body pieces to be decoded early.
// Without a DecodeAhead in the world nothing is requested, and a name that matches no sprite is
// passed over without a message.
void BronzeAndCeramicGameMode::DecodePicturesAhead(const CulturalRelic& relic) {
    eng::World& world = relic.world();
    eng::DecodeAhead* ahead = eng::DecodeAhead::of(world);
    if (ahead == nullptr) return;
    const CulturalRelicData& data = relic.GetData();
    auto request = [&](const std::string& name) {
        if (const auto sprite = eng::findSprite(world, name)) ahead->request(sprite->texture());
    };
    request(data._completePicture);
    for (const std::string& piece : data._itemPiece) request(piece);
    for (const std::string& piece : data._bodyPiece) request(piece);
}

GameScene* BronzeAndCeramicGameMode::Container(const char* name) const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->Controller<GameScene>(name) : nullptr;
}

void BronzeAndCeramicGameMode::Init(User* user, CulturalRelic* relic) {
    GameMode::Init(user, relic);
    if (UIManager* ui = UIManager::Instance()) ui->SetOnBackCallback(_onBackRegistration);
    // Without a relic no state is entered: CurrentStage stays Unknown, and both SkipTo and
    // OnFinish do nothing.
    if (relic == nullptr) return;
    // One row per stage. `container` is a reference to the mode's own member, so assigning through
    // the row in the loop below fills that member; `copy` is the relic's method that supplies the
    // scene.
    struct Stage {
        const char* name;
        eng::Ref<GameScene>& container;
        eng::Ref<eng::SceneObject> (CulturalRelic::*copy)();
    };
    const Stage stages[] = {
        {DISCOVERY_SCENE_NAME, _discoveryGamePlayScene, &CulturalRelic::GetDiscoveryScene},
        {DIG_SCENE_NAME, _digGamePlayScene, &CulturalRelic::GetDigScene},
        {CLEAN_SCENE_NAME, _cleanGamePlayScene, &CulturalRelic::GetCleanScene},
        {REPAIR_SCENE_NAME, _repairGamePlayScene, &CulturalRelic::GetRepairScene},
    };
    for (const Stage& stage : stages) {
        stage.container = Container(stage.name);
        GameScene* container = stage.container.get();
        // A stage without a container keeps an empty reference, which is tested at each later use.
        // Its state can still be entered, but no container of its own will report it finished.
        if (container == nullptr) continue;
        container->SetScene((relic->*stage.copy)().get(), *relic);
        container->SetFinishCallback(Bound(&BronzeAndCeramicGameMode::OnFinish));
    }
    if (UIManager* ui = UIManager::Instance()) _bexoScene = ui->Controller<BexoScene>(BEXO_SCENE_NAME);
    // All stages are locked before the first state begins, as each begin method unlocks its own
    // with CanPlay. Done after SwitchState, this loop would lock Discovery again.
    for (const Stage& stage : stages)
        if (GameScene* container = stage.container.get()) container->SetCantPlay();
    SwitchState(discovery);
}

// Gives up the back registration and nothing else; the scenes are cleared in OnFinish and OnBack.
void BronzeAndCeramicGameMode::Uninit() {
    if (UIManager* ui = UIManager::Instance()) ui->UnsetOnBackCallback(_onBackRegistration);
}

// Unknown before Init has entered Discovery and again once Repair is finished.
BronzeAndCeramicGameMode::EStage BronzeAndCeramicGameMode::CurrentStage() const {
    if (IsState(discovery)) return EStage::Discovery;
    if (IsState(dig)) return EStage::Dig;
    if (IsState(clean)) return EStage::Clean;
    if (IsState(repair)) return EStage::Repair;
    return EStage::Unknown;
}

// Goes through each stage in between, so their begin and end methods run as in normal play. From
// Discovery to Clean, OnFinish is called twice: to Dig, then to Clean. An earlier or equal stage
// changes nothing, and the loop halts at Repair because one more OnFinish would complete the
// relic. The comparison relies on EStage values rising in playing order.
void BronzeAndCeramicGameMode::SkipTo(EStage stage) {
    while (CurrentStage() != EStage::Unknown && static_cast<int>(CurrentStage()) < static_cast<int>(stage) &&
           CurrentStage() != EStage::Repair)
        OnFinish();
}

void BronzeAndCeramicGameMode::OnFinish() {
    if (IsState(discovery)) {
        SwitchState(dig);
    } else if (IsState(dig)) {
        SwitchState(clean);
    } else if (IsState(clean)) {
        SwitchState(repair);
    } else if (IsState(repair)) {
        // The state is dropped before the relic is reported, so another finish arriving during the
        // callback matches no stage and cannot report it twice.
        SwitchState(static_cast<State*>(nullptr));
        // Kept alive through the call: the flow drops the mode in it.
        const std::shared_ptr<int> keep = _lifetime;
        OnCulturalRelicRepaired();
        ClearScenes();
        Deactivate(REPAIR_SCENE_NAME);
        Deactivate(BEXO_SCENE_NAME);
    }
}

// Clears all four containers, not just the current one, because Init filled them all in advance.
void BronzeAndCeramicGameMode::ClearScenes() {
    for (GameScene* container : {_discoveryGamePlayScene.get(), _digGamePlayScene.get(), _cleanGamePlayScene.get(),
                                 _repairGamePlayScene.get()})
        if (container) container->ClearScene();
}

void BronzeAndCeramicGameMode::OnBack() {
    const std::shared_ptr<int> keep = _lifetime;
    // Chosen before the callback runs, since that may uninitialise the mode. It stays null when no
    // stage is running.
    const char* current = IsState(discovery) ? DISCOVERY_SCENE_NAME
                          : IsState(dig)     ? DIG_SCENE_NAME
                          : IsState(clean)   ? CLEAN_SCENE_NAME
                          : IsState(repair)  ? REPAIR_SCENE_NAME
                                             : nullptr;
    // Containers outlive the mode: nothing of this level may call back into it.
    if (GameScene* container = _discoveryGamePlayScene.get())
        if (TransitionScene* transition = container->Transition()) transition->ClearCallbacks();
    GameMode::OnBack();
    ClearScenes();
    // The music starts in State_DiscoveryBegin and no stage's end method stops it, so leaving has
    // to.
    if (SoundManager* sound = Sound()) sound->Stop(ESoundType::SFX_BGM_Game);
    Deactivate(BEXO_SCENE_NAME);
    // No state switch is made here to run the stage's end method, so its controller is hidden by
    // the name taken above.
    if (current != nullptr) Deactivate(current);
}

// --- the stages -------------------------------------------------------------------

void BronzeAndCeramicGameMode::State_DiscoveryBegin() {
    LogStage(_culturalRelic, "Discovery");
    if (SoundManager* sound = Sound()) sound->Play(ESoundType::SFX_BGM_Game);
    Activate(DISCOVERY_SCENE_NAME);
    // Activated once for the whole level: later stages activate only their own controller, and
    // this one goes away in OnFinish or OnBack.
    Activate(BEXO_SCENE_NAME);
    if (GameScene* container = _discoveryGamePlayScene.get()) container->CanPlay(EBexoTool::Pickaxe);
}

void BronzeAndCeramicGameMode::State_DiscoveryEnd() { Deactivate(DISCOVERY_SCENE_NAME); }

// The dray is shown for this stage alone; State_DigEnd hides it again.
void BronzeAndCeramicGameMode::State_DigBegin() {
    LogStage(_culturalRelic, "Dig");
    Activate(DIG_SCENE_NAME);
    if (BexoScene* bexo = _bexoScene.get()) bexo->ShowDray(true);
    if (GameScene* container = _digGamePlayScene.get()) container->CanPlay(EBexoTool::Shovel);
}

void BronzeAndCeramicGameMode::State_DigEnd() {
    Deactivate(DIG_SCENE_NAME);
    if (BexoScene* bexo = _bexoScene.get()) {
        bexo->ShowDray(false);
        // Hides Bexo for the stages that follow, while the controller activated in Discovery stays
        // active.
        bexo->ShowBexo(false);
    }
}

void BronzeAndCeramicGameMode::State_CleanBegin() {
    LogStage(_culturalRelic, "Clean");
    Activate(CLEAN_SCENE_NAME);
    // Clean and Repair pass Unknown, where the first two stages name a tool.
    if (GameScene* container = _cleanGamePlayScene.get()) container->CanPlay(EBexoTool::Unknown);
}

void BronzeAndCeramicGameMode::State_CleanEnd() { Deactivate(CLEAN_SCENE_NAME); }

void BronzeAndCeramicGameMode::State_RepairBegin() {
    LogStage(_culturalRelic, "Repair");
    Activate(REPAIR_SCENE_NAME);
    if (GameScene* container = _repairGamePlayScene.get()) container->CanPlay(EBexoTool::Unknown);
}

// Serves the way out through OnFinish; OnBack hides the same controller by name.
void BronzeAndCeramicGameMode::State_RepairEnd() { Deactivate(REPAIR_SCENE_NAME); }

}  // namespace rv
