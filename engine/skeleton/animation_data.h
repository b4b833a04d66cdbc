#pragma once
// Keyed timelines of one named skeleton animation. Bone values are relative to
// the bone's setup pose: rotation adds degrees, translation adds an offset,
// scale multiplies.
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

class Skeleton;

enum class KeyInterpolation { Linear, Stepped };
enum class BoneProperty { Rotation, Translation, Scale };

// The interpolation of a key governs the segment that starts at it.
struct BoneKey {
    float time = 0;
    Vec2 value;  // rotation keeps its degrees in x
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotation;
    std::vector<BoneKey> keys;  // ascending time, at least one

    Vec2 sample(float time) const;
};

// Attachment changes are stepped by nature; an empty name shows nothing.
struct AttachmentKey {
    float time = 0;
    std::string attachment;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;  // ascending time, at least one

    // The key in force at `time`, or none before the first key.
    const AttachmentKey* sample(float time) const;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;

    // Blends the pose at `time` into the skeleton's current local pose by
    // `alpha` (1 = replace). Attachments are set only when asked, since they
    // cannot be blended.
    void apply(Skeleton& skeleton, float time, float alpha, bool applyAttachments) const;
};

}  // namespace eng
