/*
 * Keeps a list of click actions and a count of the fingers holding the button, and tints a graphic
 * to match. Pointer handlers change the count, and applyTint derives the tint from the current
 * state each time.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace eng {

void Button::describe(FieldList& f) {
    f.add("interactable", &Button::interactable);
    f.add("pressTransition", &Button::pressTransition);
    f.add("targetGraphic", &Button::targetGraphic);
    f.add("pressedTint", &Button::pressedTint);
    f.add("disabledTint", &Button::disabledTint);
}

Button::ActionId Button::addClickAction(ClickAction action) {
    // An empty action is not stored. Real ids start at 1, so removing id 0 does nothing.
    if (!action) return 0;
    const ActionId id = nextId_++;
    actions_.push_back({id, std::move(action)});
    return id;
}

void Button::removeClickAction(ActionId id) {
    std::erase_if(actions_, [id](const Action& a) { return a.id == id; });
}

void Button::removeAllClickActions() { actions_.clear(); }

void Button::invokeClick() {
    // A snapshot: actions added or removed by an action take effect next time,
    // and an action that destroys the button cannot pull the list from under us.
    const std::vector<Action> snapshot = actions_;
    for (const Action& action : snapshot) action.run();
}

void Button::onPointerDown(const PointerEvent&) {
    ++pressCount_;
    applyTint();
}

void Button::onPointerUp(const PointerEvent&) {
    // onDisable may have zeroed the count while a finger was still down; if the button is enabled
    // again before that finger lifts, the count must not fall below 0.
    pressCount_ = std::max(0, pressCount_ - 1);
    applyTint();
}

void Button::onPointerClick(const PointerEvent&) {
    if (acceptsClicks()) invokeClick();
}

void Button::onEnable() { applyTint(); }

void Button::onDisable() {
    pressCount_ = 0;
    if (Graphic* graphic = tintTarget()) graphic->stateTint = Color::white();
}

// The public settings can change without notice, so the tint is derived again here.
void Button::lateUpdate() { applyTint(); }

// May be null, when neither a chosen graphic nor one on this object exists.
Graphic* Button::tintTarget() const {
    if (Graphic* chosen = targetGraphic.get()) return chosen;
    return object().component<Graphic>();
}

void Button::applyTint() {
    Graphic* graphic = tintTarget();
    if (!graphic) return;
    if (!pressTransition) graphic->stateTint = Color::white();
    else if (!interactable) graphic->stateTint = disabledTint;
    else graphic->stateTint = isPressed() ? pressedTint : Color::white();
}

}  // namespace eng
