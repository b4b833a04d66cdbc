#pragma once
// One dirty piece on the Clean stage's work table. The piece carries the
// relic's piece picture under a scratch-off mask whose material draws the
// dirt; the child rubs it (or, where the category cleans by tapping, taps
// it) with the current tool. When the current dirt level is off the piece
// takes that level's colour, sounds, sparkles at the last level and bounces.
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/color.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/pointer_events.h"
#include "game/app/shell/touch_controller.h"
#include "game/effects/particle_type.h"
#include "game/effects/sound_type.h"
#include "engine/ui/button.h"
#include "game/framework/function.h"
#include "game/restoration/mask_picture.h"

namespace eng {
class Button;
class Sprite;
}  // namespace eng

namespace rv {

class Fly;
class MaskPicture;

// The stages of cleaning; the piece operations use the three cleaning levels.
enum class ECleanStage : int {
    BeforeReadyToClean = 0,
    ReadyToClean = 1,
    Clean_LV1 = 2,
    Clean_LV1_Finished = 3,
    BeforeClean_LV2 = 4,
    Clean_LV2 = 5,
    Clean_LV2_Finished = 6,
    BeforeClean_LV3 = 7,
    Clean_LV3 = 8,
    Clean_LV3_Finished = 9,
    AfterClean = 10,
    Unknown = 268435455,
};

class DirtyItemPiece : public eng::Component, public eng::PointerEnterHandler, public eng::PointerExitHandler {
public:
    static constexpr std::string_view typeName = "DirtyItemPiece";
    static void describe(eng::FieldList& f);

    static constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};
    // The "clean" bounce: +0.2 of the scale, there and back twice.
    static constexpr float kBounceDuration = 0.2f;

    void Init(bool useButton);
    void SetImage(std::shared_ptr<eng::Sprite> sprite);
    void ReadyToClean(ECleanStage stage, bool useButton);
    bool IsCleanFinished(bool useButton, int buttonClicks);
    void CleanImmediate(bool shake);
    void OnUpdate(std::span<const TouchControlData> touches);
    void StartClean();
    void StopClean();
    // Flies to `point` (world), or to the fly's authored target without one.
    void Move(const eng::Vec2* point = nullptr);

    bool IsArrived() const { return _isArrived; }
    int Index() const { return _index; }
    bool IsActive() const { return _isActive; }
    bool IsReadyToClean() const { return _isReadyToClean; }
    bool IsPlayAnimation() const { return _isPlayAnimation; }
    int ButtonClicks() const { return _buttonClicks; }
    eng::Button* GetButton() const { return _button.get(); }
    MaskPicture* Mask() const { return _mask.get(); }
    ESoundType Sound() const { return _sound; }
    EParticleType Particle() const { return _particle; }
    void Sound(ESoundType sound);
    void Particle(EParticleType particle);

    void onPointerEnter(const eng::PointerEvent&) override { _isPointerEnter = true; }
    void onPointerExit(const eng::PointerEvent&) override { _isPointerEnter = false; }

    // Authored.
    int _index = -1;
    eng::Color _colorLV1 = kGrey;
    eng::Color _colorLV2 = kGrey;
    eng::Color _colorLV3 = kGrey;

protected:
    void onDestroy() override;

private:
    bool IsCleanCompleted();
    void ApplyColour();
    void Bounce();
    void OnBounced();
    void OnButtonClick() { ++_buttonClicks; }
    void ShineStar();
    void RunStageFinished();

    bool _isPlayAnimation = false;
    bool _isReadyToClean = false;
    bool _isPointerEnter = false;
    bool _isArrived = false;
    bool _isActive = false;
    eng::Color _colorToSet = kGrey;
    eng::Ref<eng::Button> _button;
    eng::Ref<Fly> _fly;
    eng::Ref<MaskPicture> _mask;
    eng::TweenHandle _tweener;
    int _buttonClicks = -1;
    ESoundType _sound = ESoundType::Unknown;
    EParticleType _particle = EParticleType::Unknown;
    Function<> _stageFinished;
};

}  // namespace rv
