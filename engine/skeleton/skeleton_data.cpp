/*
 * Looks up a skeleton's parts by name with linear searches in declaration order, so the first
 * match wins. The index found is the same position that parents, slots and timelines store.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>

namespace eng {

namespace {
template <typename Items>
int indexByName(const Items& items, std::string_view name) {
    auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.name == name; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}
}  // namespace

int SkeletonData::findBone(std::string_view boneName) const { return indexByName(bones, boneName); }

int SkeletonData::findSlot(std::string_view slotName) const { return indexByName(slots, slotName); }

// The pointer leads into the animations vector, so it lasts only as long as this data does.
const AnimationData* SkeletonData::findAnimation(std::string_view animationName) const {
    const int index = indexByName(animations, animationName);
    return index < 0 ? nullptr : &animations[static_cast<std::size_t>(index)];
}

std::shared_ptr<const Skin> SkeletonData::findSkin(std::string_view skinName) const {
    // The default name skips the list, so it works even before defaultSkin has been added to
    // skins.
    if (skinName == kDefaultSkinName) return defaultSkin;
    auto found = std::find_if(skins.begin(), skins.end(), [&](const auto& skin) { return skin->name() == skinName; });
    return found == skins.end() ? nullptr : *found;
}

}  // namespace eng
