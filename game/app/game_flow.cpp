/*
 * Drives the game as a state machine whose states have Begin, Update and End methods. OnEnterGame
 * picks the user and opens the start screen or a requested level. A chosen level passes through
 * EnterLevel, which starts the covering transition, then OnLevelCovered and OnSelectLevel into the
 * game state, where the game mode is created; a repaired relic leads on to the museum. The members
 * _pendingRelic, _pendingStage, _mode and _culturalRelic carry the choice between these steps, so
 * they are set before the step that reads them. A finished game mode is set aside and freed later,
 * because it may still be running its callback.
 */
#include "game/app/game_flow.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/device_access.h"
#include "game/app/level_launch.h"
#include "game/app/museum_game_mode.h"
#include "game/app/parent_lock.h"
#include "game/app/shell/ui_manager.h"
#include "game/app/start_screen.h"
#include "game/data/cultural_relic.h"
#include "game/data/game_data_manager.h"
#include "game/data/user.h"
#include "game/data/user_serialized_data.h"
#include "game/effects/sound_manager.h"
#include "game/data/cultural_relic_center.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/transition_scene.h"
#include "game/services/sdk_manager.h"
#include "game/roadmap/level_screen.h"
#include "game/roadmap/roadmap_car.h"
#include "game/museum/museum_game_play_scene.h"

namespace rv {

namespace {

// The flow runs silently without a sound manager.
SoundManager* Sound() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }

void Play(ESoundType type) {
    if (SoundManager* sound = Sound()) sound->Play(type);
}

void Stop(ESoundType type) {
    if (SoundManager* sound = Sound()) sound->Stop(type);
}

// The museum plays the same music as the game, only quieter; State_MuseumScreenEnd sets the game
// volume again.
constexpr float kMuseumMusicVolume = 0.3f;
constexpr float kGameMusicVolume = 0.6f;

}  // namespace

GameFlow::GameFlow() {
    // The states and their methods are registered in the constructor, before OnEnterGame makes the
    // first switch. The game state has no End method in this list: the callbacks that leave it
    // retire the game mode themselves.
    RV_REGISTER_STATE(startscreen);
    RV_REGISTER_STATE(levelscreen);
    RV_REGISTER_STATE(settingscreen);
    RV_REGISTER_STATE(crosspromotionscreen);
    RV_REGISTER_STATE(game);
    RV_REGISTER_STATE(museumscreen);
    RV_REGISTER_STATE_METHOD(GameFlow, State_StartScreenBegin);
    RV_REGISTER_STATE_METHOD(GameFlow, State_StartScreenUpdate);
    RV_REGISTER_STATE_METHOD(GameFlow, State_StartScreenEnd);
    RV_REGISTER_STATE_METHOD(GameFlow, State_LevelScreenBegin);
    RV_REGISTER_STATE_METHOD(GameFlow, State_LevelScreenEnd);
    RV_REGISTER_STATE_METHOD(GameFlow, State_SettingScreenBegin);
    RV_REGISTER_STATE_METHOD(GameFlow, State_SettingScreenEnd);
    RV_REGISTER_STATE_METHOD(GameFlow, State_CrossPromotionScreenBegin);
    RV_REGISTER_STATE_METHOD(GameFlow, State_CrossPromotionScreenEnd);
    RV_REGISTER_STATE_METHOD(GameFlow, State_GameBegin);
    RV_REGISTER_STATE_METHOD(GameFlow, State_GameUpdate);
    RV_REGISTER_STATE_METHOD(GameFlow, State_MuseumScreenBegin);
    RV_REGISTER_STATE_METHOD(GameFlow, State_MuseumScreenUpdate);
    RV_REGISTER_STATE_METHOD(GameFlow, State_MuseumScreenEnd);
}

GameFlow::~GameFlow() = default;

void GameFlow::OnEnterGame() {
    // Chosen first because the states entered below look up the current user.
    _userIndex = FirstUser();
    if (UIManager* ui = UIManager::Instance()) ui->SetOnBackCallback(Function<>(this, &GameFlow::OnBack));
    eng::World* world = LoadedWorld::Get();
    // A LevelLaunch system in the world asks for a level directly, and the start screen is then
    // skipped.
    if (world != nullptr && world->system<LevelLaunch>() != nullptr) {
        LaunchRequestedLevel();
        return;
    }
    SwitchState(startscreen);
}

