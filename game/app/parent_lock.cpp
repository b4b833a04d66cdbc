#include "game/app/parent_lock.h"

#include <array>

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/parent_page_button.h"
#include "game/app/parent_page_screen.h"
#include "game/app/shell/game_play_statics.h"
#include "game/app/shell/ui_manager.h"

namespace rv {

namespace {

std::string_view Title(ELanguage language) {
    switch (language) {
        case ELanguage::Chinese:
        case ELanguage::ChineseSimplified: return "家长控制";
        case ELanguage::ChineseTraditional: return "家長控制";
        default: return "PARENTAL CONTROL";
    }
}

}  // namespace

void ParentLock::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_numbers", &ParentLock::_numbers);
    f.add("_operation", &ParentLock::_operation);
    f.add("_questionScreen", &ParentLock::_questionScreen);
    f.add("_exitButton", &ParentLock::_exitButton);
    f.add("_parentalControl", &ParentLock::_parentalControl);
}

void ParentLock::Init() {
    UIController::Init();
    if (_tweener) {
        _tweener.complete();
        _tweener.kill();
        _tweener.reset();
    }
    // Our tween library needs no set-up: finished tweens are never reused and
    // a tween whose target has gone ends quietly.
    if (eng::Button* exit = _exitButton.get(); exit && !_exitWired) {
        exit->addClickAction(eng::bind(*this, &ParentLock::OnClickExit));
        _exitWired = true;
    }
    for (ParentPageButton* button : object().componentsInChildren<ParentPageButton>(false)) {
        button->Init();
        button->SetClickCallback(Function<int>(this, &ParentLock::Confirm));
        if (auto picture = Picture(_numbers, button->Number())) button->SetNumberSprite(std::move(picture));
    }
    if (eng::Text* title = _parentalControl.get()) title->text = std::string(Title(GamePlayStatics::_language));
    _answerCorrectlyCallback = nullptr;
    _wrongAnswerCallback = nullptr;
    _arithmetic = EArithmetic::Unknown;
    _stage = EStage::Unknown;
    _result = -1;
}

std::shared_ptr<eng::Sprite> ParentLock::Picture(const std::vector<eng::Ref<eng::Image>>& pictures, int index) const {
    const eng::Image* image =
        index >= 0 && index < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(index)].get() : nullptr;
    if (image == nullptr) {
        eng::log::warning("gate", "no picture for " + std::to_string(index) + " on the parental gate");
        return nullptr;
    }
    return image->sprite;
}

void ParentLock::SetAnswerCorrectlyCallback(Function<> callback) {
    if (callback) _answerCorrectlyCallback = std::move(callback);
}

void ParentLock::SetWrongAnswerCallback(Function<> callback) {
    if (callback) _wrongAnswerCallback = std::move(callback);
}

void ParentLock::Ready() {
    if (_stage != EStage::Unknown) return;
    // Answers stay ignored until the question is on screen (they need Wait);
    // the buttons look normal from the first frame the gate is shown.
    SetAnswerButtonsEnabled(true);
    if (UIManager* ui = UIManager::Instance()) ui->ActiveController(Name());
    _stage = EStage::Ready;
}

void ParentLock::OnUpdate() {
    switch (_stage) {
        case EStage::Ready:
            GenerateQuestion();
            _stage = EStage::Wait;
            break;
        case EStage::Correct:
        case EStage::Exit: Close(); break;
        case EStage::Wrong: _stage = EStage::Exit; break;  // closes in the next frame
        case EStage::Wait:
        case EStage::Unknown: break;
    }
}

void ParentLock::Close() {
    _result = -1;
    if (UIManager* ui = UIManager::Instance()) ui->DeactiveController(Name());
    _stage = EStage::Unknown;
}

void ParentLock::OnClickExit() {
    if (_stage == EStage::Wait) Decide(EStage::Exit);
}

// One answer per question: whatever decided it (a digit or the close button),
// nothing else can answer until the next question. Both callbacks are dropped
// so that no later tap, in this frame or the next, can reach them.
void ParentLock::Decide(EStage next) {
    _stage = next;
    _answerCorrectlyCallback = nullptr;
    _wrongAnswerCallback = nullptr;
    SetAnswerButtonsEnabled(false);
}

void ParentLock::SetAnswerButtonsEnabled(bool enabled) {
    for (ParentPageButton* answer : object().componentsInChildren<ParentPageButton>(true))
        if (eng::Button* button = answer->object().component<eng::Button>()) button->interactable = enabled;
    if (eng::Button* exit = _exitButton.get()) exit->interactable = enabled;
}

ParentLock::Question ParentLock::Generate(eng::World& world) {
    eng::Random& random = world.random();
    Question q;
    if (random.range(0, 2) == 1) {
        q.arithmetic = EArithmetic::Subtraction;
        q.a = random.range(2, 10);
        q.b = random.range(1, q.a);
        q.result = q.a - q.b;
    } else {
        q.arithmetic = EArithmetic::Addition;
        q.a = random.range(1, 9);
        q.b = random.range(1, 10 - q.a);
        q.result = q.a + q.b;
    }
    return q;
}

void ParentLock::GenerateQuestion() {
    _arithmetic = EArithmetic::Unknown;
    _result = -1;
    const Question q = Generate(world());
    _arithmetic = q.arithmetic;
    _result = q.result;
    // Debug only (--verbose): scripted runs can answer it, a child reading along cannot.
    const char* sign = q.arithmetic == EArithmetic::Addition ? " + " : " - ";
    eng::log::debug("gate", "question: " + std::to_string(q.a) + sign + std::to_string(q.b) + " = " +
                               std::to_string(q.result));
    if (ParentPageScreen* screen = _questionScreen.get()) {
        const std::array<std::shared_ptr<eng::Sprite>, 3> pictures{
            Picture(_numbers, q.a), Picture(_operation, static_cast<int>(q.arithmetic)), Picture(_numbers, q.b)};
        screen->UpdateScreen(pictures);
    }
    _arithmetic = EArithmetic::Unknown;  // only the answer is kept
}

void ParentLock::Confirm(int number) {
    if (number == -1 || _result == -1 || _stage != EStage::Wait) return;
    const bool right = number == _result;
    const Function<> callback = right ? _answerCorrectlyCallback : _wrongAnswerCallback;
    // Decided before the callback runs, so a callback that taps or opens
    // anything finds the question already answered.
    Decide(right ? EStage::Correct : EStage::Wrong);
    callback();
    if (!right) Shake();
}

// The shake moves the gate in canvas units, so its strength reads the same
// on every screen size.
void ParentLock::Shake() {
    if (_tweener) return;
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (tweens == nullptr) return;
    eng::Ref<eng::SceneObject> gate = object().ref();
    eng::TweenAccess<eng::Vec3> access{
        [gate] { return gate ? gate->transform().localPosition() : eng::Vec3{}; },
        [gate](const eng::Vec3& p) {
            if (eng::SceneObject* o = gate.get()) o->transform().setLocalPosition(p);
        },
        [gate] { return static_cast<bool>(gate); }};
    eng::ShakeSettings settings;
    settings.vibrato = 10;
    settings.randomness = 90;
    settings.snapping = false;
    settings.fadeOut = true;
    _tweener = tweens->shake(std::move(access), SHAKE_DURATION, {SHAKE_STRENGTH, SHAKE_STRENGTH, 0}, settings)
                   .setOwner(*this);
}

}  // namespace rv
