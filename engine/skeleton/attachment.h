#pragma once
// What a slot can show: a textured rectangle hung off the slot's bone.
#include <array>
#include <string>

#include "engine/math/vec.h"

namespace eng {

struct SlotColor {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr SlotColor operator*(const SlotColor& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const SlotColor&) const = default;
};

// Offset, rotation and scale place the rectangle's centre in the bone's space;
// size is the rectangle before scaling. The image path is relative to the
// folder of the skeleton file that declared it.
struct RegionAttachment {
    std::string name;
    std::string image;
    Vec2 offset;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    Vec2 size;
    SlotColor color;
};

// Row-major 2x3 affine transform: (x', y') = (a·x + b·y + tx, c·x + d·y + ty).
struct BoneMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    constexpr BoneMatrix operator*(const BoneMatrix& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    // Translation, then rotation (degrees), then scale applied to the input.
    static BoneMatrix fromPose(Vec2 position, float rotationDegrees, Vec2 scale);
};

// Corners of the attachment's rectangle under a bone's world transform, in the
// order bottom-left, top-left, top-right, bottom-right.
std::array<Vec2, 4> regionCorners(const RegionAttachment& region, const BoneMatrix& bone);

}  // namespace eng
