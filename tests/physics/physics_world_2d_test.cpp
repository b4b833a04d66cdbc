/*
 * Casts rays at box colliders placed in a world and checks what the physics system answers, from
 * the nearest hit to the colliders it must pass over. The fixture installs the system and builds
 * shelves by the height of their top face, so a ray starting at y = 0 has a distance that can be
 * read off directly. No frames are run: colliders are moved, switched or put on another layer, and
 * the next cast must already see the change. The last test gets its collider from scene text
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/physics/physics_scene_types.h"
#include "engine/physics/physics_world_2d.h"

namespace {

using eng::BoxCollider2D;
using eng::Vec2;

class PhysicsWorld2DTest : public ::testing::Test {
protected:
    PhysicsWorld2DTest() : physics(world.addSystem<eng::PhysicsWorld2D>()) {}

    // A shelf 10 wide, 1 high, whose top face lies at `top`.
    BoxCollider2D& shelf(const char* name, float top, eng::SceneObject* parent = nullptr) {
        eng::SceneObject& object = world.createObject(name, parent);
        // The box is centred on its object, so the centre lies half a height below the top: for
        // top = -3 it is at -3.5 and the shelf spans -4 to -3.
        object.transform().setPosition({0, top - 0.5f, 0});
        auto& collider = object.addComponent<BoxCollider2D>();
        collider.size = {10, 1};
        return collider;
    }

    // Must stay declared before physics: members are built in declaration order, and physics is
    // bound to a system that world creates.
    eng::World world;
    eng::PhysicsWorld2D& physics;
};

TEST_F(PhysicsWorld2DTest, DownwardCastAnswersTheNearestColliderBelow) {
    // The farther shelf is created first, so answering with the first collider found would fail.
    shelf("Floor", -8);
    BoxCollider2D& upper = shelf("Shelf", -3);
    auto hit = physics.rayCast({1, 0}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, eng::Ref<BoxCollider2D>(upper));
    EXPECT_FLOAT_EQ(hit->distance, 3);
    EXPECT_EQ(hit->point, (Vec2{1, -3}));
    EXPECT_FALSE(physics.rayCast({1, 0}, {0, 1})) << "nothing above";
    // y = -3.25 lies within the upper shelf, and a start inside a box counts as a hit at distance
    // 0.
    auto inside = physics.rayCast({0, -3.25f}, {0, -1});
    ASSERT_TRUE(inside);
    EXPECT_FLOAT_EQ(inside->distance, 0);
}

TEST_F(PhysicsWorld2DTest, CollidersOnInactiveObjectsDisabledOrIgnoringCastsAreSkipped) {
    // The floor is farthest, at distance 8. The others lie at 1, 2 and 3, so each of them would
    // win if it were not skipped.
    BoxCollider2D& floor = shelf("Floor", -8);
    eng::SceneObject& room = world.createObject("Room");
    BoxCollider2D& hidden = shelf("Hidden", -1, &room);
    BoxCollider2D& disabled = shelf("Disabled", -2);
    BoxCollider2D& ignored = shelf("Ignored", -3);
    room.setActive(false);
    disabled.setEnabled(false);
    ignored.layer = eng::kIgnoreRaycastLayer;

    auto hit = physics.rayCast({0, 0}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, eng::Ref<BoxCollider2D>(floor));

    room.setActive(true);
    hit = physics.rayCast({0, 0}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, eng::Ref<BoxCollider2D>(hidden));
}

TEST_F(PhysicsWorld2DTest, BoxFollowsItsObjectsOffsetScaleAndTurn) {
    eng::SceneObject& parent = world.createObject("Scaled");
    parent.transform().setLocalScale({2, 2, 1});
    eng::SceneObject& object = world.createObject("Box", &parent);
    object.transform().setLocalPosition({0, -5, 0});
    auto& collider = object.addComponent<BoxCollider2D>();
    // The parent's scale of 2 applies to position, offset and size: -5 * 2 + 1 * 2 = -8, and the 1
    // by 1 box measures 2 by 2 in the world.
    collider.offset = {0, 1};  // world centre (0, -8)
    EXPECT_EQ(collider.size, (Vec2{1, 1})) << "declared default";

    auto hit = physics.rayCast({0, 0}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 7);  // top face at -8 + 1
    // The scaled box reaches only to x = 1, so a ray at 1.5 passes beside it.
    EXPECT_FALSE(physics.rayCast({1.5f, 0}, {0, -1}));

    collider.offset = {0, 0};
    object.transform().setLocalEulerAngles({0, 0, 45});
    hit = physics.rayCast({0, 0}, {0, -1});
    ASSERT_TRUE(hit);
    // Without the offset the centre is at -10. Half a side is 1, so a corner lies sqrt(2) from the
    // centre and the tip is near y = -8.586.
    EXPECT_NEAR(hit->point.y, -10 + std::sqrt(2.0f), 1e-3f) << "a diamond now, touched at its tip";
}

TEST_F(PhysicsWorld2DTest, ShelvesLoadFromSceneFiles) {
    eng::SceneTypes types;
    // The loader works from this type table, so the collider type has to be registered before the
    // text is loaded.
    eng::addPhysicsSceneTypes(types);
    eng::AssetLibrary assets;
    auto loaded = eng::SceneLoader(types, assets, RV_SOURCE_DIR).loadText(world, R"({"format": 1, "root": {
        "name": "Shelf", "transform": {"position": [0, -4, 0]},
        "components": [{"type": "BoxCollider2D", "fields": {"size": [6, 2], "offset": [0, 0.5], "layer": 3}}]}})",
                                                                          "shelf.json");
    ASSERT_TRUE(loaded) << loaded.error;
    auto hit = physics.rayCast({0, 0}, {0, -1});
    ASSERT_TRUE(hit);
    // The centre is at -4 + 0.5 = -3.5 and half the height is 1, which puts the top face at -2.5.
    EXPECT_FLOAT_EQ(hit->distance, 2.5f);
    EXPECT_EQ(hit->collider->layer, 3);
}

}  // namespace
