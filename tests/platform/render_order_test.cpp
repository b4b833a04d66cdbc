/*
 * Builds one world of canvases, images and particle systems and checks collectRenderOrder against
 * it twice. The graphics picked out of its result must match collectDrawOrder name for name, and
 * the whole result must match a literal list that also fixes where the particle systems fall.
 */
#include <gtest/gtest.h>

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/render_order.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"

namespace {

std::vector<std::string> namesOf(const std::vector<eng::RenderItem>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.component->object().name());
    return names;
}

}  // namespace

// The renderer walks the world itself to place particles among the graphics;
// for graphics it must agree with the UI's draw order (which hit tests use).
TEST(RenderOrder, GraphicsFollowTheUiDrawOrderAndMediaTakeTheirHierarchyPlace) {
    eng::World world;
    auto image = [&](const char* name, eng::SceneObject* parent) -> eng::SceneObject& {
        auto& o = world.createObject(name, parent);
        o.addComponent<eng::Image>();
        return o;
    };
    auto& back = world.createObject("Back");
    back.addComponent<eng::Canvas>().sortingOrder = 2;
    auto& front = world.createObject("Front");
    // Front sorts below Back although it was created later, so F1 and F4 come before B1.
    front.addComponent<eng::Canvas>().sortingOrder = 1;
    image("F1", &front);
    auto& nested = image("Nested", &front);
    auto& nestedCanvas = nested.addComponent<eng::Canvas>();
    // With the override, order 5 takes Nested and its child N1 out of Front's run and puts them
    // after Back, whose order is 2.
    nestedCanvas.overrideSorting = true;
    nestedCanvas.sortingOrder = 5;
    image("N1", &nested);
    // F2 is inactive and F3 has its image disabled; neither may appear in either list.
    image("F2", &front).setActive(false);
    image("F3", &front).component<eng::Image>()->setEnabled(false);
    world.createObject("Sparks", &front).addComponent<eng::ParticleSystem>();
    image("F4", &front);
    image("B1", &back);
    // Created last, yet expected first in the list.
    world.createObject("Loose").addComponent<eng::ParticleSystem>();  // outside any canvas

    std::vector<std::string> graphics;
    for (const auto& item : eng::collectDrawOrder(world)) graphics.push_back(item.graphic->object().name());
    std::vector<std::string> rendered;
    for (const auto& item : eng::collectRenderOrder(world))
        if (item.kind == eng::RenderItem::Kind::Graphic) rendered.push_back(item.component->object().name());
    EXPECT_EQ(rendered, graphics);
    EXPECT_EQ(namesOf(eng::collectRenderOrder(world)),
              (std::vector<std::string>{"Loose", "F1", "Sparks", "F4", "B1", "Nested", "N1"}));
}
