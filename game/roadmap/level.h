#pragma once
// One level button on the road map. Its picture is the relic's: a black
// silhouette while the relic is not repaired, in full colour once it is. A
// tap on a locked level shakes it; a tap on a playable one sends the car
// there and, on arrival, hands the relic to the selection callback (the game
// flow, which covers the screen with the transition and opens the level).
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"
#include "game/data/cultural_relic.h"
#include "game/framework/function.h"

namespace eng {
class Image;
}

namespace rv {

class CulturalRelic;
class RoadmapCar;
class User;

class Level : public eng::Component {
public:
    static constexpr std::string_view typeName = "Level";
    static void describe(eng::FieldList& f);

    // Locks the level (a silhouette) and wires its button; run once.
    void Init(RoadmapCar* roadmapCar);
    // With the relic listed as repaired in `user`: full colour, playable, and
    // the level's number; -1 otherwise.
    int CheckUnlocked(const User* user);
    void Unlocked();
    void CanPlay() { _isLocked = false; }
    void SetSelectLevelCallback(Function<CulturalRelic*> callback) {
        if (callback) _selectLevelCallback = std::move(callback);
    }
    void ResetClickState() { _isClicked = false; }
    // What a tap does (also reached through the level's button).
    void OnClick();

    int LevelID() const { return _levelID; }
    CulturalRelic* GetCulturalRelic() const { return _culturalRelic.get(); }
    eng::Vec3 LocalPosition() const { return _localPosition; }
    bool IsLocked() const { return _isLocked; }
    bool IsClicked() const { return _isClicked; }
    bool IsShaking() const { return !_tweener.isNone(); }

    int _levelID = -1;
    eng::Ref<eng::Image> image;
    eng::Ref<CulturalRelic> _culturalRelic;
    // The relic by its number in the catalogue, for a level whose file cannot
    // reference the relic's object (the map is a file of its own); used when
    // `_culturalRelic` is not set.
    int _culturalRelicID = -1;

    static constexpr float kShakeDuration = 0.5f;
    static constexpr float kShakeStrength = 50;

private:
    void ShowPicture(bool fullColour);
    void OnArrived();

    eng::Ref<RoadmapCar> _car;
    Function<CulturalRelic*> _selectLevelCallback;
    eng::Vec3 _localPosition{};
    eng::TweenHandle _tweener;
    bool _isLocked = true;
    bool _isClicked = false;
};

}  // namespace rv
