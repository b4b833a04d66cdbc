/*
 * Carries a stage from locked to playable and on to its end. CanPlay keeps a tool and hooks
 * TransitionEnd to the transition; when that fires, play is allowed at once, or, if there is a
 * tool and a guide, after the guide's hold animation has finished. Finish hands control on, either
 * to an injected callback or to the transition. While the stage runs, UpdateDiggingTool passes one
 * frame's touches to the tool, guide, hint and particles.
 */
#include "game/restoration/game_play_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

#include "game/effects/particle_manager.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/hint_animation.h"
#include "game/restoration/transition_scene.h"

namespace rv {

void GamePlayScene::SetCantPlay() {
    _canPlay = false;
    _needReset = true;
}

void GamePlayScene::SetCanPlay() {
    eng::log::debug("restoration", "\"" + object().name() + "\" can be played");
    _canPlay = true;
    _needReset = true;
}

void GamePlayScene::CanPlay(EBexoTool tool) {
    _bexoTool = tool;
    if (TransitionScene* transition = _transitionScene.get())
        transition->SetEndCallback(Function<>(this, &GamePlayScene::TransitionEnd));
}

// Null is ignored here and in the setters below, so a reference set earlier stays.
void GamePlayScene::SetGameScene(GameScene* scene) {
    if (scene != nullptr) _gameScene = scene;
}
void GamePlayScene::SetTransitionScene(TransitionScene* scene) {
    if (scene != nullptr) _transitionScene = scene;
}
void GamePlayScene::SetHintAnimation(HintAnimation* hint) {
    if (hint != nullptr) _hintAnimation = hint;
}
void GamePlayScene::SetBexoScene(BexoScene* bexo) {
    if (bexo != nullptr) _bexoScene = bexo;
}

BexoScene* GamePlayScene::Bexo() const { return _bexoScene.get(); }
HintAnimation* GamePlayScene::Hint() const { return _hintAnimation.get(); }

void GamePlayScene::Finish(ETransitionSceneMethod method) {
    // An injected callback replaces the transition altogether: Ready is not called and the method
    // is dropped.
    if (_onFinishCallback) {
        _onFinishCallback();
        return;
    }
    if (TransitionScene* transition = _transitionScene.get()) transition->Ready(method);
}

void GamePlayScene::TransitionEnd() {
    BexoScene* bexo = _bexoScene.get();
    if (_bexoTool == EBexoTool::Unknown || bexo == nullptr) {
        SetCanPlay();
        return;
    }
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_HoldTool, 0, _bexoTool);
    bexo->SetSkeletonAnimationFinishedCallback(SkeletonAnimationFinished(this, &GamePlayScene::OnHoldToolFinished));
}

bool GamePlayScene::OnHoldToolFinished() {
    SetCanPlay();
    return false;
}

void GamePlayScene::UpdateDiggingTool(ClickAnimation& tool, const std::vector<TouchControlData>& touches, bool snowfield) {
    BexoScene* bexo = Bexo();
    // One-shot flag, armed by SetCantPlay and SetCanPlay: the hold animation starts on the first
    // touched frame, not again on each frame the finger stays down.
    if (!touches.empty() && _needReset) {
        _needReset = false;
        if (bexo) bexo->PlayBexoAnimation(EBexoAnimation::Bexo_HoldTool, 0, EBexoTool::Unknown);
    }
    tool.OnUpdate(touches);
    if (bexo) bexo->UpdateTimer(touches);
    if (HintAnimation* hint = Hint()) hint->UpdateTimer(touches);
    if (ParticleManager::Exist() && !touches.empty())
        ParticleManager::Instance()->Play(touches, snowfield ? EParticleType::FX_DiggIce : EParticleType::FX_Digg, &object());
}

}  // namespace rv