void GameFlow::LaunchRequestedLevel() {
    // Dereferenced without a check: OnEnterGame calls this only after finding both the world and
    // its LevelLaunch.
    const LevelLaunch& launch = *LoadedWorld::Get()->system<LevelLaunch>();
    // The map state has to be current before EnterLevel, because OnLevelCovered drops the level in
    // any other state. If the relic is missing, the player is simply left on the map.
    SwitchState(levelscreen);
    CulturalRelicCenter* center = CulturalRelicCenter::Instance();
    CulturalRelic* relic = center ? center->GetCulturalRelic(launch.relicId) : nullptr;
    if (relic == nullptr) {
        eng::log::error("flow", "there is no relic " + std::to_string(launch.relicId) + " to open");
        return;
    }
    EnterLevel(*relic, launch.stage);
}

namespace {

UserSerializedData* SavedUsers() {
    GameDataManager* data = GameDataManager::Instance();
    return data ? data->Data<UserSerializedData>() : nullptr;
}

}  // namespace

int GameFlow::FirstUser() const {
    UserSerializedData* users = SavedUsers();
    if (users == nullptr) return -1;
    // An empty save gets its first user here, so index 0 is valid afterwards. Without save data
    // the result is -1, which CurrentUser turns into null.
    if (users->GetUserCount() <= 0) users->AddUser();
    return 0;
}

// The user is looked up by index on each call, and callers have to expect null.
User* GameFlow::CurrentUser() const {
    if (_userIndex < 0) return nullptr;
    UserSerializedData* users = SavedUsers();
    return users ? users->GetUser(_userIndex) : nullptr;
}

StartScreen* GameFlow::FindStartScreen() const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->Controller<StartScreen>(START_SCREEN_NAME) : nullptr;
}

CulturalRelic* GameFlow::CurrentCulturalRelic() const { return _culturalRelic.get(); }

LevelScreen* GameFlow::FindLevelScreen() const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->Controller<LevelScreen>(LEVEL_SCREEN_NAME) : nullptr;
}

void GameFlow::RefreshMap(LevelScreen& map) {
    User* user = CurrentUser();
    // Without a user the map keeps what it shows.
    if (user == nullptr) return;
    map.UnlockedFromData(user);
    map.UnlockButtonFromData(user);
    map.InitCarPosition(user);
}

// --- start screen ------------------------------------------------------------

void GameFlow::State_StartScreenBegin() {
    // Remembered so that State_StartScreenUpdate can ignore a back key release from this same
    // frame.
    if (eng::World* world = LoadedWorld::Get()) _startScreenFrame = world->time().frameCount();
    Play(ESoundType::SFX_BGM_Title);
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    // The map lies behind the start screen.
    ui->ActiveController(LEVEL_SCREEN_NAME);
    // Activated after the map, which has to lie behind it.
    ui->ActiveController(START_SCREEN_NAME);
    if (StartScreen* start = FindStartScreen()) {
        start->SetSettingButtonCallback(Function<>(this, &GameFlow::OnClickSetting));
        start->SetCrossPromotionButtonCallback(Function<>(this, &GameFlow::OnClickCrossPromotionButton));
        start->SetClickCallback(Function<>(this, &GameFlow::OnClickStartGame));
        start->SetStartCallback(Function<>(this, &GameFlow::OnStartGame));
        // Called last, when the callbacks it may lead to are in place.
        start->ReadyEnterGame();
    }
    // Behind the start screen the map shows the progress but takes no taps.
    if (LevelScreen* map = FindLevelScreen()) {
        map->SetCantPlay();
        map->ButtonSlideOut();
        map->ShowPictures(false);
    }
    // Set before RefreshMap, which reads the progress of the current user.
    _userIndex = FirstUser();
    if (LevelScreen* map = FindLevelScreen()) RefreshMap(*map);
}

void GameFlow::State_StartScreenUpdate() {
    eng::World* world = LoadedWorld::Get();
    if (world == nullptr || !world->input().backKeyReleased()) return;
    // The release that brought the player back here (from the settings, say)
    // is not a second request to leave.
    if (world->time().frameCount() == _startScreenFrame) return;
    // The store's bridge may ask first; without one the game quits at once.
    if (SDKManager::Exist()) SDKManager::Instance()->CheckExit(Function<ECheckExitResult>(this, &GameFlow::ExitState));
    else QuitApplication(*world);
}

