#include "game/app/museum_game_mode.h"

#include "engine/core/log.h"
#include "game/app/color_game_play_scene.h"
#include "game/app/shell/back_button.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/game_data_manager.h"
#include "game/data/user.h"
#include "game/museum/bexo.h"
#include "game/museum/museum_game_play_scene.h"
#include "game/museum/museum_item.h"
#include "game/museum/museum_show_detail_game_play_scene.h"

namespace rv {

namespace {

void Activate(const char* name) {
    if (UIManager* ui = UIManager::Instance()) ui->ActiveController(name);
}

void Deactivate(const char* name) {
    if (UIManager* ui = UIManager::Instance()) ui->DeactiveController(name);
}

// `method` of the mode as a callback with one argument, skipped once the mode is gone.
template <class Arg>
Function<Arg> BoundTo(const std::shared_ptr<int>& lifetime, MuseumGameMode* self, void (MuseumGameMode::*method)(Arg)) {
    return Function<Arg>::Of([alive = std::weak_ptr<int>(lifetime), self, method](Arg arg) {
        if (alive.lock()) (self->*method)(arg);
    });
}

}  // namespace

MuseumGameMode::MuseumGameMode() {
    RV_REGISTER_STATE(show);
    RV_REGISTER_STATE(detail);
    RV_REGISTER_STATE(color);
    RV_REGISTER_STATE_METHOD(MuseumGameMode, State_ShowBegin);
    RV_REGISTER_STATE_METHOD(MuseumGameMode, State_DetailBegin);
    RV_REGISTER_STATE_METHOD(MuseumGameMode, State_DetailEnd);
    RV_REGISTER_STATE_METHOD(MuseumGameMode, State_ColorBegin);
    RV_REGISTER_STATE_METHOD(MuseumGameMode, State_ColorEnd);
}

void MuseumGameMode::Init(User* user, CulturalRelic* relic) {
    GameMode::Init(user, relic);
    _user = user;
    UIManager* ui = UIManager::Instance();
    _museumGamePlayScene = ui ? ui->Controller<MuseumGamePlayScene>(MUSEUM_SCENE_NAME) : nullptr;
    _detailGamePlayScene = ui ? ui->Controller<MuseumShowDetailGamePlayScene>(MUSEUM_DETAIL_SCENE_NAME) : nullptr;
    _colorGamePlayScene = ui ? ui->Controller<ColorGamePlayScene>(COLOR_SCENE_NAME) : nullptr;
    MuseumGamePlayScene* room = _museumGamePlayScene.get();
    if (!room) eng::log::error("museum", std::string("no \"") + MUSEUM_SCENE_NAME + "\" screen; the museum is empty");
    if (room) {
        room->SetOnItemSelectedCallback(BoundTo(_lifetime, this, &MuseumGameMode::OnItemSelected));
        room->SetOnItemReleasedCallback(BoundTo(_lifetime, this, &MuseumGameMode::OnItemReleased));
        // Dropping an exhibit on the colour area is how a child finds the
        // colouring game; a tap on an exhibit opens its detail view.
        if (_colorGamePlayScene)
            room->SetOnItemSelectedToColorCallback(BoundTo(_lifetime, this, &MuseumGameMode::OnItemSelectedToColor));
    }
    MuseumItem* exhibit = room ? room->GetMuseumItem(relic) : nullptr;
    if (exhibit && exhibit->IsLocked()) {
        // A relic repaired again after a restart comes back to the place the
        // child gave it, not to its first place in the room.
        exhibit->RestoreSavedPlace(user, room->RoomArea());
        room->NeedAdjustPosition(relic);
        if (Bexo* bexo = room->GetBexo()) {
            bexo->SetMuseumItem(exhibit);
            bexo->SetCulturalRelic(relic);
            bexo->NeedUpdateItem();
            // Bound to the room, not to this mode: a delivery cut short by
            // leaving the room still shows the exhibit after the mode is gone.
            bexo->SetCulturalRelicOnPositionCallback(
                Function<>::Of([room = eng::Ref<MuseumGamePlayScene>(room), delivered = eng::Ref<CulturalRelic>(relic)] {
                    if (room) room->UnlockMuseumItem(delivered.get());
                }));
        }
    }
    SwitchState(show);
}

void MuseumGameMode::Uninit() {
    if (UIManager* ui = UIManager::Instance()) ui->UnsetOnBackCallback(_onBackRegistration);
    GameMode::Uninit();
}

void MuseumGameMode::OnBack() {
    if (IsState(show)) {
        GameMode::OnBack();
        Deactivate(MUSEUM_SCENE_NAME);
    } else if (IsState(detail) || IsState(color)) {
        SwitchState(show);
    }
}

// --- states -----------------------------------------------------------------------

void MuseumGameMode::State_ShowBegin() { Activate(MUSEUM_SCENE_NAME); }

// The room stays shown beneath the detail view; its back button steps
// aside meanwhile, so one press of the back key only closes the view.
void MuseumGameMode::SetRoomBackButtonActive(bool active) {
    MuseumGamePlayScene* room = _museumGamePlayScene.get();
    BackButton* back = room ? room->object().componentInChildren<BackButton>(true) : nullptr;
    if (!back) return;
    back->Reset();
    back->object().setActive(active);
}

void MuseumGameMode::State_DetailBegin() {
    SetRoomBackButtonActive(false);
    Activate(MUSEUM_DETAIL_SCENE_NAME);
    if (MuseumShowDetailGamePlayScene* view = _detailGamePlayScene.get())
        view->SetCulturalRelic(_selectedCulturalRelic.get());
}

void MuseumGameMode::State_DetailEnd() {
    Deactivate(MUSEUM_DETAIL_SCENE_NAME);
    SetRoomBackButtonActive(true);
}

void MuseumGameMode::State_ColorBegin() {
    Deactivate(MUSEUM_SCENE_NAME);
    Activate(COLOR_SCENE_NAME);
    if (ColorGamePlayScene* colouring = _colorGamePlayScene.get()) colouring->SetCulturalRelic(_selectedCulturalRelic.get());
    if (MuseumGamePlayScene* room = _museumGamePlayScene.get())
        if (auto* back = room->object().componentInChildren<BackButton>()) back->Reset();
}

void MuseumGameMode::State_ColorEnd() { Deactivate(COLOR_SCENE_NAME); }

// --- room callbacks -----------------------------------------------------------------

void MuseumGameMode::OnItemSelected(CulturalRelic* relic) {
    if (!relic || !IsState(show)) return;
    _selectedCulturalRelic = relic;
    if (_detailGamePlayScene) SwitchState(detail);
}

void MuseumGameMode::OnItemReleased(MuseumItem* item) {
    if (!item || !_user || !item->GetCulturalRelic()) return;
    const int id = item->GetCulturalRelic()->GetID();
    if (!_user->IsCulturalRelicUnlocked(id)) return;
    _user->CulturalRelicPositionChanged(id, item->TargetPosition());
    if (GameDataManager::Exist()) GameDataManager::Instance()->Save();
}

void MuseumGameMode::OnItemSelectedToColor(CulturalRelic* relic) {
    if (!relic) return;
    _selectedCulturalRelic = relic;
    SwitchState(color);
}

}  // namespace rv
