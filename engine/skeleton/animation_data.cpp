/*
 * Samples keyed timelines at a given time and mixes the results into a skeleton's local pose. A
 * binary search finds the key in force, the samplers turn it into a value or a key pointer, and
 * apply combines bone values with the setup pose before blending. Only local poses and slot
 * attachments change here, so world transforms must be refreshed afterwards.
 */
#include "engine/skeleton/animation_data.h"

#include <algorithm>

#include "engine/skeleton/skeleton.h"

namespace eng {

namespace {
// Index of the last key at or before `time`; -1 before the first key.
template <typename Key>
std::ptrdiff_t keyAt(const std::vector<Key>& keys, float time) {
    // Needs keys in ascending time. Of several keys at the same time the last one wins: times 0,
    // 1, 1 sampled at 1 give index 2.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return (after - keys.begin()) - 1;
}

float blend(float from, float to, float alpha) { return from + (to - from) * alpha; }
}  // namespace

Vec2 BoneTimeline::sample(float time) const {
    // The neutral value: scale multiplies the setup pose, the other properties add to it.
    if (keys.empty()) return property == BoneProperty::Scale ? Vec2{1, 1} : Vec2{};
    const std::ptrdiff_t index = keyAt(keys, time);
    if (index < 0) return keys.front().value;
    const BoneKey& key = keys[static_cast<std::size_t>(index)];
    if (static_cast<std::size_t>(index) + 1 >= keys.size() || key.interpolation == KeyInterpolation::Stepped)
        return key.value;
    const BoneKey& next = keys[static_cast<std::size_t>(index) + 1];
    const float span = next.time - key.time;
    // Keys at 1 and 3 sampled at 2.5 give 0.75.
    const float t = span > 0 ? (time - key.time) / span : 1.0f;
    return lerp(key.value, next.value, t);
}

const AttachmentKey* AttachmentTimeline::sample(float time) const {
    const std::ptrdiff_t index = keyAt(keys, time);
    return index < 0 ? nullptr : &keys[static_cast<std::size_t>(index)];
}

void AnimationData::apply(Skeleton& skeleton, float time, float alpha, bool applyAttachments) const {
    const auto& setupBones = skeleton.data().bones;
    const auto bones = skeleton.bones();
    for (const BoneTimeline& timeline : boneTimelines) {
        if (timeline.bone < 0 || static_cast<std::size_t>(timeline.bone) >= bones.size()) continue;
        BonePose& pose = bones[static_cast<std::size_t>(timeline.bone)].pose;
        const BonePose& setup = setupBones[static_cast<std::size_t>(timeline.bone)].setup;
        const Vec2 value = timeline.sample(time);
        switch (timeline.property) {
        case BoneProperty::Rotation:
            // Setup 30 plus a key of 20 aims at 50; from a current 10, alpha 0.5 gives 30.
            pose.rotation = blend(pose.rotation, setup.rotation + value.x, alpha);
            break;
        case BoneProperty::Translation:
            pose.position = lerp(pose.position, setup.position + value, alpha);
            break;
        case BoneProperty::Scale:
            pose.scale = lerp(pose.scale, Vec2{setup.scale.x * value.x, setup.scale.y * value.y}, alpha);
            break;
        }
    }
    if (!applyAttachments) return;
    for (const AttachmentTimeline& timeline : attachmentTimelines) {
        // Before the first key the slot keeps what it already shows.
        if (const AttachmentKey* key = timeline.sample(time)) skeleton.showAttachment(timeline.slot, key->attachment);
    }
}

}  // namespace eng
