/*
 * Checks that handles to a destroyed object and its component read as empty once a frame has run,
 * and stay empty after a new object takes the slot.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

struct Probe : eng::Component {
    static constexpr std::string_view typeName = "Probe";
    static void describe(eng::FieldList& f) {
        f.add("speed", &Probe::speed, 2.5f);
        f.add("target", &Probe::target);
    }
    float speed = 0;
    eng::Ref<eng::SceneObject> target;
    int updates = 0;

protected:
    void update() override { ++updates; }
};

TEST(World, HandlesReadNoneAfterDestroyEvenWhenTheSlotIsReused) {
    eng::World world;
    eng::SceneObject& a = world.createObject("A");
    auto& probe = a.addComponent<Probe>();
    // The default of 2.5 given in describe replaces the member initialiser 0 when the component is
    // added.
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    eng::Ref<eng::SceneObject> ref = a;
    eng::Ref<Probe> probeRef = probe;
    world.destroy(a);
    EXPECT_TRUE(ref);  // deferred: still there in this frame
    world.runFrame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(ref == nullptr);
    eng::SceneObject& b = world.createObject("B");
    b.addComponent<Probe>();
    // The equal index proves the slot was reused, so an index alone cannot tell old from new.
    EXPECT_EQ(b.id().index(), ref.id().index());
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(probeRef.get(), nullptr);
}

}  // namespace
