/*
 * Runs the opening screen's buttons and tweens and passes the player's presses on through
 * callbacks. Init wires the clicks, picks the title picture and moves the backdrop beside the
 * screen; ReadyEnterGame then sets the starting pose for each visit. A start press runs as a chain
 * in which one step's completion calls the next: button pop, SlideAway, HandOverAfterSlide,
 * Finish. The cross-promotion panel has two tween handles of its own, shared by its opening, its
 * closing and the abrupt hide. OnUpdate shows or hides the promotion button by comparing the
 * connection with that of the previous frame.
 */
#include "game/app/start_screen.h"

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/device_access.h"
#include "game/app/shell/game_play_statics.h"
#include "game/app/shell/ui_manager.h"
#include "game/effects/sound_manager.h"
#include "game/services/cross_promotion.h"
#include "game/services/service_settings.h"

namespace rv {

namespace {

// Reads the whole position and replaces only y, so x and z keep their current values.
void SetLocalY(eng::SceneObject& object, float y) {
    eng::Vec3 position = object.transform().localPosition();
    position.y = y;
    object.transform().setLocalPosition(position);
}

void SetScale(eng::SceneObject& object, float scale) { object.transform().setLocalScale({scale, scale, scale}); }

void PlayStartJingle() {
    // Without a SoundManager nothing is played, so the click handlers can call this
    // unconditionally.
    if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_BGM_GMStart);
}

}  // namespace

void StartScreen::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_button", &StartScreen::_button);
    f.add("_settingButton", &StartScreen::_settingButton);
    f.add("_crossPromotionButton", &StartScreen::_crossPromotionButton);
    f.add("_crossPromotionBackButton", &StartScreen::_crossPromotionBackButton);
    f.add("_crossPromotionButtonImage", &StartScreen::_crossPromotionButtonImage);
    f.add("_title", &StartScreen::_title);
    f.add("_background", &StartScreen::_background);
    // From here on the third argument equals the member's initialiser in the class; when one of
    // them changes, the other has to follow.
    f.add("_CPMoveDuration", &StartScreen::_CPMoveDuration, 3.0f);
    f.add("_CPButtonEnterTime", &StartScreen::_CPButtonEnterTime, 0.3f);
    f.add("_CPButtonShrinkTime", &StartScreen::_CPButtonShrinkTime, 0.2f);
    f.add("_CPButtonJumpScale", &StartScreen::_CPButtonJumpScale, 1.3f);
    f.add("_interval", &StartScreen::_interval, 20.0f);
    f.add("_localMoveDuration", &StartScreen::_localMoveDuration, 3.0f);
    f.add("_localMoveDistance", &StartScreen::_localMoveDistance, 1080.0f);
    f.add("_buttonEnterTime", &StartScreen::_buttonEnterTime, 0.3f);
    f.add("_buttonExitTime", &StartScreen::_buttonExitTime, 0.2f);
    f.add("_buttonJumpTime", &StartScreen::_buttonJumpTime, 0.1f);
    f.add("_buttonJumpScale", &StartScreen::_buttonJumpScale, 1.3f);
}

// The result is the object name that ChooseTitle searches for among the screen's images, so these
// strings must match the authored names exactly. Chinese and ChineseSimplified give an empty view,
// which leaves the authored title in place, while a language without a case of its own falls back
// to Title_EN.
std::string_view StartScreen::TitleImageName(ELanguage language) {
    switch (language) {
        case ELanguage::Dutch: return "Title_Dutch";
        case ELanguage::French: return "Title_French";
        case ELanguage::German: return "Title_German";
        case ELanguage::Italian: return "Title_Italian";
        case ELanguage::Spanish: return "Title_Span";
        case ELanguage::ChineseTraditional: return "Title_CNT";
        case ELanguage::Chinese:
        case ELanguage::ChineseSimplified: return {};
        default: return "Title_EN";
    }
}

void StartScreen::Init() {
    UIController::Init();
    if (eng::Button* start = _button.get()) start->addClickAction(eng::bind(*this, &StartScreen::OnClickStart));
    if (eng::Button* setting = _settingButton.get())
        setting->addClickAction(eng::bind(*this, &StartScreen::OnClickSetting));
    StopAllAnimations();
    ChooseTitle();
    _isCrossPromotionMovingOut = false;
    if (eng::Button* crossPromotion = _crossPromotionButton.get()) {
        // The button starts hidden whatever the scene says; ReadyEnterGame or OnUpdate shows it
        // once the service can be reached.
        crossPromotion->object().setActive(false);
        crossPromotion->addClickAction(eng::bind(*this, &StartScreen::OnClickCrossPromotion));
    }
    _timer.Reset();
    _timer.SetTime(_interval);
    LiftBackdropOut();
}

