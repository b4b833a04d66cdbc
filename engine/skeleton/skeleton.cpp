/*
 * Holds the pose of one skeleton instance over shared, constant data. Bones and slots are parallel
 * to the data's arrays, so one index serves both sides. Setup attachments are resolved through the
 * current skin into a cached table, which resetting the slots then copies. Local poses can be
 * edited freely, but world matrices, and the quads built from them, follow only after
 * updateWorldTransforms.
 */
#include "engine/skeleton/skeleton.h"

#include "engine/core/log.h"

namespace eng {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : std::make_shared<const SkeletonData>()),
      bones_(data_->bones.size()),
      slots_(data_->slots.size()) {
    // The table must exist before the setup pose copies from it, and world matrices need the
    // finished local pose.
    resolveSetupAttachments();
    setToSetupPose();
    updateWorldTransforms();
}

Skeleton::Bone* Skeleton::findBone(std::string_view name) {
    const int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

Skeleton::Slot* Skeleton::findSlot(std::string_view name) {
    const int index = data_->findSlot(name);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].pose = data_->bones[i].setup;
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        // Copies the resolved pointer, so a reset on every frame needs no lookup by name.
        slots_[i].attachment = setupAttachments_[i];
    }
}

void Skeleton::updateWorldTransforms() {
    // Parents precede their children, so one pass in order suffices.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BonePose& pose = bones_[i].pose;
        const BoneMatrix local = BoneMatrix::fromPose(pose.position, pose.rotation, pose.scale);
        const int parent = data_->bones[i].parent;
        // The parent's matrix stands on the left so that the bone's local transform acts first. A
        // negative parent marks a root.
        bones_[i].world = parent < 0 ? local : bones_[static_cast<std::size_t>(parent)].world * local;
    }
}

bool Skeleton::setSkin(std::string_view name) {
    auto skin = data_->findSkin(name);
    if (!skin) {
        log::warning("skeleton", "'" + data_->name + "' has no skin named '" + std::string(name) + "'");
        return false;
    }
    setSkin(std::move(skin));
    return true;
}

void Skeleton::setSkin(std::shared_ptr<const Skin> skin) {
    if (skin == skin_) return;
    // Switching to no skin takes neither branch: slots keep what they show until they are next
    // reset to the setup pose.
    if (skin && skin_) {
        for (const Skin::Entry& entry : skin->entries()) {
            // A skin may carry entries for slots this skeleton does not have.
            if (entry.slot >= static_cast<int>(slots_.size())) continue;
            Slot& slot = slots_[static_cast<std::size_t>(entry.slot)];
            auto old = skin_->attachment(entry.slot, entry.name);
            // Compares pointers, so only a slot showing exactly the old skin's attachment is
            // switched. One showing a default skin's attachment, or nothing, is left alone.
            if (old && slot.attachment == old) slot.attachment = entry.attachment;
        }
    } else if (skin) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const std::string& setupName = data_->slots[i].attachment;
            if (setupName.empty()) continue;
            // A setup name that the new skin lacks leaves the slot as it is.
            if (auto attachment = skin->attachment(static_cast<int>(i), setupName)) slots_[i].attachment = attachment;
        }
    }
    skin_ = std::move(skin);
    // Must come after the assignment above, since the lookup reads the current skin.
    resolveSetupAttachments();
}

std::shared_ptr<const RegionAttachment> Skeleton::attachment(int slot, std::string_view name) const {
    if (skin_) {
        if (auto found = skin_->attachment(slot, name)) return found;
    }
    return data_->defaultSkin->attachment(slot, name);
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    const int slot = data_->findSlot(slotName);
    if (slot < 0) {
        log::warning("skeleton", "'" + data_->name + "' has no slot named '" + std::string(slotName) + "'");
        return false;
    }
    showAttachment(slot, attachmentName);
    return attachmentName.empty() || slots_[static_cast<std::size_t>(slot)].attachment != nullptr;
}

void Skeleton::showAttachment(int slot, std::string_view attachmentName) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    // A name found in neither skin also gives null, so the slot is emptied rather than keeping its
    // old attachment.
    slots_[static_cast<std::size_t>(slot)].attachment = attachmentName.empty() ? nullptr : attachment(slot, attachmentName);
}

void Skeleton::collectQuads(std::vector<AttachmentQuad>& out) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const RegionAttachment* region = slots_[i].attachment.get();
        if (!region) continue;
        const Bone& bone = bones_[static_cast<std::size_t>(data_->slots[i].bone)];
        // Colours multiply per channel: a slot alpha of 0.5 and a region alpha of 0.5 draw at
        // 0.25.
        out.push_back({static_cast<int>(i), region, regionCorners(*region, bone.world), slots_[i].color * region->color});
    }
}

void Skeleton::resolveSetupAttachments() {
    setupAttachments_.assign(slots_.size(), nullptr);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const std::string& setupName = data_->slots[i].attachment;
        if (!setupName.empty()) setupAttachments_[i] = attachment(static_cast<int>(i), setupName);
    }
}

}  // namespace eng
