#pragma once
// The repaired relic's finished picture in the Repair stage, with a
// scratch-off mask over it for the last finishing step (the sponge, the
// brush, the varnish) and the relic's outline shown while fragments are placed.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"
#include "game/app/shell/touch_controller.h"
#include "game/restoration/mask_picture.h"

namespace rv {

class CompleteItem : public eng::Component, public eng::PointerEnterHandler, public eng::PointerExitHandler {
public:
    static constexpr std::string_view typeName = "CompleteItem";
    static void describe(eng::FieldList& f);

    // Picture and mask hidden; the mask's brush set to `size` and its copy made.
    void Init(float size);
    void ShowCompletePictureBeforeClean();
    void ShowCompletePictureAfterClean();
    void StartClean();
    void StopClean();
    bool IsCleanCompleted() const;
    // The sponge sound while the first finger is held on the mask.
    void OnUpdate(const std::vector<TouchControlData>& touches);

    eng::SceneObject* Complete() const { return _complete.get(); }
    eng::SceneObject* GetEdge() const { return _edge.get(); }
    bool IsPointerEnter() const { return _isPointerEnter; }

    void onPointerEnter(const eng::PointerEvent&) override { _isPointerEnter = true; }
    void onPointerExit(const eng::PointerEvent&) override { _isPointerEnter = false; }

    // Authored.
    eng::Ref<MaskPicture> _mask;
    eng::Ref<eng::SceneObject> _complete;
    eng::Ref<eng::SceneObject> _edge;

private:
    bool _isPointerEnter = false;
};

}  // namespace rv
