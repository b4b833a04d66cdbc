#pragma once
// The holder of one content object that the save manager loads and saves.
#include <memory>

#include "game/data/game_serializable_data.h"

namespace rv {

class GameData {
public:
    virtual ~GameData() = default;
    // The content in use; none when it was replaced by content of another type.
    virtual GameSerializableData* Data() = 0;
    // Replaces the content with a loaded one. Objects obtained from the
    // previous content are gone afterwards: fetch them again.
    virtual void SetData(std::unique_ptr<GameSerializableData> data) = 0;
};

}  // namespace rv
