#pragma once
// One posable instance of skeleton data: the local pose of every bone, their
// world transforms, what every slot shows, and the current skin.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace eng {

// One visible attachment, ready to draw: corners in skeleton space (bottom-left,
// top-left, top-right, bottom-right) and the slot colour times the attachment's.
// The attachment pointer is for immediate use, like the quad itself.
struct AttachmentQuad {
    int slot = 0;
    const RegionAttachment* attachment = nullptr;
    std::array<Vec2, 4> corners;
    SlotColor color;
};

class Skeleton {
public:
    struct Bone {
        BonePose pose;
        BoneMatrix world;
    };
    struct Slot {
        SlotColor color;
        std::shared_ptr<const RegionAttachment> attachment;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // One per bone and slot of the data, in the data's order.
    std::span<Bone> bones() { return bones_; }
    std::span<const Bone> bones() const { return bones_; }
    std::span<Slot> slots() { return slots_; }
    std::span<const Slot> slots() const { return slots_; }
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    void setToSetupPose();
    void setBonesToSetupPose();
    // Every slot takes its setup colour and its setup attachment as the
    // current skin resolves it.
    void setSlotsToSetupPose();
    void updateWorldTransforms();

    // "default" selects the data's default skin. An unknown name leaves the
    // skin as it is and answers false.
    bool setSkin(std::string_view name);
    // Switches to any skin, also one built at run time (null: no skin). Slots
    // showing an attachment of the old skin take the new skin's attachment
    // under the same key; without an old skin every slot's setup attachment is
    // looked up in the new one.
    void setSkin(std::shared_ptr<const Skin> skin);
    const std::shared_ptr<const Skin>& skin() const { return skin_; }

    // Current skin first, then the data's default skin.
    std::shared_ptr<const RegionAttachment> attachment(int slot, std::string_view name) const;
    // Shows the named attachment in the slot (empty name: nothing). False if
    // the slot is unknown or no skin has the attachment; the slot then shows nothing.
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);
    void showAttachment(int slot, std::string_view attachmentName);

    // Appends the visible attachments in draw order; world transforms must be current.
    void collectQuads(std::vector<AttachmentQuad>& out) const;

private:
    void resolveSetupAttachments();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::shared_ptr<const Skin> skin_;
    std::vector<std::shared_ptr<const RegionAttachment>> setupAttachments_;  // per slot, under the current skin
};

}  // namespace eng
