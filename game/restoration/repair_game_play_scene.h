#pragma once
// The fourth stage: the relic's fragments lie around its outline, mixed with
// decoys that fit nowhere; each fragment dragged onto its place snaps in.
// What every category's Repair stage shares lives here: setting the
// fragments up, the snap, the relic's name in the child's language, the
// guide's hand and the idle pulse of the second check button. The order of
// the phases (placing, finishing, check) is the category variant's
// (BC, CP, WL …RepairGamePlayScene).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/shell/touch_controller.h"
#include "game/framework/timer.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/game_play_scene.h"
#include "game/restoration/image_fragment.h"
#include "game/restoration/introduce_board.h"

namespace eng {
class Sprite;
class Transform;
}  // namespace eng

namespace rv {

class RepairGamePlayScene : public GamePlayScene {
public:
    static void describe(eng::FieldList& f);

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;

    const std::vector<eng::Ref<ImageFragment>>& Fragments() const { return _itemPieceList; }
    const std::vector<eng::Ref<ImageFragment>>& Decoys() const { return _fakePieceList; }
    const std::vector<eng::Ref<ImageFragment>>& Placed() const { return _usedItemPieceList; }
    CompleteItem* Complete() const { return _completeItem.get(); }
    bool HandOnPosition() const { return _isOutOfScreen == _isMoveOut; }
    bool IsCheckPulsing() const { return _sequence && _sequence.isPlaying(); }

    // Authored.
    eng::Ref<CompleteItem> _completeItem;
    eng::Ref<eng::Button> _checkButton;
    eng::Ref<eng::Button> _checkButton2;
    eng::Ref<IntroduceBoard> _introduceBoard;
    float _brushSize = 0.5f;
    float _idleTime = 15;
    eng::Ref<eng::Image> _nameChineseSimplified;
    eng::Ref<eng::Image> _nameEnglish;
    eng::Ref<eng::Image> _nameTraditional;
    // The relic's name as text, in the child's language (for languages
    // without a name picture).
    eng::Ref<eng::Text> _nameText;

protected:
    void UpdateHUDState(std::shared_ptr<eng::Sprite> sprite);
    void ShowHand(bool show);
    void UpdateTimer(const std::vector<TouchControlData>& touches);

    // The placing step shared by the variants; true once every real fragment is placed.
    bool UpdatePlacing(std::vector<TouchControlData>& touches);
    // The finishing tool under the finger: no swing, stops at once, no fly-off sound.
    void InitTool(const eng::Ref<eng::SceneObject>& toolObject);
    // Shows the finished picture with its mask and brings the tool.
    void ReadyToFinish(const eng::Ref<eng::SceneObject>& toolObject);
    // The rubbing step; true on the frame the picture counts as clean.
    bool UpdateRubbing(const std::vector<TouchControlData>& touches);
    // The tool's fly-off; true once it has left the screen.
    bool UpdateFlyOff(const std::vector<TouchControlData>& touches);
    // Hides the back button, shows the check buttons and brings the board up.
    void ShowCheck();
    // A check button was pressed.
    virtual void OnCheckPressed() = 0;
    void ClearCheckActions();

    // The finishing tool's steps, shared by the variants that step a little
    // state machine: 0 waits for the hand, 1 rubs the finished picture, 2
    // lets the tool fly off. True once it has flown off.
    bool StepFinishingTool(int& steps);
    // The check steps: 0 shows the buttons, 1 waits for a press (a press
    // sets 2), 2 hides the finished picture. True when the level may end.
    bool StepCheck(int& steps);

    eng::Ref<ClickAnimation> _clickAnimation;
    std::vector<TouchControlData> _touches;  // this frame's, reused

private:
    void OnSelectedToPosition(ImageFragment* fragment);
    void ShowName(CulturalRelic& relic);
    eng::Transform* RandomFragmentTransform();
    void OnHandIn() { _isOutOfScreen = false; }
    void OnHandOut() { _isOutOfScreen = true; }
    void BuildPulse();

    std::vector<eng::Ref<ImageFragment>> _itemPieceList;
    std::vector<eng::Ref<ImageFragment>> _fakePieceList;
    std::vector<eng::Ref<ImageFragment>> _usedItemPieceList;
    CulturalRelic* _culturalRelic = nullptr;
    bool _isOutOfScreen = false;
    bool _isMoveOut = false;
    Timer _idleTimer;
    eng::TweenHandle _tweener;
    eng::TweenHandle _sequence;
};

}  // namespace rv
