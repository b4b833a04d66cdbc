#pragma once
// The component on every back button. By default it needs two taps within
// one second: the first turns the button by _rotate degrees (armed), the
// second performs the back action (UIManager.OnBack). Left alone, an armed
// button turns back after _duration seconds. The device back key counts as
// a tap on every shown back button.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/button.h"
#include "game/framework/timer.h"

namespace eng {
class SceneObject;
}

namespace rv {

// Implemented by the scene's sound manager: the sound a back button makes
// when tapped, played with the button's object as its source.
class BackButtonSound {
public:
    virtual ~BackButtonSound() = default;
    virtual void PlayBackButtonSound(eng::SceneObject& source) = 0;
};

class BackButton : public eng::Component {
public:
    static constexpr std::string_view typeName = "BackButton";
    static void describe(eng::FieldList& f) {
        f.add("_doubleClick", &BackButton::_doubleClick, true);
        f.add("_duration", &BackButton::_duration, 1.0f);
        f.add("_rotate", &BackButton::_rotate, 90.0f);
    }

    static constexpr float TURN_BACK_DURATION = 0.3f;

    // Back to no rotation, disarmed, any rotation animation completed and stopped.
    void Reset();
    bool IsActive() const { return _isActive; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void OnClick();
    void Back();
    void Disarm();
    void StopAnimation();
    void TurnBack();

    bool _doubleClick = true;
    float _duration = 1;
    float _rotate = 90;
    Timer _timer;
    eng::Ref<eng::Button> _button;
    eng::Button::ActionId _clickAction = 0;
    eng::TweenHandle _tweener;
    bool _isActive = false;
};

}  // namespace rv
