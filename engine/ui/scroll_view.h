#pragma once
// A viewport whose content rectangle the finger drags. The content (a child
// of the viewport) moves along the enabled axes and is held so that it
// covers the viewport: it cannot be pulled past its edges, and content
// smaller than the viewport stays at the viewport's left (top) edge.
// Disabling the component stops dragging; the content stays where it is.
// The viewport needs a graphic (hit-testing on) to catch the finger.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class ScrollView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static constexpr std::string_view typeName = "ScrollView";
    static void describe(FieldList& f);

    Ref<SceneObject> content;
    bool horizontal = true;
    bool vertical = false;

    bool isDragging() const { return dragging_; }
    // 0 = content at its left edge, 1 = at its right edge.
    float horizontalPosition() const;
    void setHorizontalPosition(float normalized);
    // Moves the content back inside its limits.
    void clampContent();

    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;

protected:
    void onDisable() override { dragging_ = false; }

private:
    struct Extent {
        float contentMin, contentSize, viewMin, viewSize;
    };
    Extent extent(int axis) const;
    void moveContent(Vec2 by);

    bool dragging_ = false;
};

}  // namespace eng
