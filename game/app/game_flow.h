#pragma once
// The top-level flow of the game: which screen the player sees and how the
// screens' buttons move between them. The entry component owns one for the
// whole run. Every screen it talks to is fetched from the screen registry by
// name each time, so a missing screen makes its step do nothing.
#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "game/data/e_game_mode.h"
#include "game/framework/state_machine.h"
#include "game/services/e_sdk.h"

namespace rv {

class User;
class CulturalRelic;
class GameMode;
class StartScreen;
class LevelScreen;
enum class ELaunchStage : int;

class GameFlow : public StateMachine {
public:
    static constexpr const char* START_SCREEN_NAME = "StartScreen";
    static constexpr const char* LEVEL_SCREEN_NAME = "LevelScreen";
    static constexpr const char* SETTING_SCREEN_NAME = "SettingScreen";
    static constexpr const char* PARENT_LOCK_NAME = "ParentLock";
    static constexpr const char* MUSEUM_SCENE_NAME = "MuseumGamePlayScene";

    static constexpr const char* TRANSITION_SCENE_NAME = "TransitionScene";

    GameFlow();
    ~GameFlow() override;

    void Init() { InitStates(); }
    // Makes sure a player record exists, installs the back handler and opens
    // the start screen.
    void OnEnterGame();
    void OnUpdate() { UpdateState(); }

    std::unique_ptr<State> startscreen = std::make_unique<State>();
    std::unique_ptr<State> levelscreen = std::make_unique<State>();
    std::unique_ptr<State> settingscreen = std::make_unique<State>();
    std::unique_ptr<State> crosspromotionscreen = std::make_unique<State>();
    std::unique_ptr<State> game = std::make_unique<State>();
    std::unique_ptr<State> museumscreen = std::make_unique<State>();

    // Opens a relic's level: the transition covers the screen, then the
    // relic's game mode starts at `stage` (the stages before it count as
    // done). False, with the reason in the log, when the relic cannot be
    // played (a template missing or malformed) or a transition runs; the
    // child then stays where it is. The road map calls this when a level is
    // chosen.
    bool EnterLevel(CulturalRelic& relic, ELaunchStage stage);
    GameMode* RunningGameMode() const { return _gamemode.get(); }

    // The player record in use, looked up in the save content on every call
    // (a load replaces the content); none before the flow is entered, when
    // the save manager has no content, or when a load left no such record.
    User* CurrentUser() const;
    // The relic of the level being played or just repaired; none otherwise.
    CulturalRelic* CurrentCulturalRelic() const;

private:
    void State_StartScreenBegin();
    void State_StartScreenUpdate();
    void State_StartScreenEnd();
    void State_LevelScreenBegin();
    void State_LevelScreenEnd();
    void State_SettingScreenBegin();
    void State_SettingScreenEnd();
    void State_CrossPromotionScreenBegin() {}
    void State_CrossPromotionScreenEnd();
    void State_GameBegin();
    void State_GameUpdate();
    void State_MuseumScreenBegin();
    void State_MuseumScreenUpdate();
    void State_MuseumScreenEnd();

    void OnClickSetting();
    void OnClickCrossPromotionButton();
    void OnClickStartGame();
    void OnStartGame();
    void OnSelectMuseum();
    void OnLevelCovered();
    void OnSelectLevel(CulturalRelic* relic);
    // A level chosen on the map (the car has arrived there).
    void OnMapSelectLevel(CulturalRelic* relic);
    // The map's lock state, museum button and car from the player record.
    void RefreshMap(LevelScreen& map);
    void OnCulturalRelicRepaired(CulturalRelic* relic);
    // Uninitialises the running mode; it is freed at the next flow update,
    // since the call that ends it may come from inside the mode.
    void RetireGameMode();
    void LaunchRequestedLevel();
    void OnBack();
    void OnGameBack();
    void OnMuseumBack();
    void OnAnswerCorrectly();
    void BackToStartScreen();
    void ExitState(ECheckExitResult result);

    // The index of player record 0 of the save, added first when the save
    // holds none; -1 without save content.
    int FirstUser() const;
    StartScreen* FindStartScreen() const;
    LevelScreen* FindLevelScreen() const;

    EGameMode _mode = EGameMode::Unknown;
    std::unique_ptr<GameMode> _gamemode;
    std::unique_ptr<GameMode> _retiredGameMode;
    // The level whose transition is covering the screen, and where it starts.
    eng::Ref<CulturalRelic> _pendingRelic;
    int _pendingStage = 0;
    // Which record of the save content is the player's. An index, not a
    // pointer: it survives a load, which replaces the content.
    int _userIndex = -1;
    eng::Ref<CulturalRelic> _culturalRelic;
    // The frame in which the start screen was entered last.
    std::int64_t _startScreenFrame = -1;
};

}  // namespace rv
