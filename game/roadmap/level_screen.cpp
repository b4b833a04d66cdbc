/*
 * Runs the road map screen: it gathers the levels, works out from the user's data which are
 * repaired and which comes next, and floats that next one up and down. Init has to come first,
 * because it records the resting positions and builds the curve that the later calls rely on.
 * UnlockedFromData then picks the floating level, and OnUpdate moves it for as long as _nextLevel
 * is set. The rest places the car and scrolls the map to it, switches input and pictures off and
 * on, and slides the two buttons.
 */
#include "game/roadmap/level_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_point.h"
#include "engine/ui/scroll_view.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/user.h"
#include "game/roadmap/level.h"
#include "game/roadmap/roadmap_car.h"
#include "game/roadmap/roadmap_item.h"

namespace rv {

void LevelScreen::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_museum", &LevelScreen::_museum)
        .add("_backButton", &LevelScreen::_backButton)
        .add("_car", &LevelScreen::_car)
        .add("_floatHeight", &LevelScreen::_floatHeight, 24.0f)
        .add("_buttonSlideDistance", &LevelScreen::_buttonSlideDistance, 200.0f)
        .add("_buttonSlideDuration", &LevelScreen::_buttonSlideDuration, 0.5f);
}

void LevelScreen::Init() {
    UIController::Init();
    // Up and down once a second, easing at the top and the bottom.
    _animationCurveY = eng::AnimationCurve({{0, 0}, {0.5f, _floatHeight}, {1, 0}});
    // The lists are rebuilt from the children, so a repeated Init doesn't hold a level twice.
    _levelBubbles.clear();
    _levels.clear();
    for (Level* level : object().componentsInChildren<Level>(true)) {
        level->SetSelectLevelCallback(Function<CulturalRelic*>(this, &LevelScreen::OnSelectLevel));
        level->Init(_car.get());
        _levels.emplace_back(level);
    }
    if (eng::Button* museum = _museum.get())
        museum->addClickAction(eng::bind(*this, &LevelScreen::OnClickMuseum));
    for (RoadmapItem* item : object().componentsInChildren<RoadmapItem>(true)) item->Init();
    _nextLevel.reset();
    _floatingTimer = 0;
    _justUnlockedLevel = -1;
    // ButtonSlideIn returns to these positions, so they must be taken before the first
    // ButtonSlideOut.
    if (_backButton) _backButtonPreviousPosition = _backButton->transform().localPosition();
    if (_museum) _museumButtonPreviousPosition = _museum->transform().localPosition();
    if (RoadmapCar* car = _car.get()) car->Init();
    _isInit = true;
}

Level* LevelScreen::FindLevel(int levelID) const {
    for (const eng::Ref<Level>& level : _levels)
        if (level && level->LevelID() == levelID) return level.get();
    return nullptr;
}

void LevelScreen::OnSelectLevel(CulturalRelic* relic) { _selectLevelCallback(relic); }

// The height is added to the recorded rest position and not to the current one, so nothing
// accumulates from frame to frame. With a float height of 24, phase 0.5 puts the level 24 above
// its rest, and phase 0 puts it back exactly.
void LevelScreen::PlaceAt(Level& level, float phase) const {
    const eng::Vec3 rest = level.LocalPosition();
    level.transform().setLocalPosition({rest.x, rest.y + _animationCurveY.evaluate(phase), rest.z});
}

