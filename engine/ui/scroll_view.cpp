/*
 * Turns pointer drags into movement of the content rectangle. Beginning a drag only sets a flag;
 * each later drag event becomes a shift in the viewport's local space, applied along the enabled
 * axes and followed at once by a clamp. Clamping and the normalized horizontal position both rest
 * on extent(), which puts the edges of content and viewport in one space so that they can be
 * subtracted.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/screen_point.h"

namespace eng {

void ScrollView::describe(FieldList& f) {
    f.add("content", &ScrollView::content);
    f.add("horizontal", &ScrollView::horizontal);
    f.add("vertical", &ScrollView::vertical);
}

// Content and viewport extent along one axis, in the viewport's local space.
ScrollView::Extent ScrollView::extent(int axis) const {
    const Transform& view = transform();
    const Transform& c = content->transform();
    const Rect contentRect = c.rect();
    const Rect viewRect = view.rect();
    const Vec3 at = c.localPosition();
    // A rectangle's min counts from its own pivot, so adding the content's local position gives
    // its edge in the viewport's space. This needs the content to be a direct child.
    if (axis == 0) return {at.x + contentRect.min.x, contentRect.size.x, viewRect.min.x, viewRect.size.x};
    return {at.y + contentRect.min.y, contentRect.size.y, viewRect.min.y, viewRect.size.y};
}

void ScrollView::moveContent(Vec2 by) {
    Transform& c = content->transform();
    c.setAnchoredPosition(c.anchoredPosition() + by);
}

void ScrollView::clampContent() {
    if (!content || !content->transform().isRect() || !transform().isRect()) return;
    Vec2 shift{};
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const Extent e = extent(axis);
        const float farEdge = e.viewMin + e.viewSize - e.contentSize;  // content's far edge on the view's
        float target;
        // View 0 to 100 with content 300 wide gives farEdge -200, so contentMin may lie in [-200,
        // 0]. Content 60 wide gives 40: it rests at 0 horizontally, at 40 vertically so the tops
        // meet. This branch also keeps the clamp's lower bound below its upper one.
        if (e.contentSize <= e.viewSize) target = axis == 0 ? e.viewMin : farEdge;  // rest left / top
        else target = std::clamp(e.contentMin, farEdge, e.viewMin);
        (axis == 0 ? shift.x : shift.y) = target - e.contentMin;
    }
    if (shift.x != 0 || shift.y != 0) moveContent(shift);
}

float ScrollView::horizontalPosition() const {
    if (!content) return 0;
    const Extent e = extent(0);
    const float range = e.contentSize - e.viewSize;
    // With viewMin 0, contentMin -50 and range 200 this is 0.25; content that fits has no range to
    // divide by and reads as 0.
    return range > 0 ? std::clamp((e.viewMin - e.contentMin) / range, 0.0f, 1.0f) : 0.0f;
}

void ScrollView::setHorizontalPosition(float normalized) {
    if (!content) return;
    const Extent e = extent(0);
    const float range = std::max(0.0f, e.contentSize - e.viewSize);
    const float wantedMin = e.viewMin - std::clamp(normalized, 0.0f, 1.0f) * range;
    moveContent({wantedMin - e.contentMin, 0});
}

void ScrollView::onBeginDrag(const PointerEvent&) { dragging_ = content && content->transform().isRect(); }

void ScrollView::onDrag(const PointerEvent& event) {
    if (!dragging_ || !content) return;
    const auto now = screenToRectLocal(transform(), event.position);
    // Both ends of the movement go through the camera ray, so the content follows the finger
    // whatever the canvas scale.
    const auto before = screenToRectLocal(transform(), event.position - event.delta);
    if (!now || !before) return;
    const Vec2 by = *now - *before;
    moveContent({horizontal ? by.x : 0, vertical ? by.y : 0});
    clampContent();
}

void ScrollView::onEndDrag(const PointerEvent&) { dragging_ = false; }

}  // namespace eng
