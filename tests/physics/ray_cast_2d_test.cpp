/*
 * Checks the ray and box arithmetic by itself, without a world or components. A table of
 * single-box casts covers hits, misses and awkward input, and a second test covers the surface
 * normal. The last one chooses among several shapes by distance, layer mask and list order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/ray_cast_2d.h"

namespace {

using eng::OrientedBox2D;
using eng::Vec2;

// A shelf whose top face lies at y = -3.
const OrientedBox2D kShelf{{0, -3.5f}, {5, 0.5f}, 0};

// The box is given as centre, half extents and a turn in degrees. distance and point are compared
// only when hits is true, so the rows for misses leave them at zero.
struct RayCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    OrientedBox2D box;
    float maxDistance;
    bool hits;
    float distance;
    Vec2 point;
};

TEST(RayCastBox, AnswersFirstHitOrNone) {
    const float inf = eng::kUnlimitedRayDistance;
    // Distance is in world units, not in multiples of the direction: (0, -7) still gives 3. The
    // shelf spans x from -5 to 5, so a ray at x = 6 misses, and its top at distance 3 is out of
    // reach for a maximum of 2.5. A box with half extents of 1 turned by 45 degrees reaches
    // sqrt(2) above its centre.
    const RayCase cases[] = {
        {"straight down onto a shelf", {0, 0}, {0, -1}, kShelf, inf, true, 3, {0, -3}},
        {"direction need not be unit", {1, 0}, {0, -7}, kShelf, inf, true, 3, {1, -3}},
        {"start inside", {0, -3.2f}, {0, -1}, kShelf, inf, true, 0, {0, -3.2f}},
        {"nothing below", {0, -10}, {0, -1}, kShelf, inf, false, 0, {}},
        {"beside the shelf", {6, 0}, {0, -1}, kShelf, inf, false, 0, {}},
        {"beyond the maximum", {0, 0}, {0, -1}, kShelf, 2.5f, false, 0, {}},
        {"zero direction", {0, 0}, {0, 0}, kShelf, inf, false, 0, {}},
        {"sideways into a wall", {-10, 0}, {1, 0}, {{0, 0}, {1, 5}, 0}, inf, true, 9, {-1, 0}},
        {"diamond tip", {0, 0}, {0, -1}, {{0, -5}, {1, 1}, 45}, inf, true, 5 - std::sqrt(2.0f),
         {0, -5 + std::sqrt(2.0f)}},
    };
    for (const RayCase& c : cases) {
        auto hit = eng::rayCastBox(c.origin, c.direction, c.box, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.hits) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-4f) << c.name;
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-4f) << c.name;
    }
}

TEST(RayCastBox, NormalFacesTheRay) {
    auto top = eng::rayCastBox({0, 0}, {0, -1}, kShelf);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->normal, (Vec2{0, 1}));
    // Coming from the right at the height of the shelf's centre, the ray meets the face at x = 5,
    // whose normal points back towards the start.
    auto side = eng::rayCastBox({10, -3.5f}, {-1, 0}, kShelf);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->normal, (Vec2{1, 0}));
}

TEST(RayCastClosest, PicksNearestOnMaskedLayersEarlierOnTies) {
    std::vector<eng::RayShape2D> shapes = {
        {{{0, -10.5f}, {5, 0.5f}, 0}, 0},                      // floor, 10 below
        {{{0, -2.5f}, {5, 0.5f}, 0}, eng::kIgnoreRaycastLayer}, // not for default casts
        {kShelf, 0},                                            // 3 below
        {kShelf, 5},                                            // same shelf, later
    };
    auto hit = eng::rayCastClosest(shapes, {0, 0}, {0, -1});
    ASSERT_TRUE(hit);
    // Shapes 2 and 3 tie at distance 3 and the earlier one wins. Shape 1 is nearer, at 2, but the
    // default mask leaves its layer out; with all layers admitted it is the answer.
    EXPECT_EQ(hit->index, 2u);
    EXPECT_FLOAT_EQ(hit->hit.distance, 3);

    hit = eng::rayCastClosest(shapes, {0, 0}, {0, -1}, eng::kUnlimitedRayDistance, eng::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 1u);

    // The mask has one bit per layer, so this admits layer 5 alone and the later twin is found.
    hit = eng::rayCastClosest(shapes, {0, 0}, {0, -1}, eng::kUnlimitedRayDistance, 1u << 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 3u);

    EXPECT_FALSE(eng::rayCastClosest(shapes, {0, 0}, {0, 1}));
}

}  // namespace
