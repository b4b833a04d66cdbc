/*
 * Remembers where a fragment was picked up, then on release either reports it to the stage or puts
 * it back there at normal scale.
 */
#include "game/restoration/image_fragment.h"

#include "engine/core/transform.h"

namespace rv {

void ImageFragment::describe(eng::FieldList& f) {
    f.add("_target", &ImageFragment::_target);
    f.add("_localScale", &ImageFragment::_localScale, eng::Vec2{1, 1});
}

void ImageFragment::ResetPosition() {
    transform().setLocalPosition(_initPosition);
    transform().setLocalScale({1, 1, 1});
}

void ImageFragment::SetOnSelectedToPositionCallback(const Function<ImageFragment*>& callback) {
    // An empty callback is ignored and the earlier one kept.
    if (callback) _onSelectedToPositionCallback = callback;
}

void ImageFragment::OnSelect() {
    _initPosition = transform().localPosition();
    transform().setLocalScale({_localScale.x, _localScale.y, 1});  // depth 1: see Dragable::OnSelect
}

void ImageFragment::OnRelease() {
    const DragableTarget* target = _target.get();
    const eng::Transform* rect = RectTransform();
    // A fragment without a target takes this path too, so a decoy returns wherever it is dropped.
    if (target == nullptr || rect == nullptr || !target->Contains(*rect)) {
        ResetPosition();
        return;
    }
    _onSelectedToPositionCallback(this);
}

}  // namespace rv
