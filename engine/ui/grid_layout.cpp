/*
 * Feeds the component's fields and its rectangle's size to the grid arithmetic and writes the
 * resulting cells back to the children's transforms. The whole arrangement is recomputed on each
 * call, so children added, removed or toggled are picked up the next time it runs. Anchors, size
 * and position of the arranged children are overwritten each time, so values set on them elsewhere
 * do not last.
 */
#include "engine/ui/grid_layout.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

void GridLayout::describe(FieldList& f) {
    f.add("cellSize", &GridLayout::cellSize);
    f.add("spacing", &GridLayout::spacing);
    f.add("paddingLeft", &GridLayout::paddingLeft);
    f.add("paddingRight", &GridLayout::paddingRight);
    f.add("paddingTop", &GridLayout::paddingTop);
    f.add("paddingBottom", &GridLayout::paddingBottom);
    f.add("startAxis", &GridLayout::startAxis);
    f.add("constraint", &GridLayout::constraint);
    f.add("constraintCount", &GridLayout::constraintCount);
    f.add("childAlignment", &GridLayout::childAlignment);
}

void GridLayout::describeScene(SceneFieldHints& h) {
    // The names in these lists follow the order of the enumerators; keep both in step.
    h.enumNames("startAxis", {"Horizontal", "Vertical"});
    h.enumNames("constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"});
    h.enumNames("childAlignment", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
}

GridSettings GridLayout::settings() const {
    GridSettings s;
    s.cellSize = cellSize;
    s.spacing = spacing;
    s.padding = {paddingLeft, paddingRight, paddingTop, paddingBottom};
    s.startAxis = startAxis;
    s.constraint = constraint;
    s.constraintCount = constraintCount;
    const int a = static_cast<int>(childAlignment);
    // Relies on GridAlignment being declared in rows of three: MiddleRight is 5, so 5 % 3 = 2
    // gives x = 1 and 5 / 3 = 1 gives y = 0.5.
    s.alignment = {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
    return s;
}

void GridLayout::arrange() {
    Transform& self = transform();
    if (!self.isRect()) {
        log::warning("ui", "GridLayout on \"" + object().name() + "\" needs a rectangle transform");
        return;
    }
    std::vector<SceneObject*> cells;
    // Skipped children take no cell, so the ones after them close the gap.
    for (SceneObject* child : object().children())
        if (child->activeSelf() && child->transform().isRect()) cells.push_back(child);

    const Vec2 size = self.rect().size;
    const auto centres = gridCellCentres(settings(), size, static_cast<int>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Transform& t = cells[i]->transform();
        // Cell centres are measured downwards but anchored positions upwards, hence the negated y
        // below. For a 100 by 100 cell centred at (50, 50), a pivot of (0, 0) gives (0, -100), the
        // cell's lower-left corner.
        const Vec2 pivot = t.pivot();
        t.setAnchors({0, 1}, {0, 1});
        t.setSizeDelta(cellSize);
        // Anchored at the top-left corner: move from the cell centre to the pivot.
        t.setAnchoredPosition({centres[i].x + (pivot.x - 0.5f) * cellSize.x,
                               -centres[i].y + (pivot.y - 0.5f) * cellSize.y});
    }
}

}  // namespace eng
