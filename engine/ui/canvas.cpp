/*
 * Climbs the ancestors of a nested canvas to find the one whose draw position it shares.
 */
#include "engine/ui/canvas.h"

#include "engine/core/scene_object.h"

namespace eng {

void Canvas::describe(FieldList& f) {
    f.add("sortingLayer", &Canvas::sortingLayer);
    f.add("sortingOrder", &Canvas::sortingOrder);
    f.add("overrideSorting", &Canvas::overrideSorting);
}

Canvas* Canvas::parentCanvas() const {
    // Starting at the parent object keeps the search from finding this canvas itself.
    SceneObject* above = object().parent();
    return above ? above->componentInParent<Canvas>(true) : nullptr;
}

const Canvas& Canvas::sortingRoot() const {
    const Canvas* canvas = this;
    // An overriding canvas ends the climb, even when it is nested.
    while (!canvas->overrideSorting) {
        const Canvas* outer = canvas->parentCanvas();
        if (!outer) break;
        canvas = outer;
    }
    return *canvas;
}

}  // namespace eng