// The backdrop is authored in the screen's own file, but it must slide into
// place while the screen slides away: a child would travel with the screen.
// It moves next to the screen, just behind it, keeping where it is.
void StartScreen::LiftBackdropOut() {
    eng::SceneObject* background = _background.get();
    eng::SceneObject* parent = object().parent();
    // The last test makes a repeated call do nothing: after the first move the backdrop already
    // has the screen's parent.
    if (!background || !parent || background->parent() == parent) return;
    background->setParent(parent, true);
    background->setSiblingIndex(object().siblingIndex());
}

// The button comes as soon as the service can be reached while this screen
// is up (the first check may answer after the screen was entered), and goes
// in the same frame the connection does.
void StartScreen::OnUpdate() {
    const bool online = CrossPromotionOnline();
    // This runs on each offline frame, not just when the connection drops, so
    // HideCrossPromotionButton has to tolerate being called again and again.
    if (!online) HideCrossPromotionButton();
    else if (!_wasOnline && _offersCrossPromotion) ShowCrossPromotionButton();
    // Stored even while the button is not offered. Offline then online gives one rise and one
    // show; online in two frames running gives none.
    _wasOnline = online;
}

bool StartScreen::CrossPromotionOnline() const {
    return InternetReachable(world()) && ServiceSettings::Of(world()).CrossPromotionConfigured();
}

void StartScreen::StopAllAnimations() {
    // The list holds pointers, so the members themselves are killed and emptied, not copies of
    // them.
    for (eng::TweenHandle* tween : {&_tweener, &_tweenerSelf, &_tweenerCrossPromotion, &_tweenerCrossPromotionBackButton}) {
        tween->kill();
        tween->reset();
    }
}

// The language pictures are images below this screen, told apart by object name. The sprite of the
// matching one is copied onto _title; the matching image itself is not changed.
void StartScreen::ChooseTitle() {
    const std::string_view wanted = TitleImageName(GamePlayStatics::_language);
    eng::Image* title = _title.get();
    if (wanted.empty() || title == nullptr) return;
    bool found = false;
    for (eng::Image* image : object().componentsInChildren<eng::Image>(true)) {
        if (image->object().name() != wanted) continue;
        title->sprite = image->sprite;  // the last one of that name wins
        found = true;
    }
    if (!found) {
        eng::log::warning("start", "no title picture named " + std::string(wanted) + "; the authored title stays");
        return;
    }
    // A matching image may carry no sprite; there is then no picture to take a native size from.
    if (title->sprite) title->setNativeSize();
}

// May be null, so each caller tests the result before it starts a tween.
eng::TweenManager* StartScreen::Tweens() { return eng::TweenSystem::of(world()); }

// The pulse is a component on the start button's own object; the result is null when the button or
// that component is missing.
eng::TweenAnimation* StartScreen::IdleAnimation() const {
    const eng::Button* start = _button.get();
    return start ? start->object().component<eng::TweenAnimation>() : nullptr;
}

void StartScreen::ReadyEnterGame() {
    eng::TweenManager* tweens = Tweens();
    if (eng::Button* start = _button.get(); start && tweens) {
        eng::SceneObject& button = start->object();
        // An earlier scale tween still running would fight the new one over the same object.
        _buttonTweener.kill();
        // A pulse left running from the last visit would show the button
        // before its entrance.
        if (eng::TweenAnimation* idle = IdleAnimation()) idle->rewind();
        // The button stays at scale 0 through the delay and then grows to 1. With the defaults
        // that is 0.5 s plus 0.3 s, so the pulse restarts about 0.8 s after this call.
        SetScale(button, 0);
        _buttonTweener = eng::tweenScale(*tweens, button.ref(), {1, 1, 1}, _buttonEnterTime)
                             .setDelay(BUTTON_ENTER_DELAY)
                             .onComplete(eng::bind(*this, &StartScreen::RestartIdleAnimation));
    }
    // The backdrop waits one _localMoveDistance below its place, at y -1080 by default, and
    // SlideAway brings it up to 0.
    if (eng::SceneObject* background = _background.get())
        background->transform().setLocalPosition({0, -_localMoveDistance, 0});
    _offersCrossPromotion = true;
    // The state is recorded together with the show below. If _wasOnline stayed false here, the
    // next OnUpdate would see a rise and show the button, with its loading, a second time.
    _wasOnline = CrossPromotionOnline();
    if (_wasOnline) ShowCrossPromotionButton();
}

