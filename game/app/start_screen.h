#pragma once
// The first screen: the title in the device language, a pulsing start
// button, the settings button and, while the device is online, the button
// that slides the cross-promotion panel up. It reports every action through
// callbacks and never changes the game flow itself.
#include <string_view>

#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/app/shell/language.h"
#include "game/app/shell/ui_controller.h"
#include "game/framework/function.h"
#include "game/framework/timer.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class TweenAnimation;
class TweenManager;
class Transform;
}  // namespace eng

namespace rv {

class StartScreen : public UIController {
public:
    static constexpr std::string_view typeName = "StartScreen";
    static constexpr const char* CROSS_PROMOTION_SCREEN_NAME = "CrossPromotionScreen";
    static void describe(eng::FieldList& f);

    // The image whose picture stands for the title in `language`; empty when
    // the authored title stays.
    static std::string_view TitleImageName(ELanguage language);

    void Init() override;
    void OnUpdate() override;

    void SetStartCallback(Function<> callback) { _startCallback = std::move(callback); }
    void SetClickCallback(Function<> callback) { _clickCallback = std::move(callback); }
    void SetSettingButtonCallback(Function<> callback) { _settingButtonCallback = std::move(callback); }
    void SetCrossPromotionButtonCallback(Function<> callback) { _crossPromotionButtonCallback = std::move(callback); }

    // The start button's entrance, each time the start screen is entered.
    void ReadyEnterGame();
    void ShowCrossPromotionButton();
    // Hides the button and the panel at once.
    void HideCrossPromotionButton();
    // Slides the panel out (once per opening), then calls `callback`.
    void HideCrossPromotion(Function<> callback);

    static constexpr float BUTTON_ENTER_DELAY = 0.5f;

private:
    void OnClickStart();
    void OnClickSetting();
    void OnClickCrossPromotion();
    void SlideAway();
    void HandOverAfterSlide();
    void Finish();
    void RestartIdleAnimation();
    void PopInBackButton();
    void ChooseTitle();
    void StopAllAnimations();
    void LiftBackdropOut();
    // Reachable, and a cross-promotion service is set.
    bool CrossPromotionOnline() const;

    eng::TweenManager* Tweens();
    eng::TweenAnimation* IdleAnimation() const;
    // The panel's object (the registered cross-promotion screen, else the
    // canvas child of that name); none when the scene has no panel.
    eng::SceneObject* CrossPromotionPanel() const;
    // The authored back button of the panel, else the panel's "BackButton" child.
    eng::SceneObject* CrossPromotionBackButton() const;
    // The whole canvas's height (the screen registry's own rectangle).
    float CanvasHeight() const;
    void SlidePanelIn(eng::SceneObject& panel);
    eng::TweenHandle SlidePanelOut(eng::SceneObject& panel, Function<> callback);

    // Authored references.
    eng::Ref<eng::Button> _button;
    eng::Ref<eng::Button> _settingButton;
    eng::Ref<eng::Button> _crossPromotionButton;
    eng::Ref<eng::SceneObject> _crossPromotionBackButton;
    eng::Ref<eng::Image> _crossPromotionButtonImage;
    eng::Ref<eng::Image> _title;
    eng::Ref<eng::SceneObject> _background;

    // Tuning (seconds, scales, canvas units).
    float _CPMoveDuration = 3;
    float _CPButtonEnterTime = 0.3f;
    float _CPButtonShrinkTime = 0.2f;
    float _CPButtonJumpScale = 1.3f;
    float _interval = 20;
    float _localMoveDuration = 3;
    float _localMoveDistance = 1080;
    float _buttonEnterTime = 0.3f;
    float _buttonExitTime = 0.2f;
    float _buttonJumpTime = 0.1f;
    float _buttonJumpScale = 1.3f;

    Function<> _crossPromotionButtonCallback;
    Function<> _settingButtonCallback;
    Function<> _startCallback;
    Function<> _clickCallback;
    eng::TweenHandle _tweener;
    eng::TweenHandle _tweenerSelf;
    eng::TweenHandle _tweenerCrossPromotion;
    eng::TweenHandle _tweenerCrossPromotionBackButton;
    eng::TweenHandle _buttonTweener;
    Timer _timer;
    bool _isCrossPromotionMovingOut = false;
    // Whether this visit offers the cross-promotion button (not once start was
    // pressed), and whether the service could be reached in the last frame.
    bool _offersCrossPromotion = false;
    bool _wasOnline = false;
};

}  // namespace rv
