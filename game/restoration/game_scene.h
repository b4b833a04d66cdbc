#pragma once
// The stage containers: registered screens that each host one stage scene
// copied from the relic's template, with the transition screen, the guide
// overlay and the hint animation that the stage uses.
#include <string_view>

#include "engine/core/ref.h"
#include "game/app/shell/ui_controller.h"
#include "game/framework/function.h"
#include "game/museum/e_bexo_animation.h"

namespace eng {
class SceneObject;
}

namespace rv {

class BexoScene;
class CulturalRelic;
class GamePlayScene;
class HintAnimation;
class TransitionScene;

class GameScene : public UIController {
public:
    static constexpr std::string_view typeName = "GameScene";
    static void describe(eng::FieldList& f);

    void Init() override;
    void OnUpdate() override;

    // Hosts the stage scene on `sceneObject` (a fresh copy of a template) and
    // initialises it for `relic`. A copy without a stage scene is destroyed
    // and nothing is hosted.
    void SetScene(eng::SceneObject* sceneObject, CulturalRelic& relic);
    void ClearScene();
    void SetFinishCallback(Function<> callback);

    void CanPlay(EBexoTool tool);
    void SetCantPlay();
    void ShowBackButton();
    void HideBackButton();

    GamePlayScene* Scene() const;
    TransitionScene* Transition() const;

    eng::Ref<TransitionScene> _transitionScene;
    eng::Ref<BexoScene> _bexoScene;
    eng::Ref<HintAnimation> _hintAnimation;

private:
    eng::Ref<GamePlayScene> _scene;
};

class DiscoveryScene : public GameScene {
public:
    static constexpr std::string_view typeName = "DiscoveryScene";
};

class DigScene : public GameScene {
public:
    static constexpr std::string_view typeName = "DigScene";
};

class CleanScene : public GameScene {
public:
    static constexpr std::string_view typeName = "CleanScene";
    static void describe(eng::FieldList& f);
    float WaitTime() const { return _waitTime; }
    float _waitTime = 3;
};

class RepairScene : public GameScene {
public:
    static constexpr std::string_view typeName = "RepairScene";
};

}  // namespace rv
