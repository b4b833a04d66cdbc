#pragma once
// Turns each frame's touches into pointer events on the graphics under the
// fingers (see pointer_events.h for the handler interfaces).
//
// Per finger, every frame, in the pointer-dispatch phase:
//  - enter/exit: when the topmost hit changes, exit goes to the old object and
//    its ancestors up to (not including) the first one shared with the new
//    hit, then enter to the new object and its ancestors likewise, leaf first.
//    A press gets enter before down.
//  - down: to the nearest object (the hit or an ancestor) handling down; the
//    press target is that object, else the nearest one handling click.
//  - drag: the drag target is the nearest object handling drag. Begin-drag
//    fires once the finger has moved more than dragThreshold pixels from the
//    press; drag on each later movement; end-drag on release. A drag target
//    other than the press target takes the click away from the press.
//  - release: up to the press target; click if the nearest click handler
//    under the finger is the press target and the press could still click
//    (a cancelled touch never clicks); then exit to the whole hovered chain.
//
// Fingers are independent: two fingers on one button give two downs, two ups
// and, if both lift over it, two clicks. A finger that slides off its press
// target gets exit (and enter on whatever is under it) and keeps its press;
// sliding back on gives enter again, and lifting there clicks. A press target
// or drag target that is deactivated or destroyed while pressed loses the
// press for good: it receives nothing more from that finger (no up, no click,
// no end-drag), even if it comes back before the finger lifts.
//
// Events go to every active, enabled component of the chosen object that
// implements the interface, in component order.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/ui/pointer_events.h"

namespace eng {

struct Touch;

class EventSystem : public WorldSystem {
public:
    static constexpr float kDefaultDragThreshold = 10;

    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // While false, touches are ignored and fingers on the screen are released
    // as cancelled (no clicks). A handler may disable the system during
    // dispatch: nothing more is delivered from then on, and the fingers are
    // released when the dispatch loop has let go of them.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The state of a finger that is down, or null.
    const PointerEvent* pointer(int fingerId) const;
    bool isPointerOverGraphic(int fingerId) const;

    void onPointerDispatch() override;

private:
    class Dispatching;
    struct Pointer {
        PointerEvent event;
        std::vector<Ref<SceneObject>> hovered;  // leaf first
        bool seen = false;
        bool ended = false;
    };

    Pointer& pointerFor(int fingerId);
    void process(Pointer& pointer, const Touch& touch);
    void updateHover(Pointer& pointer, SceneObject* hit);
    void press(Pointer& pointer, SceneObject* hit);
    void dropLostTargets(Pointer& pointer);
    void updateDrag(Pointer& pointer);
    void release(Pointer& pointer, SceneObject* hit, bool cancelled);
    void cancelAll();

    std::vector<Pointer> pointers_;
    bool dispatching_ = false;    // handlers are running; pointers_ must not change
    bool cancelPending_ = false;  // disabled during dispatch; release when it ends
    float dragThreshold_ = kDefaultDragThreshold;
    bool enabled_ = true;
};

}  // namespace eng
