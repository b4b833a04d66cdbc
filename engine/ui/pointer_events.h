#pragma once
// Pointer events and the interfaces that receive them.
//
// A component receives an event by also deriving from the matching handler
// interface; the event system (event_system.h) finds handlers on the objects
// under each finger and calls every active, enabled component of the chosen
// object that implements the interface, in component order.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vec.h"

namespace eng {

// What a handler learns about the finger that caused the event.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 delta;          // movement since the previous frame, pixels
    Vec2 pressPosition;  // where the finger went down
    // The object under the finger (topmost hit), or none.
    Ref<SceneObject> hovered;
    // The object that received the press (down handler, else click handler).
    Ref<SceneObject> pressTarget;
    // The object that receives the drag events, or none.
    Ref<SceneObject> dragTarget;
    bool dragging = false;
    // Still able to become a click (no drag went elsewhere, not cancelled).
    bool eligibleForClick = false;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& event) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& event) = 0;
};

}  // namespace eng
