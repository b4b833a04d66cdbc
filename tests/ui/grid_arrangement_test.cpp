/*
 * Checks the grid arithmetic on plain numbers, with no scene or components: settings, a rectangle
 * size and a child count go in, and cell centres or a column and row count come out. The tests
 * start from the same 100 by 100 cells with gaps of 10, then vary the constraint, axis, padding,
 * alignment or rectangle.
 */
#include "engine/ui/grid_arrangement.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

GridSettings cells100Gap10() {
    GridSettings grid;
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    return grid;
}

TEST(GridArrangement, FlexibleRowsWrapAtTheRectangleWidth) {
    // 350 wide holds three cells of 100 with 10 between (320), not four (430).
    const auto centres = gridCellCentres(cells100Gap10(), {350, 500}, 5);
    ASSERT_EQ(centres.size(), 5u);
    EXPECT_EQ(centres[0], (Vec2{50, 50}));
    EXPECT_EQ(centres[2], (Vec2{270, 50}));
    EXPECT_EQ(centres[3], (Vec2{50, 160}));
    EXPECT_EQ(gridShape(cells100Gap10(), {350, 500}, 5).rows, 2);
}

TEST(GridArrangement, ConstraintsAndAxesDecideTheShape) {
    struct Case {
        GridConstraint constraint;
        GridAxis axis;
        int count;
        int columns, rows;
        Vec2 fourthCentre;
    };
    // The fourth cell (index 3) tells the fill order. With three columns and two rows, filling by
    // rows puts it at column 0, row 1, so (50, 160); filling by columns puts it at column 1, row
    // 1, so (160, 160).
    const Case cases[] = {
        {GridConstraint::FixedColumnCount, GridAxis::Horizontal, 5, 2, 3, {160, 160}},
        {GridConstraint::FixedRowCount, GridAxis::Horizontal, 5, 3, 2, {50, 160}},
        {GridConstraint::FixedRowCount, GridAxis::Vertical, 5, 3, 2, {160, 160}},
        {GridConstraint::Flexible, GridAxis::Vertical, 5, 2, 4, {50, 380}},
    };
    for (const Case& c : cases) {
        GridSettings grid = cells100Gap10();
        grid.constraint = c.constraint;
        grid.startAxis = c.axis;
        // Flexible takes no notice of this 2: its four rows come from the height, as 4 * 100 + 3 *
        // 10 = 430 fits in 450.
        grid.constraintCount = 2;
        const auto shape = gridShape(grid, {1000, 450}, c.count);
        EXPECT_EQ(shape.columns, c.columns);
        EXPECT_EQ(shape.rows, c.rows);
        EXPECT_EQ(gridCellCentres(grid, {1000, 450}, c.count)[3], c.fourthCentre);
    }
}

TEST(GridArrangement, PaddingAndAlignmentPlaceTheBlock) {
    GridSettings grid = cells100Gap10();
    grid.padding = {20, 0, 30, 0};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.alignment = {0.5f, 0};
    // Block is 210 wide; free width 400 - 20 leaves 170 to share, half of it left.
    const auto centres = gridCellCentres(grid, {400, 400}, 2);
    EXPECT_EQ(centres[0], (Vec2{20 + 85 + 50, 30 + 50}));
}

TEST(GridArrangement, NoChildrenOrTinyRectangleStaysSafe) {
    EXPECT_TRUE(gridCellCentres(cells100Gap10(), {350, 500}, 0).empty());
    const auto shape = gridShape(cells100Gap10(), {10, 10}, 3);  // nothing fits: one per row
    EXPECT_EQ(shape.columns, 1);
    EXPECT_EQ(shape.rows, 3);
}

}  // namespace
}  // namespace eng
