/*
 * Takes over loaded content after a type check, passing ownership from the base pointer to the
 * typed one.
 */
#include "game/data/user_data.h"

namespace rv {

void UserData::SetData(std::unique_ptr<GameSerializableData> data) {
    if (auto* users = dynamic_cast<UserSerializedData*>(data.get())) {
        data.release();
        _data.reset(users);
    } else {
        _data.reset();
    }
}

}  // namespace rv
