#pragma once
// A horizontal slider with a value in [0, 1]: pressing or dragging on it sets
// the value from the finger's position along the slider's rectangle. The fill
// rectangle's right anchor and the handle's anchors follow the value.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    static constexpr std::string_view typeName = "Slider";
    static void describe(FieldList& f);

    using ValueAction = Callback<float>;  // skipped once a bound owner is gone

    bool interactable = true;
    Ref<SceneObject> fillRect;
    Ref<SceneObject> handleRect;

    float value() const { return value_; }
    // Clamps to [0, 1]; runs the value actions when the value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    void addValueAction(ValueAction action);
    void removeAllValueActions() { actions_.clear(); }

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

protected:
    void start() override { updateVisuals(); }

private:
    void setFromPointer(const PointerEvent& event);
    void updateVisuals();

    float value_ = 0;
    std::vector<ValueAction> actions_;
};

}  // namespace eng
