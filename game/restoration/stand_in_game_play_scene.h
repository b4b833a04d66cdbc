#pragma once
// A stage with nothing to do yet: it shows its authored picture and one big
// button, and a tap on the button ends the stage with the authored
// transition. It stands in for the Clean and Repair stages until they are
// built, so that a level can be played through to its end.
#include <string_view>

#include "engine/core/ref.h"
#include "engine/io/scene_types.h"
#include "game/restoration/game_play_scene.h"

namespace eng {
class Button;
class Image;
}

namespace rv {

class StandInGamePlayScene : public GamePlayScene {
public:
    static constexpr std::string_view typeName = "StandInGamePlayScene";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override {}
    void SetCantPlay() override;

    eng::Ref<eng::Button> _finishButton;
    // Shows the relic's whole picture.
    eng::Ref<eng::Image> _picture;
    ETransitionSceneMethod _method = ETransitionSceneMethod::Unknown;

protected:
    void SetCanPlay() override;

private:
    void OnFinishButton();
    bool _finished = false;
};

}  // namespace rv
