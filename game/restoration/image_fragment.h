#pragma once
// A relic fragment: dropped onto its place it reports itself to the stage
// (which snaps it in); dropped anywhere else it goes back to where it was
// picked up. A fragment without a place is a decoy that fits nowhere.
#include <string_view>

#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/ui/pointer_events.h"
#include "game/framework/function.h"
#include "game/restoration/dragable.h"
#include "game/restoration/dragable_target.h"

namespace rv {

class ImageFragment : public Dragable, public eng::DragHandler {
public:
    static constexpr std::string_view typeName = "ImageFragment";
    static void describe(eng::FieldList& f);

    void ResetPosition();
    void SetLocalScale(eng::Vec2 scale) { _localScale = scale; }
    void SetOnSelectedToPositionCallback(const Function<ImageFragment*>& callback);
    DragableTarget* Target() const { return _target.get(); }
    eng::Vec3 InitPosition() const { return _initPosition; }

    void onDrag(const eng::PointerEvent&) override {}

    // Authored.
    eng::Ref<DragableTarget> _target;
    eng::Vec2 _localScale{1, 1};

protected:
    void OnSelect() override;
    void OnRelease() override;

private:
    Function<ImageFragment*> _onSelectedToPositionCallback;
};

}  // namespace rv
