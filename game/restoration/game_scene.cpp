/*
 * Hosts one stage scene at a time inside a screen and forwards the screen's calls to it. SetScene
 * takes a template copy, replaces the stage before it, fits the copy into the container, hands it
 * the container's references and then initialises it. Frame updates and the play switches go
 * through the held reference and do nothing while no stage is hosted.
 */
#include "game/restoration/game_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/app/shell/back_button.h"
#include "game/data/cultural_relic.h"
#include "game/restoration/game_play_scene.h"
#include "game/restoration/transition_scene.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/hint_animation.h"

namespace rv {

void GameScene::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_transitionScene", &GameScene::_transitionScene)
        .add("_bexoScene", &GameScene::_bexoScene)
        .add("_hintAnimation", &GameScene::_hintAnimation);
}

// The base call comes first so that this container also gets the transition, guide and hint
// fields.
void CleanScene::describe(eng::FieldList& f) {
    GameScene::describe(f);
    f.add("_waitTime", &CleanScene::_waitTime, 3.0f);
}

void GameScene::Init() {
    UIController::Init();
    // The container's own hint animation, unless another is authored.
    if (!_hintAnimation) _hintAnimation = object().componentInChildren<HintAnimation>(true);
    _isInit = true;
}

GamePlayScene* GameScene::Scene() const { return _scene.get(); }
TransitionScene* GameScene::Transition() const { return _transitionScene.get(); }

void GameScene::OnUpdate() {
    if (GamePlayScene* scene = _scene.get()) scene->OnUpdate();
}

void GameScene::SetScene(eng::SceneObject* sceneObject, CulturalRelic& relic) {
    if (sceneObject == nullptr) return;
    GamePlayScene* scene = sceneObject->component<GamePlayScene>();
    if (scene == nullptr) {
        eng::log::error("restoration", "the template copy \"" + sceneObject->name() + "\" for " + Name() +
                                           " carries no stage scene; it is dropped");
        world().destroy(*sceneObject);
        return;
    }
    // The old stage goes only after the new copy has proved usable, so a rejected copy leaves the
    // current stage hosted.
    ClearScene();
    sceneObject->setParent(&object(), false);
    sceneObject->setFirstSibling();
    // Clears the size, scale and offset the copy brought from its template, so it sits at the
    // container's origin at scale 1.
    eng::Transform& t = sceneObject->transform();
    t.setSizeDelta({0, 0});
    t.setLocalScale({1, 1, 1});
    t.setLocalPosition({0, 0, 0});
    sceneObject->setActive(true);
    _scene = scene;
    // The references go in before Init, so the stage can already use them while it prepares
    // itself.
    scene->SetTransitionScene(_transitionScene.get());
    scene->SetGameScene(this);
    scene->SetBexoScene(_bexoScene.get());
    scene->SetHintAnimation(_hintAnimation.get());
    scene->Init(relic);
    ShowBackButton();
}

void GameScene::ClearScene() {
    if (GamePlayScene* scene = _scene.get()) world().destroy(scene->object());
    _scene.reset();
}

// Needs a hosted stage, so call it after SetScene. With a transition the callback goes there and
// not to the stage, because a stage that holds one skips Transition Ready in its Finish.
void GameScene::SetFinishCallback(Function<> callback) {
    GamePlayScene* scene = _scene.get();
    if (!callback || scene == nullptr) return;
    if (TransitionScene* transition = _transitionScene.get())
        transition->SetFinishCallback(std::move(callback));
    else
        scene->SetFinishCallback(std::move(callback));
}

void GameScene::CanPlay(EBexoTool tool) {
    if (GamePlayScene* scene = _scene.get()) scene->CanPlay(tool);
}

void GameScene::SetCantPlay() {
    if (GamePlayScene* scene = _scene.get()) scene->SetCantPlay();
}

void GameScene::ShowBackButton() {
    if (auto* button = object().componentInChildren<BackButton>(true)) button->object().setActive(true);
}

void GameScene::HideBackButton() {
    if (auto* button = object().componentInChildren<BackButton>(false)) button->object().setActive(false);
}

}  // namespace rv