void StartScreen::RestartIdleAnimation() {
    if (eng::TweenAnimation* idle = IdleAnimation()) idle->restart();
}

void StartScreen::OnClickSetting() {
    // A local copy is called, so a callback that replaces _settingButtonCallback while it runs
    // does not destroy the function being executed. The other click and start callbacks are called
    // the same way.
    const Function<> callback = _settingButtonCallback;
    callback();
}

// --- start ------------------------------------------------------------------

void StartScreen::OnClickStart() {
    eng::Button* start = _button.get();
    eng::TweenManager* tweens = Tweens();
    if (start == nullptr || tweens == nullptr) return;
    // Disabled until Finish enables it again, so a second press during the pop or the slide cannot
    // start the sequence twice.
    start->setEnabled(false);
    const Function<> click = _clickCallback;
    click();
    // Cleared so that OnUpdate does not bring the button back if the connection returns while the
    // screen is leaving.
    _offersCrossPromotion = false;
    HideCrossPromotionButton();
    if (eng::TweenAnimation* idle = IdleAnimation()) idle->rewind();

    eng::SceneObject& button = start->object();
    const float jump = _buttonJumpScale;
    _buttonTweener.kill();
    // With the defaults the button grows to 1.3 in 0.1 s and shrinks to 0 in 0.2 s, so SlideAway
    // starts 0.3 s after the press.
    _buttonTweener = tweens->sequence()
                         .append(eng::tweenScale(*tweens, button.ref(), {jump, jump, jump}, _buttonJumpTime))
                         .append(eng::tweenScale(*tweens, button.ref(), {0, 0, 0}, _buttonExitTime))
                         .appendCallback(eng::bind(*this, &StartScreen::SlideAway));
    PlayStartJingle();
}

// The screen slides up and out while the backdrop slides into place; the end
// of the screen's slide hands over to the caller. Without a backdrop nothing
// slides and the hand-over never comes (a start screen always has one).
void StartScreen::SlideAway() {
    eng::SceneObject* background = _background.get();
    eng::TweenManager* tweens = Tweens();
    if (background == nullptr || tweens == nullptr) {
        eng::log::warning("start", "the start screen has no backdrop: it cannot slide away");
        return;
    }
    // Both slides last _localMoveDuration, so the backdrop reaches 0 as the screen reaches 1080.
    // This relies on LiftBackdropOut: as a child of the screen, the backdrop would be carried
    // along and end 1080 units too high.
    _tweener = eng::tweenLocalAxis(*tweens, background->ref(), eng::Axis::Y, 0, _localMoveDuration).setOwner(*this);
    _tweenerSelf = eng::tweenLocalAxis(*tweens, object().ref(), eng::Axis::Y, _localMoveDistance, _localMoveDuration)
                       .onComplete(eng::bind(*this, &StartScreen::HandOverAfterSlide));
}

void StartScreen::HandOverAfterSlide() {
    // The caller is told while the screen is still out of view, and Finish puts it back to y 0
    // afterwards. In the other order the screen would be back in place before the caller could
    // react.
    const Function<> started = _startCallback;
    started();
    Finish();
}

// Restores the resting pose for the next visit: button enabled at full scale, screen and backdrop
// both at y 0. ReadyEnterGame lowers the backdrop again later.
void StartScreen::Finish() {
    if (eng::Button* start = _button.get()) {
        start->setEnabled(true);
        SetScale(start->object(), 1);
    }
    eng::SceneObject* background = _background.get();
    if (background == nullptr) return;
    // The slides are killed before the positions are written, since a live tween could overwrite
    // them on its next step.
    _tweener.kill();
    _tweenerSelf.kill();
    SetLocalY(*background, 0);
    SetLocalY(object(), 0);
}

// --- cross-promotion --------------------------------------------------------

