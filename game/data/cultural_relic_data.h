#pragma once
// What is authored for one relic: its category, where it lies, its texts and
// the authored content it is played with. Pictures and stage-scene templates
// are references into the content: content paths for sprites, and the
// scene paths of the template objects that each stage is copied from.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/e_game_mode.h"
#include "game/data/e_location.h"

namespace rv {

// Text lookup by localisation key (Localization::GetText in the game).
using TextLookup = std::function<std::string(std::string_view key)>;

struct CulturalRelicData {
    ELocation _location = ELocation::Unknown;
    EGameMode _gameMode = EGameMode::Unknown;
    std::string _name = "Default";       // localisation key of the name
    std::string _introduce = "Default";  // localisation key of the introduction

    // Scene paths of the four stage templates.
    std::string _discoveryScene;
    std::string _digScene;
    std::string _cleanScene;
    std::string _repairScene;

    std::string _completePicture;  // the whole repaired relic
    std::string _colorPicture;     // what the colouring game paints
    std::vector<std::string> _itemPiece;
    int _digSceneEmptyPiece = -1;  // authored, unused by the game
    std::vector<std::string> _bodyPiece;  // Dig and Clean use these for woodware and lacquerware

    std::string Name(const TextLookup& getText) const { return getText(_name); }
    std::string Introduce(const TextLookup& getText) const { return getText(_introduce); }

    bool operator==(const CulturalRelicData&) const = default;
};

}  // namespace rv
