#include "game/restoration/game_play_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

#include "game/restoration/bexo_scene.h"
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

}  // namespace rv