eng::SceneObject* StartScreen::CrossPromotionPanel() const {
    const UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr;
    if (ui == nullptr) return nullptr;
    if (UIController* screen = ui->Controller<UIController>(CROSS_PROMOTION_SCREEN_NAME)) return &screen->object();
    return ui->object().findChild(CROSS_PROMOTION_SCREEN_NAME);
}

eng::SceneObject* StartScreen::CrossPromotionBackButton() const {
    if (eng::SceneObject* authored = _crossPromotionBackButton.get()) return authored;
    // The panel is authored apart from this screen, so its back button is
    // found by name when it cannot be referenced.
    eng::SceneObject* panel = CrossPromotionPanel();
    return panel ? panel->findChild("BackButton") : nullptr;
}

// This distance is how far below its shown position the panel is parked. Without a UIManager it is
// 0, and the parked and shown positions coincide.
float StartScreen::CanvasHeight() const {
    const UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr;
    if (ui == nullptr) return 0;
    const eng::Transform& canvas = ui->object().transform();
    return canvas.isRect() ? canvas.rect().size.y : ui->ReferenceSize().y;
}

void StartScreen::ShowCrossPromotionButton() {
    eng::Button* button = _crossPromotionButton.get();
    if (button == nullptr) return;
    button->object().setActive(true);
    // Parks the panel just below the canvas: a height of 1920 gives y -1920. SlidePanelIn names
    // only its end value, so this is where its slide begins. It is done before the activation
    // below so that the panel does not appear in place.
    if (eng::SceneObject* panel = CrossPromotionPanel()) panel->transform().setLocalPosition({0, -CanvasHeight(), 0});
    if (!UIManager::Exist()) return;
    UIManager* ui = UIManager::Instance();
    // The promotion screen is activated when the button appears, not when it is clicked, because
    // the button's own icon is loaded through it.
    ui->ActiveController(CROSS_PROMOTION_SCREEN_NAME);
    if (auto* promotion = ui->Controller<CrossPromotion>(CROSS_PROMOTION_SCREEN_NAME)) {
        promotion->LoadData();
        promotion->LoadIcon(_crossPromotionButtonImage.get());
    }
}

void StartScreen::HideCrossPromotionButton() {
    eng::Button* button = _crossPromotionButton.get();
    if (button == nullptr) return;
    button->object().setActive(false);
    if (UIManager::Exist()) UIManager::Instance()->DeactiveController(CROSS_PROMOTION_SCREEN_NAME);
    // Rewinding before the kill puts the panel back where its current slide began. The emptied
    // handle lets the repeated calls from OnUpdate skip this block.
    if (_tweenerCrossPromotion) {
        _tweenerCrossPromotion.rewind();
        _tweenerCrossPromotion.kill();
        _tweenerCrossPromotion.reset();
    }
}

void StartScreen::OnClickCrossPromotion() {
    // With no callback set the press is ignored altogether: no jingle and no slide.
    if (!_crossPromotionButtonCallback) return;
    // Opens the guard in HideCrossPromotion again, so this opening can be closed once.
    _isCrossPromotionMovingOut = false;
    const Function<> callback = _crossPromotionButtonCallback;
    callback();
    PlayStartJingle();
    // An old pop is stopped first, or it could overwrite the zero scale set next. The back button
    // stays invisible until PopInBackButton runs at the end of the slide.
    _tweenerCrossPromotionBackButton.kill();
    if (eng::SceneObject* back = CrossPromotionBackButton()) SetScale(*back, 0);
    if (eng::SceneObject* panel = CrossPromotionPanel()) SlidePanelIn(*panel);
}

void StartScreen::SlidePanelIn(eng::SceneObject& panel) {
    eng::TweenManager* tweens = Tweens();
    if (tweens == nullptr) return;
    // OutCubic starts fast and slows down towards y 0. The handle is kept so that
    // HideCrossPromotion can finish the slide early and HideCrossPromotionButton can rewind it.
    _tweenerCrossPromotion = eng::tweenLocalAxis(*tweens, panel.ref(), eng::Axis::Y, 0, _CPMoveDuration)
                                 .setEase(eng::Ease::OutCubic)
                                 .onComplete(eng::bind(*this, &StartScreen::PopInBackButton));
}