void GameFlow::ExitState(ECheckExitResult result) {
    // Any answer other than EXIT leaves the game running on the start screen.
    if (result != ECheckExitResult::EXIT) return;
    if (eng::World* world = LoadedWorld::Get()) QuitApplication(*world);
}

void GameFlow::State_StartScreenEnd() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->DeactiveController(START_SCREEN_NAME);
    // Once its start callback is gone, the screen that has been left can no longer switch the flow
    // to the map.
    if (StartScreen* start = FindStartScreen()) start->SetStartCallback(nullptr);
}

// The click only changes the music and shows the map's pictures; the state changes later, when the
// start screen calls OnStartGame.
void GameFlow::OnClickStartGame() {
    Stop(ESoundType::SFX_BGM_Title);
    Play(ESoundType::SFX_BGM_Map);
    // The start screen slides away from here on, uncovering the map.
    if (LevelScreen* map = FindLevelScreen()) map->ShowPictures(true);
}

void GameFlow::OnStartGame() { SwitchState(levelscreen); }

void GameFlow::OnClickSetting() {
    UIManager* ui = UIManager::Instance();
    ParentLock* lock = ui ? ui->Controller<ParentLock>(PARENT_LOCK_NAME) : nullptr;
    if (lock == nullptr) return;
    Play(ESoundType::SFX_General_BackButton);
    // The settings open through this callback alone, after the parent lock has been answered. It
    // is set before Ready shows the question.
    lock->SetAnswerCorrectlyCallback(Function<>(this, &GameFlow::OnAnswerCorrectly));
    lock->Ready();
}

void GameFlow::OnAnswerCorrectly() { SwitchState(settingscreen); }

void GameFlow::OnClickCrossPromotionButton() { SwitchState(crosspromotionscreen); }

// --- road map ----------------------------------------------------------------

void GameFlow::State_LevelScreenBegin() {
    // Releasing unreferenced assets comes with the asset library's unloading;
    // nothing is cached that a later screen does not reuse.
    if (SoundManager* sound = Sound(); sound && !sound->IsPlaying(ESoundType::SFX_BGM_Map))
        sound->Play(ESoundType::SFX_BGM_Map);
    if (UIManager* ui = UIManager::Instance()) ui->ActiveController(LEVEL_SCREEN_NAME);
    LevelScreen* map = FindLevelScreen();
    if (map == nullptr) return;
    // Set on each entry because State_LevelScreenEnd clears the callbacks.
    map->SetSelectLevelCallback(Function<CulturalRelic*>(this, &GameFlow::OnMapSelectLevel));
    map->SetSelectMuseumCallback(Function<>(this, &GameFlow::OnSelectMuseum));
    // Lifts the block set by SetCantPlay, both the one from the start screen and the one from
    // choosing a level.
    map->CanPlay();
    map->ShowPictures(true);
    // Coming from the start screen the map has been refreshed already.
    if (PreviousState() != startscreen.get()) RefreshMap(*map);
    map->ButtonSlideIn();
}

void GameFlow::State_LevelScreenEnd() {
    // The map music does not carry on into the game or museum; the next entry to the map starts it
    // again.
    Stop(ESoundType::SFX_BGM_Map);
    if (UIManager* ui = UIManager::Instance()) ui->DeactiveController(LEVEL_SCREEN_NAME);
    if (LevelScreen* map = FindLevelScreen()) {
        map->ClearCallbacks();
        map->ButtonSlideOut();
        map->ClearScene();
    }
}

void GameFlow::OnMapSelectLevel(CulturalRelic* relic) {
    // A tap that arrives after the map has been left is dropped.
    if (relic == nullptr || !IsState(levelscreen)) return;
    // While the transition covers the screen nothing else on the map may
    // start: one level at a time.
    if (EnterLevel(*relic, ELaunchStage::Discovery))
        if (LevelScreen* map = FindLevelScreen()) map->SetCantPlay();
}

// --- settings and cross-promotion ----------------------------------------------

void GameFlow::State_SettingScreenBegin() {
    if (UIManager* ui = UIManager::Instance()) ui->ActiveController(SETTING_SCREEN_NAME);
}

void GameFlow::State_SettingScreenEnd() {
    if (UIManager* ui = UIManager::Instance()) ui->DeactiveController(SETTING_SCREEN_NAME);
}

void GameFlow::State_CrossPromotionScreenEnd() {
    if (StartScreen* start = FindStartScreen()) start->HideCrossPromotionButton();
}

// --- game modes -----------------------------------------------------------------

