/*
 * Builds bone matrices from position, rotation and scale, and uses them to carry a region's
 * centred rectangle through its own placement and then the bone's transform.
 */
#include "engine/skeleton/attachment.h"

#include <cmath>
#include <numbers>

namespace eng {

BoneMatrix BoneMatrix::fromPose(Vec2 position, float rotationDegrees, Vec2 scale) {
    const float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // At 90 degrees with scale (2, 1), the point (1, 0) lands at (0, 2) plus the position.
    return {cosine * scale.x, -sine * scale.y, sine * scale.x, cosine * scale.y, position.x, position.y};
}

std::array<Vec2, 4> regionCorners(const RegionAttachment& region, const BoneMatrix& bone) {
    const BoneMatrix local = bone * BoneMatrix::fromPose(region.offset, region.rotation, region.scale);
    const Vec2 half = region.size * 0.5f;
    return {local.apply({-half.x, -half.y}), local.apply({-half.x, half.y}), local.apply({half.x, half.y}),
            local.apply({half.x, -half.y})};
}

}  // namespace eng
