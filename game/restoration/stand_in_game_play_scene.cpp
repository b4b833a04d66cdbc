/*
 * Runs a stage that consists of one picture and one button. Init fills the picture from the relic
 * and hooks up the button, the two play-state overrides switch the button along with the base
 * class, and a tap ends the stage through Finish. The _finished flag, cleared in Init, lets one
 * run end just once.
 */
#include "game/restoration/stand_in_game_play_scene.h"

#include "engine/io/scene_types.h"
#include "engine/io/asset_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/effects/sound_manager.h"

namespace rv {

void StandInGamePlayScene::describe(eng::FieldList& f) {
    GamePlayScene::describe(f);
    f.add("_finishButton", &StandInGamePlayScene::_finishButton)
        .add("_picture", &StandInGamePlayScene::_picture)
        .add("_method", &StandInGamePlayScene::_method, ETransitionSceneMethod::Unknown);
}

void StandInGamePlayScene::describeScene(eng::SceneFieldHints& h) {
    h.enumNames("_method", {"Discovery", "DiscoveryDig", "DigClean", "CleanRepair"});
}

void StandInGamePlayScene::Init(CulturalRelic& relic) {
    _finished = false;
    if (eng::Image* picture = _picture.get()) {
        picture->sprite = eng::findSprite(world(), relic.GetData()._completePicture);
        // Without a sprite the image turns fully transparent, so no blank white rectangle is
        // drawn.
        picture->color = picture->sprite ? eng::Color::white() : eng::Color{1, 1, 1, 0};
    }
    if (eng::Button* button = _finishButton.get())
        button->addClickAction(eng::bind(*this, &StandInGamePlayScene::OnFinishButton));
}

void StandInGamePlayScene::SetCantPlay() {
    GamePlayScene::SetCantPlay();
    if (eng::Button* button = _finishButton.get()) button->interactable = false;
}

void StandInGamePlayScene::SetCanPlay() {
    GamePlayScene::SetCanPlay();
    if (eng::Button* button = _finishButton.get()) button->interactable = true;
}

void StandInGamePlayScene::OnFinishButton() {
    // The flag is set before Finish is called, so a second tap, even one arriving during that
    // call, returns here.
    if (!_canPlay || _finished) return;
    _finished = true;
    if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_General_CompleteScene);
    Finish(_method);
}

}  // namespace rv
