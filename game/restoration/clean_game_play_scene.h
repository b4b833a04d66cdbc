#pragma once
// The third stage: the dug pieces lie dirty on a work table and the guide's
// hand brings one cleaning tool after another. What every category's Clean
// stage shares lives here: dealing the relic's pictures onto the authored
// slots, the hand and tool hand-over, the per-frame dispatch of touches to
// the pieces, and the readiness and completion tests. Which tools come in
// which order is the category variant's (BC, CP, WL …CleanGamePlayScene).
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/app/shell/touch_controller.h"
#include "game/effects/particle_type.h"
#include "game/effects/sound_type.h"
#include "game/framework/timer.h"
#include "engine/ui/image.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/game_play_scene.h"

namespace eng {
class Sprite;
class Transform;
}  // namespace eng

namespace rv {


class CleanGamePlayScene : public GamePlayScene {
public:
    static constexpr std::string_view typeName = "CleanGamePlayScene";
    static void describe(eng::FieldList& f) { GamePlayScene::describe(f); }

    // The wait before the transition when no Clean container says otherwise.
    static constexpr float kDefaultWaitTime = 3;

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;

    const std::vector<eng::Ref<DirtyItemPiece>>& Pieces() const { return _dirtyItemPieces; }
    ClickAnimation* Tool() const { return _clickAnimation.get(); }
    bool IsCleanStopped() const { return _stopClean; }
    bool HandOnPosition() const { return _isOutOfScreen == _isMoveOut; }

protected:
    void SetAllReadyToClean(ECleanStage stage, bool useButton, ESoundType soundType, EParticleType particleType);
    bool CheckIfAllClean(bool useButton, int buttonClicks);
    void UpdateHUDState(std::shared_ptr<eng::Sprite> sprite);
    void ShowHand(bool show);
    // No touches (none) only swaps the tool picture; with touches the tool
    // and the idle hint are updated too.
    void UpdateClickAnimation(const std::vector<TouchControlData>* touches, std::shared_ptr<eng::Sprite> sprite,
                              bool needReset);
    // Gives the finger the tool: the picture, kept until the next fly-off.
    void GiveTool(const std::shared_ptr<eng::Sprite>& sprite) { UpdateClickAnimation(nullptr, sprite, false); }
    void StopClean(bool stop) { _stopClean = stop; }
    // The tool's own sound, effect and tip (what plays while the finger holds it).
    void SetToolSound(ESoundType sound);
    void SetToolParticle(EParticleType particle);
    void SetToolTip(EParticlePosition tip);
    void ToolFlyaway();
    bool ToolOutOfScreen() const;

    Timer _timer;
    eng::Ref<ClickAnimation> _clickAnimation;
    std::vector<eng::Ref<DirtyItemPiece>> _dirtyItemPieces;
    std::vector<TouchControlData> _touches;  // this frame's, reused

private:
    void GenerateItemPiece(CulturalRelic& relic);
    eng::Transform* RandomPieceTransform();
    std::shared_ptr<eng::Sprite> GuideToolSprite();
    void OnHandIn() { _isOutOfScreen = false; }
    void OnHandOut() { _isOutOfScreen = true; }

    bool _isOutOfScreen = true;
    bool _stopClean = true;
    bool _isMoveOut = false;
};

}  // namespace rv
