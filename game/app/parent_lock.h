#pragma once
// The parental gate: a single-digit addition or subtraction shown as
// pictures, and a row of digit buttons. Only the right digit lets the caller
// through; a wrong one shakes the gate and closes it, and so does the exit
// button (without the shake). The gate advances one stage per frame.
//
// One answer per question: the first answer tap decides it, right or wrong.
// From that tap on the digit buttons and the close button take no taps and
// both callbacks are gone, until the gate is opened again. Several fingers
// landing in one frame count as the first of them in the touch list's order
// (the order in which the pointer events are dispatched).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/app/shell/ui_controller.h"
#include "game/framework/function.h"
#include "game/services/parental_gate.h"

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace eng

namespace rv {

class ParentPageScreen;

class ParentLock : public UIController, public ParentalGate {
public:
    static constexpr std::string_view typeName = "ParentLock";
    static void describe(eng::FieldList& f);

    enum class EArithmetic { Addition = 0, Subtraction = 1, Unknown = 268435455 };
    enum class EStage { Ready = 0, Wait = 1, Correct = 2, Wrong = 3, Exit = 4, Unknown = 268435455 };

    struct Question {
        EArithmetic arithmetic = EArithmetic::Unknown;
        int a = 0;
        int b = 0;
        int result = -1;
    };

    static constexpr float SHAKE_DURATION = 0.5f;
    static constexpr float SHAKE_STRENGTH = 7;

    void Init() override;
    void OnUpdate() override;

    // An empty callback is ignored: the stored one stays.
    void SetAnswerCorrectlyCallback(Function<> callback) override;
    void SetWrongAnswerCallback(Function<> callback);
    // Opens the gate when it is closed; while it is open nothing happens.
    void Ready() override;
    // The answer of a digit button.
    void Confirm(int number);

    EStage Stage() const { return _stage; }
    // The expected answer; -1 while no question is open.
    int Result() const { return _result; }

    // A new question drawn from the world's random source.
    static Question Generate(eng::World& world);

private:
    void GenerateQuestion();
    void Close();
    void Shake();
    void OnClickExit();
    void Decide(EStage next);
    void SetAnswerButtonsEnabled(bool enabled);
    std::shared_ptr<eng::Sprite> Picture(const std::vector<eng::Ref<eng::Image>>& pictures, int index) const;

    // Pictures: image i holds the picture of digit i; signs: 0 plus, 1 minus.
    std::vector<eng::Ref<eng::Image>> _numbers;
    std::vector<eng::Ref<eng::Image>> _operation;
    eng::Ref<ParentPageScreen> _questionScreen;
    eng::Ref<eng::Button> _exitButton;
    eng::Ref<eng::Text> _parentalControl;

    Function<> _answerCorrectlyCallback;
    Function<> _wrongAnswerCallback;
    eng::TweenHandle _tweener;
    EArithmetic _arithmetic = EArithmetic::Unknown;
    EStage _stage = EStage::Unknown;
    int _result = -1;
    bool _exitWired = false;
};

}  // namespace rv
