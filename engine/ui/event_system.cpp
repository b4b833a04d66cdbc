/*
 * Turns the frame's touches into pointer events on scene objects. onPointerDispatch hands each
 * touch to process, which finds the topmost object under it, updates the hover and then presses,
 * drags or releases by touch phase. Each finger has a Pointer in pointers_ that carries its press
 * target, drag target and hovered chain from frame to frame. Handlers receive a copy of the event
 * and may change the scene or switch the system off, so targets are held as refs and checked
 * again, and cancelling waits until the dispatch loop has finished.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_raycaster.h"

namespace eng {

// Marks the stretch in which handlers run with references into pointers_.
class EventSystem::Dispatching {
public:
    // Remembers the earlier flag so that a nested scope does not clear it for the outer one.
    explicit Dispatching(EventSystem& system) : system_(system), outer_(system.dispatching_) {
        system_.dispatching_ = true;
    }
    ~Dispatching() { system_.dispatching_ = outer_; }
    Dispatching(const Dispatching&) = delete;
    Dispatching& operator=(const Dispatching&) = delete;

private:
    EventSystem& system_;
    bool outer_;
};

namespace {

// An object whose matching handlers are all disabled does not count, so nearestHandler goes on to
// its parent.
template <class Handler>
bool handles(const SceneObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.componentAt(i);
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with a live handler, or null.
template <class Handler>
SceneObject* nearestHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if (handles<Handler>(*o)) return o;
    return nullptr;
}

// Calls `fn` on every live handler of the object. Handlers may change the
// scene (destroy the object, add components), so the object is re-resolved
// and the component count re-read after every call.
template <class Handler, class Fn>
void deliver(const Ref<SceneObject>& target, Fn fn) {
    for (std::size_t i = 0;; ++i) {
        SceneObject* object = target.get();
        if (!object || i >= object->componentCount()) return;
        Component* c = object->componentAt(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(c)) fn(*handler);
    }
}

// A ref that still resolves is not enough: an inactive object, or one about to be destroyed,
// counts as lost.
bool live(const Ref<SceneObject>& ref) {
    const SceneObject* o = ref.get();
    return o && o->activeInHierarchy() && !o->pendingDestroy();
}

// Runs from the leaf up to the root and is empty for null, which is how release clears the hover.
std::vector<Ref<SceneObject>> chainOf(SceneObject* leaf) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = leaf; o; o = o->parent()) chain.push_back(o->ref());
    return chain;
}

}  // namespace

void EventSystem::setEnabled(bool enabled) {
    // Only the switch from on to off cancels pointers; setting the same state again does nothing.
    const bool disabling = enabled_ && !enabled;
    enabled_ = enabled;
    if (!disabling) return;
    // Handlers run while the dispatch loop holds references into pointers_:
    // the release waits until the loop is done with them.
    if (dispatching_) cancelPending_ = true;
    else cancelAll();
}

// The result points into pointers_, so use it at once and do not keep it across a dispatch.
const PointerEvent* EventSystem::pointer(int fingerId) const {
    for (const Pointer& p : pointers_)
        if (p.event.pointerId == fingerId) return &p.event;
    return nullptr;
}

bool EventSystem::isPointerOverGraphic(int fingerId) const {
    const PointerEvent* p = pointer(fingerId);
    return p && p->hovered;
}

// Adding a finger can move the whole vector, so references obtained earlier may no longer be valid
// after this call.
EventSystem::Pointer& EventSystem::pointerFor(int fingerId) {
    for (Pointer& p : pointers_)
        if (p.event.pointerId == fingerId) return p;
    Pointer& p = pointers_.emplace_back();
    p.event.pointerId = fingerId;
    return p;
}

void EventSystem::onPointerDispatch() {
    if (!enabled_) return;
    for (Pointer& p : pointers_) p.seen = false;
    // Copy: handlers may run frames of their own in tests, or touch input.
    const std::vector<Touch> touches(world().input().touches().begin(), world().input().touches().end());
    {
        // The scope must close before cancelAll below, which returns early while dispatching_ is
        // set.
        const Dispatching scope(*this);
        for (const Touch& touch : touches) {
            if (!enabled_) break;  // a handler switched pointer events off
            process(pointerFor(touch.fingerId), touch);
        }
        // A finger that vanished without an end (a source that lost it) is cancelled.
        for (std::size_t i = 0; i < pointers_.size() && enabled_; ++i)
            if (!pointers_[i].seen && !pointers_[i].ended) release(pointers_[i], nullptr, true);
    }
    // cancelPending_ is tested as well because a handler may have switched the system off and on
    // again within the loop; the pointers are cancelled even then.
    if (cancelPending_ || !enabled_) {
        cancelAll();
        return;
    }
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen || p.ended; });
}

void EventSystem::process(Pointer& pointer, const Touch& touch) {
    pointer.seen = true;
    PointerEvent& e = pointer.event;
    e.position = touch.position;
    e.delta = touch.deltaPosition;
    SceneObject* hit = raycastTopmost(world(), touch.position).get();
    e.hovered = hit ? hit->ref() : Ref<SceneObject>();

    dropLostTargets(pointer);
    updateHover(pointer, hit);
    // A hover handler may have switched the system off; no new press may begin, and the caller
    // cancels what is left.
    if (!enabled_) return;
    switch (touch.phase) {
    case TouchPhase::Began:
        press(pointer, hit);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        updateDrag(pointer);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        // The last movement is delivered before the release, so a drag can still begin or advance
        // in the frame the finger lifts.
        updateDrag(pointer);
        release(pointer, hit, touch.phase == TouchPhase::Cancelled);
        pointer.ended = true;  // removed after this frame's pass
        break;
    }
}

void EventSystem::updateHover(Pointer& pointer, SceneObject* hit) {
    const SceneObject* current = pointer.hovered.empty() ? nullptr : pointer.hovered.front().get();
    // With nothing hit, a destroyed front object also reads as null. The chain must then be empty
    // to return here, or its surviving ancestors would miss their exit.
    if (current == hit && (hit || pointer.hovered.empty())) return;

    std::vector<Ref<SceneObject>> next = chainOf(hit);
    auto inNext = [&](const Ref<SceneObject>& o) {
        return std::find(next.begin(), next.end(), o) != next.end();
    };
    const PointerEvent e = pointer.event;
    // Going from an icon to a label in the same panel, the panel is the first shared entry: the
    // icon exits, the label enters, and the panel and everything above it hear nothing.
    const auto firstShared = std::find_if(pointer.hovered.begin(), pointer.hovered.end(), inNext);
    const Ref<SceneObject> shared = firstShared != pointer.hovered.end() ? *firstShared : Ref<SceneObject>();
    for (auto it = pointer.hovered.begin(); it != firstShared; ++it)
        deliver<PointerExitHandler>(*it, [&](PointerExitHandler& h) { h.onPointerExit(e); });
    for (const Ref<SceneObject>& o : next) {
        if (shared && o == shared) break;
        deliver<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
    }
    pointer.hovered = std::move(next);
}

void EventSystem::press(Pointer& pointer, SceneObject* hit) {
    PointerEvent& e = pointer.event;
    e.pressPosition = e.position;
    e.eligibleForClick = true;
    e.dragging = false;
    SceneObject* down = nearestHandler<PointerDownHandler>(hit);
    // An object that handles only clicks can be the press target too, so that release can match
    // it.
    SceneObject* target = down ? down : nearestHandler<PointerClickHandler>(hit);
    SceneObject* drag = nearestHandler<DragHandler>(hit);
    e.pressTarget = target ? target->ref() : Ref<SceneObject>();
    e.dragTarget = drag ? drag->ref() : Ref<SceneObject>();
    if (down) {
        // Copied after both targets are set, so the down handlers see them.
        const PointerEvent copy = e;
        deliver<PointerDownHandler>(down->ref(), [&](PointerDownHandler& h) { h.onPointerDown(copy); });
    }
}

void EventSystem::dropLostTargets(Pointer& pointer) {
    PointerEvent& e = pointer.event;
    // The id tells a target that was lost from one that was never set. A lost press target gets no
    // up event, and its click is gone.
    if (e.pressTarget.id() && !live(e.pressTarget)) {
        e.pressTarget.reset();
        e.eligibleForClick = false;
    }
    if (e.dragTarget.id() && !live(e.dragTarget)) {
        e.dragTarget.reset();
        e.dragging = false;
    }
}

void EventSystem::updateDrag(Pointer& pointer) {
    PointerEvent& e = pointer.event;
    if (!e.dragTarget) return;
    if (!e.dragging) {
        // The distance is measured from where the press began, and has to exceed the threshold,
        // not just reach it.
        if (distance(e.position, e.pressPosition) <= dragThreshold_) return;
        e.dragging = true;
        // A press on a button inside a draggable list stops being a click once the list starts to
        // drag. When one object takes both, the click survives.
        if (e.dragTarget != e.pressTarget) e.eligibleForClick = false;
        const PointerEvent copy = e;
        deliver<BeginDragHandler>(e.dragTarget, [&](BeginDragHandler& h) { h.onBeginDrag(copy); });
    }
    // Checked again because the begin handler may have destroyed the target or switched the system
    // off. A resting finger sends no drag.
    if (e.dragging && e.dragTarget && e.delta.sqrLength() > 0 && enabled_) {
        const PointerEvent copy = e;
        deliver<DragHandler>(e.dragTarget, [&](DragHandler& h) { h.onDrag(copy); });
    }
}

void EventSystem::release(Pointer& pointer, SceneObject* hit, bool cancelled) {
    PointerEvent& e = pointer.event;
    dropLostTargets(pointer);
    if (cancelled) e.eligibleForClick = false;
    // Up, click and end-drag handlers all see the state as it was at release, with dragging still
    // set.
    const PointerEvent copy = e;
    if (e.pressTarget) {
        deliver<PointerUpHandler>(e.pressTarget, [&](PointerUpHandler& h) { h.onPointerUp(copy); });
        // Looked up after the up handlers, which may have changed the scene. The click needs the
        // nearest click handler under the finger to be the press target itself, so sliding off a
        // button before lifting gives no click.
        const SceneObject* clickUnder = nearestHandler<PointerClickHandler>(hit);
        // An up handler that switched pointer events off takes the click away.
        if (copy.eligibleForClick && enabled_ && clickUnder && clickUnder == e.pressTarget.get())
            deliver<PointerClickHandler>(e.pressTarget, [&](PointerClickHandler& h) { h.onPointerClick(copy); });
    }
    if (e.dragging && e.dragTarget)
        deliver<EndDragHandler>(e.dragTarget, [&](EndDragHandler& h) { h.onEndDrag(copy); });
    // Clearing everything makes a second release harmless: cancelAll may come to a pointer already
    // released in this pass and finds no target or hover left.
    e.pressTarget.reset();
    e.dragTarget.reset();
    e.dragging = false;
    e.eligibleForClick = false;
    // The finger leaves the screen: everything it hovered is exited.
    updateHover(pointer, nullptr);
}

void EventSystem::cancelAll() {
    cancelPending_ = false;
    if (dispatching_) return;  // a release handler disabled again: already under way
    {
        const Dispatching scope(*this);
        // Cancelled and with nothing hit, each held pointer still gets its up, end-drag and exit
        // events, but no click.
        for (std::size_t i = 0; i < pointers_.size(); ++i) release(pointers_[i], nullptr, true);
    }
    pointers_.clear();
    // A handler that switched the system off during these releases has set the flag again; left
    // set, it would cancel the pointers of a later dispatch.
    cancelPending_ = false;
}

}  // namespace eng
