#pragma once
// Base of every stage scene. A stage is built from the relic's template at
// level start with play forbidden, prepares itself completely in Init and
// interacts only while play is allowed; it ends itself with Finish(method),
// which starts the transition to the next stage.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/app/shell/touch_controller.h"
#include "game/framework/function.h"
#include "game/museum/e_bexo_animation.h"
#include "game/restoration/e_transition_scene_method.h"

namespace rv {

class ClickAnimation;

class BexoScene;
class CulturalRelic;
class GameScene;
class HintAnimation;
class TransitionScene;

class GamePlayScene : public eng::Component {
public:
    static void describe(eng::FieldList&) {}

    virtual void SetCantPlay();
    virtual void Init(CulturalRelic& relic) = 0;
    virtual void OnUpdate() = 0;

    // Arms the transition's end callback: when the screen is uncovered the
    // guide takes `tool` (none: no change) and then play is allowed.
    void CanPlay(EBexoTool tool);

    void SetGameScene(GameScene* scene);
    void SetTransitionScene(TransitionScene* scene);
    void SetHintAnimation(HintAnimation* hint);
    void SetBexoScene(BexoScene* bexo);
    void SetFinishCallback(Function<> callback) {
        if (callback) _onFinishCallback = std::move(callback);
    }

    bool IsPlayable() const { return _canPlay; }
    BexoScene* Bexo() const;
    HintAnimation* Hint() const;

protected:
    virtual void SetCanPlay();
    virtual void Finish(ETransitionSceneMethod method);
    // One frame of the digging tool under this frame's touches, as Discovery
    // and Dig use it: the guide takes his hold on the first touch, the tool
    // follows the finger, the guide's and the hint's idle timers hear the
    // touches, and the ground (snow or sand) sprays where a finger is.
    void UpdateDiggingTool(ClickAnimation& tool, const std::vector<TouchControlData>& touches, bool snowfield);

    eng::Ref<BexoScene> _bexoScene;
    eng::Ref<GameScene> _gameScene;
    eng::Ref<HintAnimation> _hintAnimation;
    eng::Ref<TransitionScene> _transitionScene;
    bool _canPlay = false;
    bool _needReset = false;
    Function<> _onFinishCallback;
    EBexoTool _bexoTool = EBexoTool::Unknown;

private:
    void TransitionEnd();
    bool OnHoldToolFinished();
};

}  // namespace rv
