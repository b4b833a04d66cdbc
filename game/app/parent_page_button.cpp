/*
 * Turns a tap on the button component of the same object into a call that carries _number. Init
 * hooks up the tap, SetClickCallback stores the receiver, and OnClick joins the two.
 */
#include "game/app/parent_page_button.h"

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace rv {

void ParentPageButton::Init() {
    // The earlier action is removed first, so after a repeated Init one tap still reports once.
    if (eng::Button* old = _button.get(); old && _clickAction != 0) old->removeClickAction(_clickAction);
    _button = object().component<eng::Button>();
    _clickAction = _button ? _button->addClickAction(eng::bind(*this, &ParentPageButton::OnClick)) : 0;
}

void ParentPageButton::SetClickCallback(Function<int> callback) {
    if (callback) _clickCallback = std::move(callback);
}

void ParentPageButton::OnClick() {
    // Called through a copy, so a callback that sets a new _clickCallback does not replace the
    // function while it runs.
    const Function<int> callback = _clickCallback;
    callback(_number);
}

void ParentPageButton::SetNumberSprite(std::shared_ptr<eng::Sprite> sprite) {
    eng::SceneObject* text = object().findChild("Text");
    eng::Image* image = text ? text->componentInChildren<eng::Image>(true) : nullptr;
    if (image == nullptr) {
        eng::log::warning("gate", "answer button " + object().name() + " has no picture under \"Text\"");
        return;
    }
    image->sprite = std::move(sprite);
}

}  // namespace rv
