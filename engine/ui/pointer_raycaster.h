#pragma once
// Pointer ray casts against the graphics of canvases.
//
// Put a PointerRaycaster on a canvas's object to make the graphics below it
// hit-testable. A graphic is a candidate when it is enabled on an active
// object, has raycastTarget on and lies under a canvas carrying an enabled
// raycaster; it is hit when the screen point, carried along the camera ray
// onto the graphic's plane, falls inside its rectangle. Colour and alpha play
// no part. Hits come topmost first, in the reverse of the draw order.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace eng {

class World;
class SceneObject;
class Graphic;

class PointerRaycaster : public Component {
public:
    static constexpr std::string_view typeName = "PointerRaycaster";
    static void describe(FieldList&) {}
};

struct PointerHit {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    Vec2 localPoint;  // in the graphic's rectangle space, from its pivot
};

// Every graphic under the screen point (pixels, origin bottom-left), topmost first.
std::vector<PointerHit> raycastAll(const World& world, Vec2 screenPoint);

// The topmost hit, or none.
Ref<SceneObject> raycastTopmost(const World& world, Vec2 screenPoint);

}  // namespace eng
