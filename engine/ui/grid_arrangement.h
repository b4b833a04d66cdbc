#pragma once
// Where the cells of a grid go, as plain arithmetic: the grid layout component
// feeds it the rectangle's size and its child count and places the children at
// the answers. Kept apart from the component so it can be checked on its own.
#include <vector>

#include "engine/math/vec.h"

namespace eng {

enum class GridAxis { Horizontal, Vertical };       // which way a row (or column) fills first
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct GridPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct GridSettings {
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridPadding padding;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    // Where the block of cells sits inside the free area: (0,0) top-left,
    // (0.5,0.5) centred, (1,1) bottom-right.
    Vec2 alignment{0, 0};
};

struct GridShape {
    int columns = 0;
    int rows = 0;
};

// Columns and rows the grid uses for `count` cells inside a rectangle of `size`.
GridShape gridShape(const GridSettings& grid, Vec2 size, int count);

// Centre of each cell, measured from the rectangle's top-left corner with y
// pointing down, in the order children are laid out (first child first).
std::vector<Vec2> gridCellCentres(const GridSettings& grid, Vec2 size, int count);

}  // namespace eng
