#pragma once
// The tool picture that follows the child's finger in every stage. While a
// finger is held it sits with its tip on the touch point, swings (pickaxe),
// plays the tool's sound and effect and can hide another object; when the
// finger lifts it lingers a moment and stops. A stage done with a tool can
// send it flying off the right edge of the screen.
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/app/shell/touch_controller.h"
#include "game/effects/particle_type.h"
#include "game/effects/sound_type.h"
#include "game/framework/timer.h"

namespace eng {
class Image;
class SceneObject;
class Sprite;
}  // namespace eng

namespace rv {

// Which stage a tool belongs to; it selects the swing.
enum class ECurrentStage : int { Discovery = 0, Dig = 1, Clean = 2, Repair = 3, Unknown = 268435455 };

// Which point of the tool picture is its tip (the picture's pivot).
enum class EParticlePosition : int {
    AirGun = 0,
    Cup = 1,
    Brush = 2,
    BrushLittle = 3,
    Awl = 4,
    Tweezers = 5,
    WaterGun = 6,
    Potion = 7,
    Unknown = 268435455,
};

class ClickAnimation : public eng::Component {
public:
    static constexpr std::string_view typeName = "ClickAnimation";
    static void describe(eng::FieldList& f);

    enum class ShowStage { NotClicked = 0, Clicked = 1, Show = 2, Unknown = 268435455 };

    // Units per frame of the fly-off to the right.
    static constexpr float kFlyawayStep = 50;

    void Init(bool disappearImmediately, ECurrentStage currentStage, bool playFlyawaySound);
    void SetTexture(std::shared_ptr<eng::Sprite> sprite, bool needReset);
    void ClearTexture();
    void SetSound(ESoundType sound);
    void SetParticle(EParticleType particle);
    void SetParticlePosition(EParticlePosition position);
    void Flyaway() { _isFlyaway = true; }
    void SetPlayFlyawaySound(bool play) { _playFlyawaySound = play; }
    void SetObjectNeedDisappear(eng::SceneObject* object);
    void OnUpdate(std::span<const TouchControlData> touches);

    bool NeedReset() const { return _needReset; }
    bool IsOutOfScreen() const { return _isOutOfScreen; }
    bool IsPlaying() const { return _isPlay; }
    ShowStage Stage() const { return _stage; }

    float _duration = 0.1f;
    bool _isDisappearImmediately = false;

protected:
    void onDestroy() override;

private:
    void Swing();
    void StopFeedback();
    void FlyOff();
    eng::Image* Picture() const { return _image.get(); }

    bool _objectNeedDisappear = false;
    eng::Ref<eng::SceneObject> _object;
    bool _needReset = false;
    bool _isPlay = false;
    bool _isOutOfScreen = false;
    bool _isFlyaway = false;
    bool _playFlyawaySound = false;
    ShowStage _stage = ShowStage::Unknown;
    ESoundType _sound = ESoundType::Unknown;
    EParticleType _particle = EParticleType::Unknown;
    ECurrentStage _currentStage = ECurrentStage::Unknown;
    EParticlePosition _particlePosition = EParticlePosition::Unknown;
    Timer _timer;
    std::shared_ptr<eng::Sprite> _sprite;
    eng::Ref<eng::Image> _image;
    eng::TweenHandle _tweener;
};

}  // namespace rv
