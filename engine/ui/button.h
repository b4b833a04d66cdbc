#pragma once
// A tappable control. Click actions are added and removed at run time; a tap
// clicks only while the button is active, enabled and interactable. With the
// press transition on, the target graphic is tinted while pressed and when
// not interactable.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    static constexpr std::string_view typeName = "Button";
    static void describe(FieldList& f);

    // An action bound to its owner (eng::bind) is skipped once the owner is gone.
    using ClickAction = Callback<>;
    using ActionId = int;

    bool interactable = true;
    bool pressTransition = true;
    Ref<Graphic> targetGraphic;  // none: the first graphic on the button's object
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Actions run in the order added. The id removes one again.
    ActionId addClickAction(ClickAction action);
    void removeClickAction(ActionId id);
    void removeAllClickActions();
    std::size_t clickActionCount() const { return actions_.size(); }

    // Runs the click actions from code, whatever the button's state.
    void invokeClick();

    bool isPressed() const { return pressCount_ > 0; }
    // Whether taps click now: interactable, enabled, on an active object.
    bool acceptsClicks() const { return interactable && isActiveAndEnabled(); }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    struct Action {
        ActionId id;
        ClickAction run;
    };
    Graphic* tintTarget() const;
    void applyTint();

    std::vector<Action> actions_;
    ActionId nextId_ = 1;
    int pressCount_ = 0;  // fingers holding the button down
};

}  // namespace eng
