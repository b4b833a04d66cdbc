/*
 * Works out a grid in two steps and keeps no state between calls. The shape comes first, from a
 * fixed column or row count or from how many cells fit inside the padding. The cell centres then
 * follow from that shape: the block of cells is placed as a whole by the alignment, and each index
 * is mapped to a column and row along the start axis.
 */
#include "engine/ui/grid_arrangement.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// How many cells of `cell` with `gap` between them fit into `free` (at least 1).
int cellsThatFit(float free, float cell, float gap) {
    // n cells take n * cell + (n - 1) * gap, so adding one gap to the free length makes it divide
    // evenly by the pitch. With free 320, cell 100 and gap 10, 330 / 110 gives 3. The extra 0.001
    // keeps rounding error from losing a cell that fits exactly.
    const float pitch = cell + gap;
    // A negative gap can cancel the cell size; this avoids dividing by zero.
    if (pitch <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor((free + gap + 0.001f) / pitch)));
}

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

GridShape gridShape(const GridSettings& grid, Vec2 size, int count) {
    if (count <= 0) return {};
    const int fixed = std::max(1, grid.constraintCount);
    int columns = 0;
    int rows = 0;
    switch (grid.constraint) {
    case GridConstraint::FixedColumnCount:
        // Capped at count so that alignment works on the columns in use: 2 cells with 5 fixed
        // columns give a 2 by 1 block.
        columns = std::min(fixed, count);
        rows = ceilDiv(count, fixed);
        break;
    case GridConstraint::FixedRowCount:
        rows = std::min(fixed, count);
        columns = ceilDiv(count, fixed);
        break;
    case GridConstraint::Flexible: {
        const float freeW = size.x - grid.padding.left - grid.padding.right;
        const float freeH = size.y - grid.padding.top - grid.padding.bottom;
        if (grid.startAxis == GridAxis::Horizontal) {
            columns = std::min(count, cellsThatFit(freeW, grid.cellSize.x, grid.spacing.x));
            rows = ceilDiv(count, columns);
        } else {
            rows = std::min(count, cellsThatFit(freeH, grid.cellSize.y, grid.spacing.y));
            columns = ceilDiv(count, rows);
        }
        break;
    }
    }
    return {columns, rows};
}

std::vector<Vec2> gridCellCentres(const GridSettings& grid, Vec2 size, int count) {
    std::vector<Vec2> centres;
    const GridShape shape = gridShape(grid, size, count);
    if (shape.columns == 0) return centres;

    const Vec2 pitch = grid.cellSize + grid.spacing;
    // There is no gap after the last cell, so one spacing comes off each axis.
    const Vec2 block{shape.columns * pitch.x - grid.spacing.x, shape.rows * pitch.y - grid.spacing.y};
    const Vec2 free{size.x - grid.padding.left - grid.padding.right,
                    size.y - grid.padding.top - grid.padding.bottom};
    // A block larger than the free area makes the difference negative, so at alignment 0.5 it
    // sticks out equally on both sides.
    const Vec2 origin{grid.padding.left + (free.x - block.x) * grid.alignment.x,
                      grid.padding.top + (free.y - block.y) * grid.alignment.y};

    centres.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const bool rowFirst = grid.startAxis == GridAxis::Horizontal;
        // Index 4 lands in column 1, row 1 when filling rows of 3, and in column 2, row 0 when
        // filling columns of 2.
        const int column = rowFirst ? i % shape.columns : i / shape.rows;
        const int row = rowFirst ? i / shape.columns : i % shape.rows;
        centres.push_back({origin.x + column * pitch.x + grid.cellSize.x * 0.5f,
                           origin.y + row * pitch.y + grid.cellSize.y * 0.5f});
    }
    return centres;
}

}  // namespace eng
