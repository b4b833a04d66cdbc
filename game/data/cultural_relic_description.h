#pragma once
// How a relic's data is authored in a scene file: flat fields next to the
// relic component, handed to it when the object wakes up. Lists of pictures
// are written as one text, names separated by commas.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/io/scene_types.h"
#include "game/data/cultural_relic_data.h"

namespace rv {

class CulturalRelicDescription : public eng::Component {
public:
    static constexpr std::string_view typeName = "CulturalRelicDescription";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // "a, b,c" → {"a", "b", "c"}; blanks around names are dropped.
    static std::vector<std::string> SplitList(std::string_view text);
    CulturalRelicData ToData() const;

    ELocation _location = ELocation::Unknown;
    EGameMode _gameMode = EGameMode::Unknown;
    std::string _name = "Default";
    std::string _introduce = "Default";
    std::string _discoveryScene, _digScene, _cleanScene, _repairScene;
    std::string _completePicture, _colorPicture;
    std::string _itemPiece, _bodyPiece;

protected:
    void awake() override;
};

}  // namespace rv
