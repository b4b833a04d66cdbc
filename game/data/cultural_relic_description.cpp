/*
 * Carries a relic's authored fields over to the CulturalRelic component on the same object. When
 * the object wakes, ToData gathers the flat fields, splitting the comma-separated ones into lists,
 * and the relic receives the result. The relic holds its own data from then on, so later changes
 * to these fields do not reach it.
 */
#include "game/data/cultural_relic_description.h"

#include "engine/core/scene_object.h"
#include "engine/io/asset_system.h"
#include "game/data/cultural_relic.h"

namespace rv {

void CulturalRelicDescription::describe(eng::FieldList& f) {
    f.add("_location", &CulturalRelicDescription::_location, ELocation::Unknown)
        .add("_gameMode", &CulturalRelicDescription::_gameMode, EGameMode::Unknown)
        .add("_name", &CulturalRelicDescription::_name, std::string("Default"))
        .add("_introduce", &CulturalRelicDescription::_introduce, std::string("Default"))
        .add("_discoveryScene", &CulturalRelicDescription::_discoveryScene)
        .add("_digScene", &CulturalRelicDescription::_digScene)
        .add("_cleanScene", &CulturalRelicDescription::_cleanScene)
        .add("_repairScene", &CulturalRelicDescription::_repairScene)
        .add("_completePicture", &CulturalRelicDescription::_completePicture)
        .add("_colorPicture", &CulturalRelicDescription::_colorPicture)
        .add("_itemPiece", &CulturalRelicDescription::_itemPiece)
        .add("_bodyPiece", &CulturalRelicDescription::_bodyPiece);
}

void CulturalRelicDescription::describeScene(eng::SceneFieldHints& h) {
    h.enumNames("_location", {"Desert", "Snowfield"});
    // The names follow the values of EGameMode, from 0 for BronzeAndCeramic to 4 for Museum, so a
    // new mode has to keep both in step.
    h.enumNames("_gameMode", {"BronzeAndCeramic", "WoodwareAndLacquerware", "CalligraphyAndPainting", "Mural", "Museum"});
}

std::vector<std::string> CulturalRelicDescription::SplitList(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto comma = text.find(',');
        // Without a comma the position is npos, and substr takes all the remaining text.
        std::string_view name = text.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        // Empty names are dropped, so "a,,b" gives two entries and a trailing comma adds none.
        if (!name.empty()) names.emplace_back(name);
        // Must come before the removal below: npos + 1 wraps to 0, nothing would be removed and
        // the loop would not end.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return names;
}

CulturalRelicData CulturalRelicDescription::ToData() const {
    // _digSceneEmptyPiece has no field here and keeps its default of -1.
    CulturalRelicData data;
    data._location = _location;
    data._gameMode = _gameMode;
    data._name = _name;
    data._introduce = _introduce;
    data._discoveryScene = _discoveryScene;
    data._digScene = _digScene;
    data._cleanScene = _cleanScene;
    data._repairScene = _repairScene;
    data._completePicture = _completePicture;
    data._colorPicture = _colorPicture;
    data._itemPiece = SplitList(_itemPiece);
    data._bodyPiece = SplitList(_bodyPiece);
    return data;
}

void CulturalRelicDescription::awake() {
    if (auto* relic = object().component<CulturalRelic>()) relic->SetData(ToData());
    // The map and the room show every relic's picture from their first
    // frame: its file is opened (header only) while the scene loads, not by
    // twelve levels in the frame the screens start.
    eng::findSprite(world(), _completePicture);
}

}  // namespace rv