// Opens the level numbered one above the highest repaired one. If levels 1 and 3 are repaired, the
// highest is 3 and level 4 opens, while an unrepaired level 2 gets nothing from this call. CanPlay
// lifts the lock without touching the picture, so the next level stays a silhouette that can be
// played.
void LevelScreen::UnlockedFromData(const User* user) {
    // Starting from 0 makes level 1 the next one when nothing is repaired, since CheckUnlocked
    // then gives -1 throughout.
    _justUnlockedLevel = 0;
    for (const eng::Ref<Level>& level : _levels)
        if (level) _justUnlockedLevel = std::max(level->CheckUnlocked(user), _justUnlockedLevel);
    // Levels that floated until now go back to rest before the list is emptied; afterwards
    // OnUpdate would no longer move them and they would hang in mid-air.
    for (const eng::Ref<Level>& level : _levelBubbles)
        if (level) PlaceAt(*level, 0);
    _levelBubbles.clear();
    for (const eng::Ref<Level>& level : _levels) {
        if (!level || level->LevelID() != _justUnlockedLevel + 1) continue;
        level->CanPlay();
        _nextLevel = level;
        if (std::find(_levelBubbles.begin(), _levelBubbles.end(), level) == _levelBubbles.end())
            _levelBubbles.push_back(level);
    }
    eng::log::info("roadmap", "highest repaired level " + std::to_string(_justUnlockedLevel) + ", next level " +
                                  std::to_string(_nextLevel ? _nextLevel->LevelID() : 0));
    _justUnlockedLevel = -1;
}

// The museum button is shown once the relic of level 1 is repaired, and hidden when there is no
// user or that level has no relic. If no level carries number 1, the button keeps its state.
void LevelScreen::UnlockButtonFromData(const User* user) {
    eng::Button* museum = _museum.get();
    if (museum == nullptr) return;
    for (const eng::Ref<Level>& level : _levels) {
        if (!level || level->LevelID() != 1) continue;
        CulturalRelic* relic = level->GetCulturalRelic();
        const bool repaired = user != nullptr && relic != nullptr && user->IsCulturalRelicUnlocked(relic->GetID());
        museum->object().setActive(repaired);
    }
}

void LevelScreen::OnUpdate() {
    if (!_nextLevel) return;
    _floatingTimer += world().time().deltaTime();
    // Subtracting 1 instead of resetting to 0 keeps the remainder, so the motion doesn't jump:
    // 0.98 plus a frame of 0.05 gives 1.03 and goes on at 0.03.
    if (_floatingTimer >= 1) _floatingTimer -= 1;
    for (const eng::Ref<Level>& level : _levelBubbles)
        if (level) PlaceAt(*level, _floatingTimer);
}

eng::ScrollView* LevelScreen::FirstScrollView() const { return object().componentInChildren<eng::ScrollView>(true); }

// Looks only at direct children of the scroll view's object. The loop doesn't stop at a match, so
// the last child with the name wins.
eng::SceneObject* LevelScreen::RoadMap() const {
    eng::ScrollView* view = FirstScrollView();
    if (view == nullptr) return nullptr;
    eng::SceneObject* found = nullptr;
    for (eng::SceneObject* child : view->object().children())
        if (child->name() == ROAD_MAP_NAME) found = child;
    return found;
}

// The car is put in place first, because the map's scroll offset is worked out from where it
// stands. A missing map, or a point that can't be converted, leaves the car placed and the map
// unscrolled.
void LevelScreen::InitCarPosition(User* user) {
    if (user == nullptr) return;
    RoadmapCar* car = _car.get();
    if (car == nullptr) return;
    car->SetUser(user);
    car->SetPosition(user->GetRoadmapCarPosition());
    eng::log::info("roadmap", "the car stands at x " + std::to_string(static_cast<int>(car->transform().localPosition().x)));
    eng::SceneObject* map = RoadMap();
    if (map == nullptr || !map->transform().isRect()) return;
    const eng::Vec2 screen = eng::canvasWorldToScreen(car->object(), car->transform().position());
    const std::optional<eng::Vec2> p = eng::screenToRectLocal(map->transform(), screen);
    if (!p) return;
    // The car at the centre of the screen, unless that would show space
    // beyond either end of the map.
    float x = -p->x;
    const float canvasWidth = UIManager::Exist() && UIManager::Instance()->object().transform().isRect()
                                  ? UIManager::Instance()->object().transform().rect().size.x
                                  : 0;
    const float mapWidth = map->transform().rect().size.x;
    // The two bounds keep the map's ends at or beyond the screen's edges. For a map 4000 wide on a
    // canvas 1920 wide, lo is -3040 and hi is -960. A car at 500 asks for -500 and gets -960, one
    // at 2000 keeps -2000, and one at 3800 gets -3040.
    const float lo = -std::fabs(mapWidth - canvasWidth / 2);
    const float hi = -std::fabs(canvasWidth / 2);
    if (x < lo)
        x = lo;
    else if (x > hi)
        x = hi;
    map->transform().setLocalPosition({x, 0, 0});
}

