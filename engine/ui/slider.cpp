/*
 * Maps a pointer position to a value in [0, 1] and shows it through anchors. Press and drag share
 * one path: setFromPointer finds the fraction along the rectangle, setValue stores it and redraws,
 * then the value actions run.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/screen_point.h"

namespace eng {

void Slider::describe(FieldList& f) {
    f.add("interactable", &Slider::interactable);
    f.add("fillRect", &Slider::fillRect);
    f.add("handleRect", &Slider::handleRect);
    f.add("value", &Slider::value_);
}

void Slider::setValue(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // An unchanged value ends here, so dragging beyond an end does not run the actions again.
    if (clamped == value_) return;
    setValueWithoutNotify(clamped);
    // The actions run from a copy because one of them may add or clear actions, which would
    // invalidate the loop over the member.
    const std::vector<ValueAction> snapshot = actions_;
    for (const ValueAction& action : snapshot) action(value_);
}

void Slider::setValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    updateVisuals();
}

void Slider::addValueAction(ValueAction action) {
    if (action) actions_.push_back(std::move(action));
}

void Slider::onPointerDown(const PointerEvent& event) { setFromPointer(event); }
void Slider::onDrag(const PointerEvent& event) { setFromPointer(event); }

void Slider::setFromPointer(const PointerEvent& event) {
    if (!interactable || !transform().isRect()) return;
    const auto local = screenToRectLocal(transform(), event.position);
    if (!local) return;
    const Rect r = transform().rect();
    if (r.size.x <= 0) return;
    // With min.x -100 and width 200, a local x of 50 gives 0.75; positions outside are clamped by
    // setValue.
    setValue((local->x - r.min.x) / r.size.x);
}

void Slider::updateVisuals() {
    if (SceneObject* fill = fillRect.get()) {
        Transform& t = fill->transform();
        t.setAnchors({0, t.anchorMin().y}, {value_, t.anchorMax().y});
    }
    if (SceneObject* handle = handleRect.get()) {
        Transform& t = handle->transform();
        t.setAnchors({value_, t.anchorMin().y}, {value_, t.anchorMax().y});
    }
}

}  // namespace eng
