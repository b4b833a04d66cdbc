#include "game/restoration/introduce_board.h"

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_raycaster.h"
#include "engine/ui/text.h"

namespace rv {

void IntroduceBoard::describe(eng::FieldList& f) { f.add("_text", &IntroduceBoard::_text); }

void IntroduceBoard::Init(const std::string& introduce) {
    if (eng::SceneObject* text = _text.get()) {
        if (eng::Text* label = text->componentInChildren<eng::Text>(true)) label->text = introduce;
        object().setActive(true);
        if (object().component<eng::PointerRaycaster>() == nullptr) object().addComponent<eng::PointerRaycaster>();
        // Without a canvas of its own the board cannot be drawn behind the
        // stage, so it waits hidden until it is shown.
        if (object().component<eng::Canvas>() == nullptr) object().setActive(false);
    }
    _needShow = false;
    _isShow = false;
    _showStep = EShowStep::Unknown;
}

void IntroduceBoard::ChangeState() {
    if (!_isShow && !_needShow) ShowIntroduce();
}

void IntroduceBoard::OnUpdate() {
    // Until it is asked for, the board waits behind the stage.
    eng::Canvas* canvas = object().component<eng::Canvas>();
    if (canvas != nullptr && !canvas->overrideSorting) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = -1;
    }
}

void IntroduceBoard::ShowIntroduce() {
    _needShow = true;
    _showStep = EShowStep::ReadyToShow;
    if (eng::Canvas* canvas = object().component<eng::Canvas>()) canvas->sortingOrder = 1;
    else if (_text) object().setActive(true);
}

}  // namespace rv
