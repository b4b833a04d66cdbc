/*
 * Builds small trees of canvases and graphics and checks the sequence in which they would be
 * drawn. The fixture's helpers create the objects, and order() turns the collected draw list into
 * names, with the item drawn first, and so lowest, at the front. No frame is run: the list is
 * collected afresh from the world at each call, so a change to the tree shows up in the next one.
 */
#include "engine/ui/draw_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/canvas.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

class DrawOrderTest : public ::testing::Test {
protected:
    SceneObject& canvas(const std::string& name, int layer, int order, SceneObject* parent = nullptr,
                        bool overrideSorting = false) {
        SceneObject& o = world.createObject(name, parent);
        auto& c = o.addComponent<Canvas>();
        c.sortingLayer = layer;
        c.sortingOrder = order;
        c.overrideSorting = overrideSorting;
        return o;
    }
    SceneObject& graphic(const std::string& name, SceneObject& parent) {
        SceneObject& o = world.createObject(name, &parent);
        o.addComponent<Graphic>();
        return o;
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const DrawItem& item : collectDrawOrder(world)) names.push_back(item.graphic->object().name());
        return names;
    }

    World world;
};

TEST_F(DrawOrderTest, CanvasesSortByLayerThenOrderAndGraphicsByHierarchy) {
    // Created first and given the lowest order, yet drawn last: the layer is compared before the
    // order.
    SceneObject& top = canvas("TopCanvas", 2, -5);
    SceneObject& ui2 = canvas("Ui2", 1, 2);
    SceneObject& ui1 = canvas("Ui1", 1, 1);
    graphic("t", top);
    SceneObject& a = graphic("a", ui2);
    graphic("a1", a);
    graphic("b", ui2);
    graphic("u", ui1);
    EXPECT_EQ(order(), (std::vector<std::string>{"u", "a", "a1", "b", "t"}));

    // Reordering siblings changes who draws on top.
    a.setLastSibling();
    EXPECT_EQ(order(), (std::vector<std::string>{"u", "b", "a", "a1", "t"}));
}

TEST_F(DrawOrderTest, NestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
    SceneObject& root = canvas("Root", 0, 0);
    graphic("first", root);
    // The 99 has no effect yet, so the inner canvas keeps its place between its siblings.
    SceneObject& inner = canvas("Inner", 0, 99, &root);
    graphic("inner", inner);
    graphic("last", root);
    EXPECT_EQ(order(), (std::vector<std::string>{"first", "inner", "last"}));

    // Now 99 is compared with the root's 0, which puts the inner canvas after all of the root's
    // graphics.
    inner.component<Canvas>()->overrideSorting = true;
    EXPECT_EQ(order(), (std::vector<std::string>{"first", "last", "inner"}));
}

TEST_F(DrawOrderTest, InactiveDisabledAndUncanvassedGraphicsDrawNothing) {
    SceneObject& root = canvas("Root", 0, 0);
    SceneObject& hidden = graphic("hidden", root);
    graphic("hiddenChild", hidden);
    graphic("off", root).component<Graphic>()->setEnabled(false);
    graphic("shown", root);
    SceneObject& loose = world.createObject("Loose");
    graphic("noCanvas", loose);
    // Hides the child as well, though the child itself was never switched off.
    hidden.setActive(false);
    EXPECT_EQ(order(), (std::vector<std::string>{"shown"}));
}

}  // namespace
}  // namespace eng
