#pragma once
// The road map: a wide landscape that scrolls sideways, one level button per
// relic, the car on its path and the tappable decorations, with a back
// button and a museum button on top. It decides which levels are playable:
// the repaired ones and the one numbered after the highest repaired level
// (level 1 when nothing is repaired), which floats to invite a tap.
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween_handle.h"
#include "game/app/shell/ui_controller.h"
#include "game/roadmap/level.h"
#include "game/roadmap/roadmap_car.h"
#include "game/framework/function.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class ScrollView;
}  // namespace eng

namespace rv {

class CulturalRelic;
class Level;
class RoadmapCar;
class User;

class LevelScreen : public UIController {
public:
    static constexpr std::string_view typeName = "LevelScreen";
    static constexpr const char* ROAD_MAP_NAME = "RoadMap";
    static void describe(eng::FieldList& f);

    void Init() override;
    void OnUpdate() override;
    void OnDeactive() override;

    // The progression rule, from the record.
    void UnlockedFromData(const User* user);
    // The museum button shows once level 1 is repaired.
    void UnlockButtonFromData(const User* user);
    // The car where it stood at the latest repair, and the map scrolled to it.
    void InitCarPosition(User* user);
    // Scrolling and level taps on / off (off behind the start screen).
    void CanPlay() { SetPlayable(true); }
    void SetCantPlay() { SetPlayable(false); }
    // The map's pictures drawn or not. Behind the start screen they are
    // covered by it anyway; leaving them undrawn there keeps their decoding
    // out of the first frame.
    void ShowPictures(bool shown);
    bool PicturesShown() const { return _hiddenPictures.empty(); }
    void ButtonSlideIn();
    void ButtonSlideOut();
    void ClearScene();

    void SetSelectLevelCallback(Function<CulturalRelic*> callback) {
        if (callback) _selectLevelCallback = std::move(callback);
    }
    void SetSelectMuseumCallback(Function<> callback) {
        if (callback) _selectMuseumCallback = std::move(callback);
    }
    // Forgets both (the flow leaving the map).
    void ClearCallbacks() {
        _selectLevelCallback = nullptr;
        _selectMuseumCallback = nullptr;
    }

    RoadmapCar* Car() const { return _car.get(); }
    const std::vector<eng::Ref<Level>>& Levels() const { return _levels; }
    Level* NextLevel() const { return _nextLevel.get(); }
    Level* FindLevel(int levelID) const;
    eng::SceneObject* RoadMap() const;
    bool IsPlayable() const { return _playable; }
    void OnClickMuseum();

    eng::Ref<eng::Button> _museum;
    eng::Ref<eng::Button> _backButton;
    eng::Ref<RoadmapCar> _car;
    // How high the next level floats over its one-second cycle.
    float _floatHeight = 24;
    float _buttonSlideDistance = 200;
    float _buttonSlideDuration = 0.5f;

private:
    void OnSelectLevel(CulturalRelic* relic);
    void SetPlayable(bool playable);
    void PlaceAt(Level& level, float phase) const;
    eng::ScrollView* FirstScrollView() const;

    eng::AnimationCurve _animationCurveY;
    std::vector<eng::Ref<Level>> _levels;  // every level below the screen, in hierarchy order
    std::vector<eng::Ref<Level>> _levelBubbles;
    Function<CulturalRelic*> _selectLevelCallback;
    Function<> _selectMuseumCallback;
    int _justUnlockedLevel = -1;
    float _floatingTimer = -1;
    eng::Ref<Level> _nextLevel;
    std::vector<eng::Ref<eng::Image>> _hiddenPictures;
    eng::TweenHandle _backButtonSlide;
    eng::TweenHandle _museumButtonSlide;
    eng::Vec3 _backButtonPreviousPosition{};
    eng::Vec3 _museumButtonPreviousPosition{};
    bool _playable = true;
};

}  // namespace rv
