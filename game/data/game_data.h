#pragma once
// The scene component that holds the one content object the save manager
// loads and saves.
#include <memory>

#include "engine/core/component.h"
#include "game/data/game_serializable_data.h"

namespace rv {

class GameData : public eng::Component {
public:
    // The content in use; none when it was replaced by content of another type.
    virtual GameSerializableData* Data() = 0;
    // Replaces the content with a loaded one. Objects obtained from the
    // previous content are gone afterwards: fetch them again.
    virtual void SetData(std::unique_ptr<GameSerializableData> data) = 0;
};

}  // namespace rv
