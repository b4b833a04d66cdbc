#pragma once
// 2D ray casts against boxes: the geometry behind the physics world's
// queries, free of any scene object.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "engine/math/vec.h"

namespace eng {

// A box in world space, turned about its centre.
struct OrientedBox2D {
    Vec2 center;
    Vec2 halfSize;
    float rotation = 0;  // degrees, counter-clockwise
};

struct BoxHit2D {
    float distance = 0;  // along the ray, in world units
    Vec2 point;
    Vec2 normal;         // of the face that was hit; the reversed ray for a start inside
};

inline constexpr float kUnlimitedRayDistance = std::numeric_limits<float>::infinity();

// First point where the ray meets the box, no farther than maxDistance. A ray
// starting inside the box hits it at distance 0. `direction` need not be unit
// length; a zero direction never hits.
std::optional<BoxHit2D> rayCastBox(Vec2 origin, Vec2 direction, const OrientedBox2D& box,
                                   float maxDistance = kUnlimitedRayDistance);

// Collision layers: each shape sits on one of 32; queries take a mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

struct RayShape2D {
    OrientedBox2D box;
    int layer = 0;
};

struct ShapeHit2D {
    BoxHit2D hit;
    std::size_t index = 0;  // into the shapes given
};

// The closest hit among the shapes on the masked layers; on equal distances
// the earlier shape wins.
std::optional<ShapeHit2D> rayCastClosest(std::span<const RayShape2D> shapes, Vec2 origin, Vec2 direction,
                                         float maxDistance = kUnlimitedRayDistance,
                                         std::uint32_t layerMask = kDefaultRaycastLayers);

}  // namespace eng
