/*
 * Switches the finished picture, the scratch-off mask and the outline on and off as a set, and
 * tells whether the mask has been rubbed enough. Init leaves picture and mask hidden; the
 * before-clean call brings both up, and the after-clean call drops the mask so that the picture
 * stands alone. An unset reference just skips its part.
 */
#include "game/restoration/complete_item.h"

#include "engine/core/scene_object.h"
#include "game/effects/sound_manager.h"

namespace rv {

namespace {
void show(const eng::Ref<eng::SceneObject>& object, bool shown) {
    if (eng::SceneObject* o = object.get()) o->setActive(shown);
}
}  // namespace

void CompleteItem::describe(eng::FieldList& f) {
    f.add("_mask", &CompleteItem::_mask);
    f.add("_complete", &CompleteItem::_complete);
    f.add("_edge", &CompleteItem::_edge);
}

void CompleteItem::Init(float size) {
    show(_complete, false);
    if (MaskPicture* mask = _mask.get()) {
        mask->SetBrushSize(size);
        mask->Init();
        mask->object().setActive(false);
    }
}

void CompleteItem::ShowCompletePictureBeforeClean() {
    show(_complete, true);
    if (MaskPicture* mask = _mask.get()) mask->object().setActive(true);
    show(_edge, false);
}

void CompleteItem::ShowCompletePictureAfterClean() {
    show(_complete, true);
    if (MaskPicture* mask = _mask.get()) mask->object().setActive(false);
}

void CompleteItem::StartClean() {
    if (MaskPicture* mask = _mask.get()) mask->ForceStop(false);
}

void CompleteItem::StopClean() {
    if (MaskPicture* mask = _mask.get()) mask->ForceStop(true);
}

bool CompleteItem::IsCleanCompleted() const {
    // A missing mask counts as not cleaned, so a caller waiting for this never moves on without
    // one.
    MaskPicture* mask = _mask.get();
    return mask != nullptr && mask->CleanPercentage(mask->NeedCleanPercentage());
}

void CompleteItem::OnUpdate(const std::vector<TouchControlData>& touches) {
    const MaskPicture* mask = _mask.get();
    SoundManager* sounds = SoundManager::Exist() ? SoundManager::Instance() : nullptr;
    if (!touches.empty() && mask != nullptr && mask->object().activeInHierarchy() && _isPointerEnter) {
        // Only the Down status starts the sound; while the finger stays on the mask, the return
        // below keeps it from being stopped.
        if (touches.front()._status == TouchStatus::Down && sounds != nullptr) sounds->Play(ESoundType::SFX_Repair_Sponge);
        return;
    }
    if (sounds != nullptr && sounds->IsPlaying(ESoundType::SFX_Repair_Sponge)) sounds->Stop(ESoundType::SFX_Repair_Sponge);
}

}  // namespace rv
