/*
 * Enters a screen in the registry, if one exists, which shows or hides it at once, and switches
 * the screen object's active state.
 */
#include "game/app/shell/ui_controller.h"

#include "engine/core/scene_object.h"
#include "game/app/shell/ui_manager.h"

namespace rv {

void UIController::Init() {
    if (UIManager* manager = UIManager::Instance()) manager->Regist(Name(), this);
}

void UIController::OnActive() { object().setActive(true); }

void UIController::OnDeactive() { object().setActive(false); }

const std::string& UIController::Name() const { return object().name(); }

}  // namespace rv
