#pragma once
// Arranges the active children of its rectangle in a grid of equal cells:
// each child is anchored at the top-left corner, sized to the cell and
// placed at its cell. Children are arranged on start, whenever arrange() is
// called and after every frame's updates (cheap: a handful of children).
#include <string_view>

#include "engine/core/component.h"
#include "engine/io/scene_types.h"
#include "engine/ui/grid_arrangement.h"

namespace eng {

enum class GridAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class GridLayout : public Component {
public:
    static constexpr std::string_view typeName = "GridLayout";
    static void describe(FieldList& f);
    static void describeScene(SceneFieldHints& h);

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    GridAlignment childAlignment = GridAlignment::UpperLeft;

    void arrange();
    GridSettings settings() const;

protected:
    void start() override { arrange(); }
    void lateUpdate() override { arrange(); }
};

}  // namespace eng
