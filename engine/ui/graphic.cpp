/*
 * Exposes the authored colour and raycast switch as named fields, and finds a graphic's canvas
 * through its object.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/core/canvas.h"

namespace eng {

void Graphic::describe(FieldList& f) {
    f.add("color", &Graphic::color);
    f.add("raycastTarget", &Graphic::raycastTarget);
}

Canvas* Graphic::canvas() const { return object().componentInParent<Canvas>(true); }

}  // namespace eng
