#include "engine/ui/grid_arrangement.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// How many cells of `cell` with `gap` between them fit into `free` (at least 1).
int cellsThatFit(float free, float cell, float gap) {
    const float pitch = cell + gap;
    if (pitch <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor((free + gap + 0.001f) / pitch)));
}

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

GridShape gridShape(const GridSpec& spec, Vec2 size, int count) {
    if (count <= 0) return {};
    const int fixed = std::max(1, spec.constraintCount);
    int columns = 0;
    int rows = 0;
    switch (spec.constraint) {
    case GridConstraint::FixedColumnCount:
        columns = std::min(fixed, count);
        rows = ceilDiv(count, fixed);
        break;
    case GridConstraint::FixedRowCount:
        rows = std::min(fixed, count);
        columns = ceilDiv(count, fixed);
        break;
    case GridConstraint::Flexible: {
        const float freeW = size.x - spec.padding.left - spec.padding.right;
        const float freeH = size.y - spec.padding.top - spec.padding.bottom;
        if (spec.startAxis == GridAxis::Horizontal) {
            columns = std::min(count, cellsThatFit(freeW, spec.cellSize.x, spec.spacing.x));
            rows = ceilDiv(count, columns);
        } else {
            rows = std::min(count, cellsThatFit(freeH, spec.cellSize.y, spec.spacing.y));
            columns = ceilDiv(count, rows);
        }
        break;
    }
    }
    return {columns, rows};
}

std::vector<Vec2> gridCellCentres(const GridSpec& spec, Vec2 size, int count) {
    std::vector<Vec2> centres;
    const GridShape shape = gridShape(spec, size, count);
    if (shape.columns == 0) return centres;

    const Vec2 pitch = spec.cellSize + spec.spacing;
    const Vec2 block{shape.columns * pitch.x - spec.spacing.x, shape.rows * pitch.y - spec.spacing.y};
    const Vec2 free{size.x - spec.padding.left - spec.padding.right,
                    size.y - spec.padding.top - spec.padding.bottom};
    const Vec2 origin{spec.padding.left + (free.x - block.x) * spec.alignment.x,
                      spec.padding.top + (free.y - block.y) * spec.alignment.y};

    centres.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const bool rowFirst = spec.startAxis == GridAxis::Horizontal;
        const int column = rowFirst ? i % shape.columns : i / shape.rows;
        const int row = rowFirst ? i / shape.columns : i % shape.rows;
        centres.push_back({origin.x + column * pitch.x + spec.cellSize.x * 0.5f,
                           origin.y + row * pitch.y + spec.cellSize.y * 0.5f});
    }
    return centres;
}

}  // namespace eng
