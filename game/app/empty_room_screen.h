#pragma once
// A screen with nothing of its own but its authored children (a backdrop and
// a back button). It stands in for the museum room until the room is built,
// so that the museum state of the flow opens something the child can leave.
#include <string_view>

#include "game/app/shell/ui_controller.h"

namespace rv {

class EmptyRoomScreen : public UIController {
public:
    static constexpr std::string_view typeName = "EmptyRoomScreen";
    static void describe(eng::FieldList& f) { UIController::describe(f); }
    void OnUpdate() override {}
};

}  // namespace rv