bool GameFlow::EnterLevel(CulturalRelic& relic, ELaunchStage stage) {
    std::string problem;
    // Checked while the map is still visible, so a relic that cannot be played returns false and
    // the map stays usable.
    if (!BronzeAndCeramicGameMode::CheckTemplates(relic, problem)) {
        eng::log::error("flow", "the level cannot start: " + problem);
        return false;
    }
    UIManager* ui = UIManager::Instance();
    TransitionScene* transition = ui ? ui->Controller<TransitionScene>(TRANSITION_SCENE_NAME) : nullptr;
    if (transition == nullptr) {
        eng::log::error("flow", "the level cannot start: there is no transition screen");
        return false;
    }
    // A second request during a running transition would replace the pending relic, and the screen
    // would open on a different level than the one first chosen.
    if (transition->IsBusy()) return false;
    // Decoded while the screen is being covered.
    BronzeAndCeramicGameMode::DecodePicturesAhead(relic);
    // Relic and stage are stored before Ready, since the finish callback reads them.
    _pendingRelic = &relic;
    // Kept as a number and cast to the game mode's EStage in State_GameBegin, so ELaunchStage and
    // EStage must use the same values for the same stages.
    _pendingStage = static_cast<int>(stage);
    transition->SetFinishCallback(Function<>(this, &GameFlow::OnLevelCovered));
    transition->Ready(ETransitionSceneMethod::Discovery);
    return true;
}

void GameFlow::OnLevelCovered() {
    CulturalRelic* relic = _pendingRelic.get();
    // Cleared before the state check, even if the level is then dropped: while a pending relic is
    // set, OnBack refuses to leave the map.
    _pendingRelic.reset();
    // The child may have gone back while the screen was being covered.
    if (relic == nullptr || !IsState(levelscreen)) return;
    OnSelectLevel(relic);
}

void GameFlow::OnSelectLevel(CulturalRelic* relic) {
    // Mode and relic must be set before the switch, because State_GameBegin creates the game mode
    // from them.
    _mode = relic->GetData()._gameMode;
    _culturalRelic = relic;
    SwitchState(game);
}

void GameFlow::State_GameBegin() {
    _gamemode = GameMode::CreateGameMode(_mode);
    // A relic whose mode cannot be created sends the player back to the map instead of into an
    // empty game state.
    if (!_gamemode) {
        eng::log::error("flow", "no game mode plays relics of this category");
        SwitchState(levelscreen);
        return;
    }
    _gamemode->Init(CurrentUser(), _culturalRelic.get());
    _gamemode->SetOnBackCallback(Function<>(this, &GameFlow::OnGameBack));
    _gamemode->SetOnCulturalRelicRepairedCallback(Function<CulturalRelic*>(this, &GameFlow::OnCulturalRelicRepaired));
    // Only this game mode has stages to skip to, and it does so after Init and after its callbacks
    // are set. For a level chosen on the map the stage is Discovery.
    if (auto* restoration = dynamic_cast<BronzeAndCeramicGameMode*>(_gamemode.get()))
        restoration->SkipTo(static_cast<BronzeAndCeramicGameMode::EStage>(_pendingStage));
    // The stage is used once and does not carry over to a later start.
    _pendingStage = 0;
}

void GameFlow::State_GameUpdate() {
    // By now the callback that retired the mode has returned, so it can be destroyed. The museum
    // update does the same, since a mode may be retired on the way there; one retired on the way
    // to the map is kept until a later game or museum update, or until the next retirement
    // replaces it.
    _retiredGameMode.reset();
    if (_gamemode) _gamemode->Update();
}

// Shuts the current mode down without destroying it, because the call usually comes from that
// mode's own callback, with its code still on the stack. Afterwards _gamemode is empty, so a
// second call does nothing.
void GameFlow::RetireGameMode() {
    if (!_gamemode) return;
    _gamemode->Uninit();
    _retiredGameMode = std::move(_gamemode);
}

void GameFlow::OnCulturalRelicRepaired(CulturalRelic* relic) {
    RetireGameMode();
    // The museum opens with the relic just repaired, even if there is no user to record it for.
    _mode = EGameMode::Museum;
    _culturalRelic = relic;
    if (User* user = CurrentUser(); user != nullptr && relic != nullptr) {
        // The unlock and the car's position are entered before Save, so both are on record when
        // the museum opens.
        user->CulturalRelicUnlocked(relic->GetID());
        // The car stands at the relic's level: the next map starts there.
        if (LevelScreen* map = FindLevelScreen(); map && map->Car())
            user->RoadmapCarPositionChanged(relic->GetID(), map->Car()->Position());
    }
    if (GameDataManager* data = GameDataManager::Instance()) data->Save();
    SwitchState(museumscreen);
}

