#pragma once
// Everything a skeleton file declares: bones (parents first), slots in draw
// order, skins and animations. Immutable once loaded and shared by every
// skeleton and animation state made from it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/animation_data.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skin.h"

namespace eng {

struct BonePose {
    Vec2 position;
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};
};

struct BoneData {
    std::string name;
    int parent = -1;  // always an earlier bone, or -1 for a root
    BonePose setup;
};

struct SlotData {
    std::string name;
    int bone = 0;
    SlotColor color;
    std::string attachment;  // shown in the setup pose; empty = nothing
};

struct SkeletonData {
    inline static const std::string kDefaultSkinName = "default";

    std::string name;
    std::filesystem::path imageFolder;  // images of attachments are relative to it
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::shared_ptr<const Skin> defaultSkin = std::make_shared<Skin>(kDefaultSkinName);
    std::vector<std::shared_ptr<const Skin>> skins;  // includes the default skin
    std::vector<AnimationData> animations;

    int findBone(std::string_view boneName) const;  // -1 if absent
    int findSlot(std::string_view slotName) const;  // -1 if absent
    const AnimationData* findAnimation(std::string_view animationName) const;
    std::shared_ptr<const Skin> findSkin(std::string_view skinName) const;
};

}  // namespace eng