// Switches scrolling and the level buttons together. Each level's own lock is untouched, so
// enabling them again opens nothing new.
void LevelScreen::SetPlayable(bool playable) {
    _playable = playable;
    if (eng::ScrollView* view = FirstScrollView()) view->setEnabled(playable);
    for (const eng::Ref<Level>& level : _levels)
        if (level)
            if (eng::Button* button = level->object().component<eng::Button>()) button->setEnabled(playable);
}

// Hiding remembers just the pictures it turned off itself, so showing doesn't enable one that was
// already disabled. A second hide skips those already off and keeps the list intact.
void LevelScreen::ShowPictures(bool shown) {
    if (shown) {
        for (const eng::Ref<eng::Image>& picture : _hiddenPictures)
            if (picture) picture->setEnabled(true);
        _hiddenPictures.clear();
        return;
    }
    eng::SceneObject* map = RoadMap();
    if (map == nullptr) return;
    for (eng::Image* picture : map->componentsInChildren<eng::Image>(true)) {
        if (!picture->enabled()) continue;
        picture->setEnabled(false);
        _hiddenPictures.emplace_back(picture);
    }
}

// Moves the buttons at once, without a tween, back to the left and museum to the right. The shift
// starts from the current position, so two calls in a row move them twice as far.
void LevelScreen::ButtonSlideOut() {
    // A slide-in still running would carry the buttons back on screen.
    _backButtonSlide.kill();
    _museumButtonSlide.kill();
    if (eng::Button* back = _backButton.get())
        back->transform().setLocalPosition(back->transform().localPosition() - eng::Vec3{_buttonSlideDistance, 0, 0});
    if (eng::Button* museum = _museum.get())
        museum->transform().setLocalPosition(museum->transform().localPosition() + eng::Vec3{_buttonSlideDistance, 0, 0});
}

// The targets are the positions recorded in Init, so the buttons end exactly there however far out
// they were. Without a tween manager they stay where they are.
void LevelScreen::ButtonSlideIn() {
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (tweens == nullptr) return;
    if (eng::Button* back = _backButton.get())
        _backButtonSlide =
            eng::tweenLocalPosition(*tweens, back->object().ref(), _backButtonPreviousPosition, _buttonSlideDuration);
    if (eng::Button* museum = _museum.get())
        _museumButtonSlide =
            eng::tweenLocalPosition(*tweens, museum->object().ref(), _museumButtonPreviousPosition, _buttonSlideDuration);
}

// Lets levels be tapped again after an unfinished selection; locks and pictures stay as they are.
void LevelScreen::ClearScene() {
    for (const eng::Ref<Level>& level : _levels)
        if (level) level->ResetClickState();
}

void LevelScreen::OnClickMuseum() {
    if (!_selectMuseumCallback) return;
    ClearScene();
    _selectMuseumCallback();
}

void LevelScreen::OnDeactive() {
    // Before Init there is no curve and no recorded rest position to return to. Clearing
    // _nextLevel stops the floating in OnUpdate until UnlockedFromData chooses a level again.
    if (_isInit) {
        _floatingTimer = 0;
        _nextLevel.reset();
        for (const eng::Ref<Level>& level : _levelBubbles)
            if (level) PlaceAt(*level, 0);
    }
    UIController::OnDeactive();
}

}  // namespace rv