void GameFlow::State_MuseumScreenBegin() {
    if (SoundManager* sound = Sound()) {
        sound->SetVolume(ESoundType::SFX_BGM_Game, kMuseumMusicVolume);
        // Music still running from the game goes on without a restart, only at the lower volume
        // set above.
        if (!sound->IsPlaying(ESoundType::SFX_BGM_Game)) sound->Play(ESoundType::SFX_BGM_Game);
    }
    // The room's back-to-map button returns to the map; the back key leaves
    // the museum for the start screen.
    auto museum = std::make_unique<MuseumGameMode>();
    museum->SetOnBackCallback(Function<>(this, &GameFlow::OnMuseumBack));
    // The callback is set while the pointer still has its concrete type; from here on the museum
    // is run like any other game mode.
    _gamemode = std::move(museum);
    _gamemode->Init(CurrentUser(), _culturalRelic.get());
    if (UIManager* ui = UIManager::Instance())
        if (auto* room = ui->Controller<MuseumGamePlayScene>(MUSEUM_SCENE_NAME)) {
            // The same handler serves the back request of a level: both retire the mode and open
            // the map.
            room->SetBackToLevelCallback(Function<>(this, &GameFlow::OnGameBack));
            // The relic is the one just repaired, or null if the museum was opened from the map.
            room->UnlockedFromData(CurrentUser(), _culturalRelic.get());
        }
}

void GameFlow::State_MuseumScreenUpdate() {
    _retiredGameMode.reset();
    if (_gamemode) _gamemode->Update();
}

void GameFlow::State_MuseumScreenEnd() {
    if (SoundManager* sound = Sound()) {
        sound->Stop(ESoundType::SFX_BGM_Game);
        // The volume belongs to the sound, not to this state, so the next level would otherwise
        // play its music at 0.3.
        sound->SetVolume(ESoundType::SFX_BGM_Game, kGameMusicVolume);
    }
    if (UIManager* ui = UIManager::Instance()) ui->DeactiveController(MUSEUM_SCENE_NAME);
}

void GameFlow::OnSelectMuseum() {
    Play(ESoundType::SFX_Map_ToHome);
    _mode = EGameMode::Museum;
    // Reset so that the museum does not present the relic of an earlier level as newly repaired.
    _culturalRelic.reset();
    SwitchState(museumscreen);
}

void GameFlow::OnGameBack() {
    RetireGameMode();
    // Makes OnBack the handler of the back button again, as in OnEnterGame, before the map opens.
    if (UIManager* ui = UIManager::Instance()) ui->SetOnBackCallback(Function<>(this, &GameFlow::OnBack));
    SwitchState(levelscreen);
}

// Differs from OnGameBack only in its target, the start screen.
void GameFlow::OnMuseumBack() {
    RetireGameMode();
    if (UIManager* ui = UIManager::Instance()) ui->SetOnBackCallback(Function<>(this, &GameFlow::OnBack));
    SwitchState(startscreen);
}

// --- back ---------------------------------------------------------------------

void GameFlow::OnBack() {
    // Only the map, the settings and the cross-promotion are handled here. The start screen reads
    // the back key in its own update, and the game and museum states leave through the callbacks
    // of their game modes.
    if (IsState(levelscreen)) {
        // A level already covered by its transition opens as asked: the
        // back button is hidden under the transition, and leaving now would
        // play the transition over the start screen for nothing.
        if (_pendingRelic) return;
        SwitchState(startscreen);
    } else if (IsState(settingscreen)) {
        Play(ESoundType::SFX_General_BackButton);
        SwitchState(startscreen);
    } else if (IsState(crosspromotionscreen)) {
        Play(ESoundType::SFX_General_BackButton);
        // The start screen first hides the promotion and then calls BackToStartScreen, so the
        // state changes only when that is done. Without a start screen nothing would call back,
        // and the switch is made at once.
        if (StartScreen* start = FindStartScreen())
            start->HideCrossPromotion(Function<>(this, &GameFlow::BackToStartScreen));
        else
            SwitchState(startscreen);
    }
}

void GameFlow::BackToStartScreen() { SwitchState(startscreen); }

}  // namespace rv
