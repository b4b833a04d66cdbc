#pragma once
// The relic's short introduction in the child's language, on a board. It is
// drawn behind the stage until the stage brings it to the front (the check
// step of Repair, the colouring game), where it stays. A board with a canvas
// of its own is sorted behind and then in front; one without waits hidden.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace rv {

class IntroduceBoard : public eng::Component {
public:
    static constexpr std::string_view typeName = "IntroduceBoard";
    static void describe(eng::FieldList& f);

    enum class EShowStep { ReadyToShow = 0, Show = 1, ReadyToHide = 2, Hide = 3, Unknown = 268435455 };

    // Shows `introduce` in the board's text and switches the board on (behind the stage).
    void Init(const std::string& introduce);
    // Brings the board to the front, once.
    void ChangeState();
    void OnUpdate();

    bool IsShowRequested() const { return _needShow; }
    EShowStep ShowStep() const { return _showStep; }

    // Authored: the object whose first text shows the introduction.
    eng::Ref<eng::SceneObject> _text;

private:
    void ShowIntroduce();

    bool _needShow = false;
    bool _isShow = false;
    EShowStep _showStep = EShowStep::Unknown;
};

}  // namespace rv