void StartScreen::PopInBackButton() {
    eng::SceneObject* back = CrossPromotionBackButton();
    eng::TweenManager* tweens = Tweens();
    if (back == nullptr || tweens == nullptr) return;
    const float jump = _CPButtonJumpScale;
    // The button overshoots and settles: with the defaults it goes from 0 to 1.3 in 0.3 s, then
    // back to 1 in 0.2 s.
    _tweenerCrossPromotionBackButton =
        tweens->sequence()
            .append(eng::tweenScale(*tweens, back->ref(), {jump, jump, jump}, _CPButtonEnterTime))
            .append(eng::tweenScale(*tweens, back->ref(), {1, 1, 1}, _CPButtonShrinkTime))
            .setOwner(*this);
}

// The handle is returned for the caller to store. An empty one means that no slide was started and
// `callback` was not called, which is why HideCrossPromotion checks the tween system beforehand.
eng::TweenHandle StartScreen::SlidePanelOut(eng::SceneObject& panel, Function<> callback) {
    eng::TweenManager* tweens = Tweens();
    if (tweens == nullptr) return {};
    return eng::tweenLocalAxis(*tweens, panel.ref(), eng::Axis::Y, -CanvasHeight(), _CPMoveDuration)
        .setEase(eng::Ease::OutCubic)
        .setOwner(*this)
        .onComplete(std::move(callback));
}

// There are three ways out. Without a panel or tween system the callback runs at once; an
// unfinished slide-in is completed and reversed immediately; a panel at rest waits for its back
// button to shrink before it slides.
void StartScreen::HideCrossPromotion(Function<> callback) {
    // A further call during the same opening returns here, and the callback it brought is not run.
    if (_isCrossPromotionMovingOut) return;
    _isCrossPromotionMovingOut = true;
    eng::SceneObject* panel = CrossPromotionPanel();
    eng::TweenManager* tweens = Tweens();
    if (panel == nullptr || tweens == nullptr) {
        callback();  // nothing to slide: the caller goes on at once
        return;
    }
    eng::SceneObject* back = CrossPromotionBackButton();
    if (_tweenerCrossPromotion) {
        // Still sliding in: jump to the end and slide straight back out.
        _tweenerCrossPromotion.complete();
        _tweenerCrossPromotion.kill();
        _tweenerCrossPromotion.reset();
        // Tested after the slide was completed, because that completion can run PopInBackButton
        // and fill this handle. Checked earlier, the new pop would be missed and would go on
        // scaling the button while the panel leaves.
        if (_tweenerCrossPromotionBackButton) {
            _tweenerCrossPromotionBackButton.rewind();
            _tweenerCrossPromotionBackButton.kill();
            _tweenerCrossPromotionBackButton.reset();
        }
        if (back) SetScale(*back, 0);
        _tweenerCrossPromotion = SlidePanelOut(*panel, std::move(callback));
        return;
    }
    // Fully in: the back button bows out first.
    if (_tweenerCrossPromotionBackButton) {
        // Completed, not rewound: the panel is at rest, so an unfinished pop jumps to full size
        // before the button shrinks.
        _tweenerCrossPromotionBackButton.complete();
        _tweenerCrossPromotionBackButton.kill();
        _tweenerCrossPromotionBackButton.reset();
    }
    if (back == nullptr) {
        _tweenerCrossPromotion = SlidePanelOut(*panel, std::move(callback));
        return;
    }
    SetScale(*back, 1);
    const float jump = _CPButtonJumpScale;
    // Mirrors PopInBackButton with the two times swapped: by default from 1 to 1.3 in 0.2 s, then
    // to 0 in 0.3 s. The panel therefore starts to move 0.5 s after the call.
    _tweenerCrossPromotionBackButton =
        tweens->sequence()
            .append(eng::tweenScale(*tweens, back->ref(), {jump, jump, jump}, _CPButtonShrinkTime))
            .append(eng::tweenScale(*tweens, back->ref(), {0, 0, 0}, _CPButtonEnterTime))
            .appendCallback(eng::bind(*this, [callback = std::move(callback)](StartScreen& self) {
                // The panel is looked up again because it may have gone while the button was
                // shrinking; a captured reference could dangle by then.
                if (eng::SceneObject* slidingPanel = self.CrossPromotionPanel())
                    self._tweenerCrossPromotion = self.SlidePanelOut(*slidingPanel, callback);
            }));
}

}  // namespace rv
