#pragma once
// Calligraphy and painting: the cup washes one dirt layer off by rubbing,
// then the tweezers pick the last one off each piece with two taps.
#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/io/scene_types.h"
#include "game/framework/state_machine.h"
#include "game/restoration/clean_game_play_scene.h"

namespace rv {

class CPCleanGamePlayScene : public CleanGamePlayScene {
public:
    static constexpr std::string_view typeName = "CPCleanGamePlayScene";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // Taps a piece needs beyond this many to come clean with the tweezers.
    static constexpr int kTweezersClicks = 1;

    class LittleStateMachine : public StateMachine {
    public:
        explicit LittleStateMachine(CPCleanGamePlayScene& scene);
        void Init() { InitStates(); }
        void StartClean() { SwitchState(cup); }
        void OnUpdate() { UpdateState(); }
        bool InCup() const { return IsState(cup); }
        bool InTweezers() const { return IsState(tweezers); }
        int Steps() const { return _steps; }

        std::unique_ptr<State> cup = std::make_unique<State>();
        std::unique_ptr<State> tweezers = std::make_unique<State>();

    private:
        void State_CupBegin();
        void State_CupUpdate();
        void State_CupEnd() {}
        void State_TweezersBegin();
        void State_TweezersUpdate();
        void State_TweezersEnd() {}

        eng::Ref<CPCleanGamePlayScene> _gamePlayScene;
        int _steps = -1;
    };

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;
    const LittleStateMachine* Machine() const { return _stateMachine.get(); }

    // Authored.
    std::shared_ptr<eng::Sprite> _cup;
    std::shared_ptr<eng::Sprite> _tweezers;

private:
    std::unique_ptr<LittleStateMachine> _stateMachine;
};

}  // namespace rv
