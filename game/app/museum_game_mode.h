#pragma once
// The museum as a game mode: the room, the detail view of one relic and the
// colouring game, one shown at a time. It wires the room's callbacks, saves
// every exhibit's resting place in the player record, and for a newly
// repaired relic sets up the guide's delivery of it into the room.
//
// It lives beside the flow rather than with the room: the mode base belongs
// to the restoration module, which itself builds on the museum's guide.
#include <memory>

#include "engine/core/ref.h"
#include "game/restoration/game_mode.h"

namespace rv {

class ColorGamePlayScene;
class MuseumGamePlayScene;
class MuseumItem;
class MuseumShowDetailGamePlayScene;

class MuseumGameMode : public GameMode {
public:
    static constexpr const char* MUSEUM_SCENE_NAME = "MuseumGamePlayScene";
    static constexpr const char* MUSEUM_DETAIL_SCENE_NAME = "MuseumShowDetailGamePlayScene";
    static constexpr const char* COLOR_SCENE_NAME = "ColorGamePlayScene";

    MuseumGameMode();

    void Init(User* user, CulturalRelic* relic) override;
    void Uninit() override;
    void OnBack() override;

    CulturalRelic* SelectedCulturalRelic() const { return _selectedCulturalRelic.get(); }

    std::unique_ptr<State> show = std::make_unique<State>();
    std::unique_ptr<State> detail = std::make_unique<State>();
    std::unique_ptr<State> color = std::make_unique<State>();

private:
    void State_ShowBegin();
    void State_DetailBegin();
    void State_DetailEnd();
    void SetRoomBackButtonActive(bool active);
    void State_ColorBegin();
    void State_ColorEnd();

    void OnItemSelected(CulturalRelic* relic);
    void OnItemReleased(MuseumItem* item);
    void OnItemSelectedToColor(CulturalRelic* relic);

    eng::Ref<MuseumGamePlayScene> _museumGamePlayScene;
    eng::Ref<MuseumShowDetailGamePlayScene> _detailGamePlayScene;
    eng::Ref<ColorGamePlayScene> _colorGamePlayScene;
    eng::Ref<CulturalRelic> _selectedCulturalRelic;
    User* _user = nullptr;
};

}  // namespace rv
