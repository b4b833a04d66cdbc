#pragma once
// One answer button of the parental gate: the digit it stands for and the
// picture of that digit on its "Text" child.
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/framework/function.h"

namespace eng {
class Sprite;
}

namespace rv {

class ParentPageButton : public eng::Component {
public:
    static constexpr std::string_view typeName = "ParentPageButton";
    static void describe(eng::FieldList& f) { f.add("_number", &ParentPageButton::_number, -1); }

    int Number() const { return _number; }

    // Listens to taps of the button on this object (once, however often called).
    void Init();
    // An empty callback is ignored.
    void SetClickCallback(Function<int> callback);
    void SetNumberSprite(std::shared_ptr<eng::Sprite> sprite);

private:
    void OnClick();

    int _number = -1;
    Function<int> _clickCallback;
    eng::Ref<eng::Button> _button;
    eng::Button::ActionId _clickAction = 0;
};

}  // namespace rv
