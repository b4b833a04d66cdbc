#include "game/app/main_game_state_machine.h"

#include "engine/core/world.h"
#include "game/app/device_access.h"
#include "game/app/shell/game_play_statics.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/game_data_manager.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/framework/loaded_world.h"

namespace rv {

MainGameStateMachine::MainGameStateMachine() {
    RV_REGISTER_STATE(idle);
    RV_REGISTER_STATE_METHOD(MainGameStateMachine, State_IdleBegin);
    RV_REGISTER_STATE_METHOD(MainGameStateMachine, State_IdleUpdate);
}

void MainGameStateMachine::start() {
    // The managers are scene singletons of the loaded world. An entry point
    // that has not named it yet gets this component's world.
    if (LoadedWorld::Get() == nullptr) LoadedWorld::Set(&world());
    GamePlayStatics::_language = DeviceLanguageOf(world());
    Localization::SetLocale(GamePlayStatics::_language);
    StartManagers();
    _flow->Init();
    InitStates();
    SwitchState(idle);
}

// The order matters: the screens' Init may play sounds and effects, and the
// flow reads the save and the catalogue as soon as it is entered.
void MainGameStateMachine::StartManagers() {
    // The museum's render-layer manager is initialised first once it exists.
    if (ParticleManager* particles = ParticleManager::Instance()) particles->Init();
    if (SoundManager* sound = SoundManager::Instance()) sound->Init();
    // The save manager read the file when its object was created; reading it
    // again here picks up what start-up code before this one may have changed.
    if (GameDataManager* data = GameDataManager::Instance()) data->Load();
    if (CulturalRelicCenter* relics = CulturalRelicCenter::Instance()) relics->Init();
    if (UIManager* ui = UIManager::Instance()) ui->Init();
}

void MainGameStateMachine::update() {
    // A missing manager was reported once at start; the frame goes on without it.
    // The render-layer manager is ticked first once it exists.
    if (ParticleManager::Exist()) ParticleManager::Instance()->OnUpdate();
    if (SoundManager::Exist()) SoundManager::Instance()->OnUpdate();
    if (UIManager::Exist()) UIManager::Instance()->OnUpdate();
    UpdateState();
}

void MainGameStateMachine::State_IdleBegin() { _flow->OnEnterGame(); }

void MainGameStateMachine::State_IdleUpdate() { _flow->OnUpdate(); }

}  // namespace rv
