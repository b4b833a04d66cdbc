#pragma once
// The save manager's content holder for the player records.
#include <memory>

#include "game/data/game_data.h"
#include "game/data/user_serialized_data.h"

namespace rv {

class UserData : public GameData {
public:
    static constexpr std::string_view typeName = "UserData";

    GameSerializableData* Data() override { return _data.get(); }
    // Takes the content when it is a UserSerializedData; otherwise the
    // holder is left with none.
    void SetData(std::unique_ptr<GameSerializableData> data) override;

private:
    std::unique_ptr<UserSerializedData> _data = std::make_unique<UserSerializedData>();
};

}  // namespace rv
