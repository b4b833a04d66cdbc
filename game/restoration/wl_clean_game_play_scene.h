#pragma once
// Woodware and lacquerware: the cup and the brush take two dirt layers off
// by rubbing; then the pieces fly into the washer, the tap turns and the
// water rises; the potion poured into the water for long enough takes the
// last layer off every piece at once, and the green button drains the washer.
#include <memory>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/io/scene_types.h"
#include "engine/tween/tween_handle.h"
#include "game/framework/state_machine.h"
#include "game/framework/timer.h"
#include "game/restoration/clean_game_play_scene.h"

namespace eng {
class Image;
class SceneObject;
}  // namespace eng

namespace rv {

class WLCleanGamePlayScene : public CleanGamePlayScene {
public:
    static constexpr std::string_view typeName = "WLCleanGamePlayScene";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // Counted pouring over the water that cleans every piece.
    static constexpr float kPourTime = 3;
    // The bottle tilts this long before it pours.
    static constexpr float kTiltDuration = 0.5f;
    static constexpr float kWaterRiseDelay = 0.69f;
    static constexpr float kWaterRiseDuration = 7;
    static constexpr float kWaterDrainDuration = 2.5f;
    static constexpr float kTapOpenAngle = 45;

    class LittleStateMachine : public StateMachine {
    public:
        explicit LittleStateMachine(WLCleanGamePlayScene& scene);
        void Init() { InitStates(); }
        void StartClean() { SwitchState(cup); }
        void OnUpdate() { UpdateState(); }
        int Steps() const { return _steps; }
        bool ButtonClicked() const { return _buttonClick; }
        bool In(const std::unique_ptr<State>& state) const { return IsState(state); }

        std::unique_ptr<State> cup = std::make_unique<State>();
        std::unique_ptr<State> brush = std::make_unique<State>();
        std::unique_ptr<State> wash = std::make_unique<State>();
        std::unique_ptr<State> potion = std::make_unique<State>();

    private:
        void State_CupBegin();
        void State_CupUpdate();
        void State_CupEnd() {}
        void State_BrushBegin();
        void State_BrushUpdate();
        void State_BrushEnd() {}
        void State_WashBegin();
        void State_WashUpdate();
        void State_WashEnd();
        void State_PotionBegin();
        void State_PotionUpdate();
        void State_PotionEnd();
        void OnGreenButton();
        void NextStep() { ++_steps; }
        void StartButtonHop();

        eng::Ref<WLCleanGamePlayScene> _gamePlayScene;
        int _steps = -1;
        bool _buttonClick = false;
        Timer _timer;
        eng::TweenHandle _sequence;
        friend class WLCleanGamePlayScene;
    };

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;

    void TurnPaddles(bool isOn);
    bool TurnOnTap();
    bool TurnOffTap();
    bool CheckIfAllArrived() const;

    const LittleStateMachine* Machine() const { return _stateMachine.get(); }
    float PourTime() const { return _pourTime; }
    float PourProgress() const { return _pourProgress; }

    // Authored.
    std::shared_ptr<eng::Sprite> _cup;
    std::shared_ptr<eng::Sprite> _brush;
    std::shared_ptr<eng::Sprite> _potion;
    eng::Ref<eng::SceneObject> _tap;
    eng::Ref<eng::SceneObject> _buttonRed;
    eng::Ref<eng::SceneObject> _buttonGreen;
    eng::Ref<eng::Image> _water;
    eng::Ref<eng::SceneObject> _paddlesOn;
    eng::Ref<eng::SceneObject> _paddlesOff;
    // The water's tint once the potion is all in.
    eng::Color _waterTint{0.62f, 0.45f, 0.86f, 1};

protected:
    void onDestroy() override;

private:
    // The potion bottle under the finger: pressing tilts it, and once tilted
    // it pours; pouring time counts only over the water and goes back to 0
    // when the finger lifts. The water's tint keeps its highest progress.
    void StartPour();
    void UpdatePour();
    void StopPour();
    void ResetTilt();
    void OnTilted() { _isTilted = true; }
    void KillTweens();

    std::unique_ptr<LittleStateMachine> _stateMachine;
    bool _isPouring = false;
    bool _isTilting = false;
    bool _isTilted = false;
    float _pourTime = 0;
    float _pourProgress = 0;
    eng::Color _waterColor = eng::Color::white();
    eng::TweenHandle _tilt;
    eng::TweenHandle _waterTween;
};

}  // namespace rv
