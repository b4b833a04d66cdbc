/*
 * Drives scroll views, sliders and grid layouts in a small test scene and checks the resulting
 * positions and values. Scroll view and slider tests move simulated fingers and run a frame after
 * a change, because input takes effect when a frame is processed. Setters and the grid's arrange
 * act at once and are checked without one.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/ui/ui_scene.h"

namespace eng {
namespace {

// Content 3000 wide in a viewport 1000 wide leaves 2000 to scroll, so the content's left edge
// ranges from 0 down to -2000.
struct ScrollFixture {
    ScrollFixture() {
        viewport = &ui.graphic("Viewport", {0, 0}, {1000, 400});
        scroll = &viewport->addComponent<ScrollView>();
        SceneObject& content = ui.world.createObject("Content", viewport);
        content.transform().makeRect();
        // With anchor and pivot both on the left edge, the anchored x is simply how far the
        // content has been scrolled, and 0 at rest.
        content.transform().setAnchors({0, 0.5f}, {0, 0.5f});
        content.transform().setPivot({0, 0.5f});
        content.transform().setSizeDelta({3000, 400});
        scroll->content = content;
        button = &ui.graphic("Item", {-300, 0}, {200, 200}, &content).addComponent<Button>();
        button->addClickAction([this] { ++clicks; });
    }
    float contentLeft() const { return scroll->content->transform().anchoredPosition().x; }
    void drag(Vec2 from, float dx, int steps) {
        ui.fingers->fingerDown(0, from);
        ui.frame();
        for (int i = 1; i <= steps; ++i) {
            // Moves are measured from the start point, so the last one lands on the full distance:
            // -300 in 3 steps gives -100, -200, -300.
            ui.fingers->fingerMove(0, from + Vec2{dx * static_cast<float>(i) / static_cast<float>(steps), 0});
            ui.frame();
        }
        ui.fingers->fingerUp(0);
        ui.frame();
    }

    test::UiScene ui;
    SceneObject* viewport = nullptr;
    ScrollView* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST(ScrollViews, DraggingFromAButtonScrollsAndDoesNotClick) {
    ScrollFixture f;
    const Vec2 onItem = f.ui.screenOf(f.button->object());
    f.drag(onItem, -300, 3);
    EXPECT_EQ(f.clicks, 0);
    // The content follows the finger (canvas units are pixels in this scene).
    EXPECT_NEAR(f.contentLeft(), -300, 0.01);
    // 300 of the 2000 units that can be scrolled.
    EXPECT_NEAR(f.scroll->horizontalPosition(), 0.15f, 1e-4);

    // The position is asked for again because the button has moved with the content.
    f.ui.tap(f.ui.screenOf(f.button->object()));
    EXPECT_EQ(f.clicks, 1);
}

TEST(ScrollViews, ContentStaysWithinItsEdgesAndDisabledViewsDoNotMove) {
    ScrollFixture f;
    f.drag(f.ui.screenOf({0, 0}), 400, 2);  // pulling right past the left edge
    EXPECT_NEAR(f.contentLeft(), 0, 0.01);
    // 1 is the far end: 1000 - 3000 = -2000.
    f.scroll->setHorizontalPosition(1);
    EXPECT_NEAR(f.contentLeft(), -2000, 0.01);
    f.drag(f.ui.screenOf({0, 0}), -400, 2);
    EXPECT_NEAR(f.contentLeft(), -2000, 0.01);

    f.scroll->setEnabled(false);
    // Pulling right from the far end would be free to move, so staying put is due to the view
    // being disabled, not to an edge.
    f.drag(f.ui.screenOf({0, 0}), 400, 2);
    EXPECT_NEAR(f.contentLeft(), -2000, 0.01);
}

TEST(Sliders, PressAndDragSetTheValueAndMoveTheFill) {
    test::UiScene ui;
    SceneObject& o = ui.graphic("Slider", {0, 0}, {1000, 100});
    auto& slider = o.addComponent<Slider>();
    SceneObject& fill = ui.world.createObject("Fill", &o);
    fill.transform().makeRect();
    slider.fillRect = fill;
    std::vector<float> seen;
    slider.addValueAction([&](float v) { seen.push_back(v); });

    // The slider spans -500 to 500, so -250 gives 250 / 1000 = 0.25.
    ui.fingers->fingerDown(0, ui.screenOf({-250, 0}));  // a quarter along
    ui.frame();
    ui.fingers->fingerMove(0, ui.screenOf({900, 0}));  // past the right end: clamped
    ui.frame();
    ui.fingers->fingerUp(0);
    ui.frame();
    // The press and the move report one value apiece; lifting the finger adds none.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-4);
    EXPECT_EQ(seen[1], 1.0f);
    EXPECT_EQ(fill.transform().anchorMax().x, 1.0f);

    slider.setValueWithoutNotify(0.5f);
    slider.setValue(0.5f);  // unchanged: no action
    EXPECT_EQ(seen.size(), 2u);
    slider.interactable = false;
    // An accepted press here would have set 0.05.
    ui.tap(ui.screenOf({-450, 0}));
    EXPECT_EQ(slider.value(), 0.5f);
}

TEST(GridLayouts, PlaceActiveChildrenInCells) {
    test::UiScene ui;
    SceneObject& grid = ui.world.createObject("Grid", ui.canvasObject);
    grid.transform().makeRect();
    grid.transform().setSizeDelta({400, 400});
    auto& layout = grid.addComponent<GridLayout>();
    layout.cellSize = {100, 100};
    layout.spacing = {20, 20};
    std::vector<SceneObject*> cells;
    for (const char* name : {"a", "b", "c", "d"}) {
        SceneObject& cell = ui.world.createObject(name, &grid);
        cell.transform().makeRect();
        cells.push_back(&cell);
    }
    cells[1]->setActive(false);  // skipped: c moves up into b's place
    // Three columns need 3 * 100 + 2 * 20 = 340; a fourth would need 460.
    layout.arrange();
    // Three cells of 100 + 20 fit in 400. Grid pivot is its centre: top-left is (-200, 200).
    EXPECT_EQ(cells[0]->transform().localPosition().xy(), (Vec2{-150, 150}));
    // Cell centres are 120 apart: -200 + 50 = -150, then -30, then 90.
    EXPECT_EQ(cells[2]->transform().localPosition().xy(), (Vec2{-30, 150}));
    EXPECT_EQ(cells[3]->transform().localPosition().xy(), (Vec2{90, 150}));
    EXPECT_EQ(cells[3]->transform().sizeDelta(), (Vec2{100, 100}));
}

}  // namespace
}  // namespace eng
